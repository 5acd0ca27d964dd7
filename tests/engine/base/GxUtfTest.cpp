/*
 * Checks the conversions between UTF-8 and UTF-16 and the small helpers for 16-bit text, first
 * with tables of exact cases and then with random input. Inputs are mostly copied into heap blocks
 * of exactly their size, so a read past the end can be detected. A negative max means that the
 * input ends at its terminator; otherwise max bounds the bytes or units read, and a terminator
 * still ends the text earlier. The random tests feed one converter's output into the other and
 * compare the results.
 */
#include "engine/base/GxUtf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace gx {
namespace {

using Units = std::vector<unsigned short>;

// Copies bytes into a heap block of exactly their size, with no terminator, so that the sanitizer
// reports any read past the end.
std::unique_ptr<char[]> exactBytes(const std::string& bytes) {
    // For empty input, new char[0] still gives a non-null pointer that must not be read, so empty
    // input stays distinct from the null cases tested separately.
    std::unique_ptr<char[]> block(new char[bytes.size()]);
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return block;
}

// The 16-bit counterpart of exactBytes: a case that needs a terminator must list the 0 itself.
std::unique_ptr<unsigned short[]> exactUnits(const Units& units) {
    std::unique_ptr<unsigned short[]> block(new unsigned short[units.size()]);
    std::copy(units.begin(), units.end(), block.get());
    return block;
}

Units withTerminator(Units units) {
    units.push_back(0);
    return units;
}

// Takes ownership of a converter's result.
Units toUnits(unsigned short* converted) {
    std::unique_ptr<unsigned short[]> owner(converted);
    // The units are copied up to the terminator before owner frees the buffer. A null pointer also
    // gives an empty vector, so a comparison through this helper cannot tell a null result from an
    // empty text.
    return gxUtf16ToVector(owner.get());
}

struct Utf8LengthCase {
    std::string bytes;  // handed over as an exact block, NUL included only where written
    int max;
    int expected;
};

TEST(GxUtfTest, Utf8Length) {
    // The explicit lengths keep embedded NULs, which a string built from the bare literal would
    // lose. A character that max cuts short is not counted: E4 B8 AD gives 0 at max 2 and 1 at max
    // 3. One cut short by a NUL does count, once.
    const Utf8LengthCase cases[] = {
        {std::string("\xE4\xB8\xAD\0", 4), -1, 1},
        {std::string("\xE4\xB8\xAD\0", 4), 2, 0},
        {std::string("\xE4\xB8\xAD\0", 4), 3, 1},
        {std::string("\xE4\xB8\xAD", 3), 3, 1},
        {std::string("\xE4\xB8\xAD", 3), 2, 0},
        {std::string("abc\0", 4), -1, 3},
        {std::string("abc", 3), 2, 2},
        {std::string("abc\0", 4), 0, 0},
        {std::string("\0abc", 4), -1, 0},
        {std::string("\0abc", 4), 4, 0},
        {std::string("ab\0cd", 5), 5, 2},
        {std::string("A\xE4\xB8\0", 4), -1, 2},  // cut short by the NUL: counts once, stops there
        {std::string("A\xE4\xB8\0", 4), 4, 2},
        {std::string("\xF0\0", 2), -1, 1},
        {std::string("\xFC\x80\x80\x80\x80\x80\0", 7), -1, 1},
        {std::string("\x80\xBF\xFE\xFF\0", 5), -1, 4},  // stray and impossible bytes stand alone
        {std::string("\xC3\x41\0", 3), -1, 1},          // the lead byte swallows the A
    };
    for (const Utf8LengthCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes) + " max " + std::to_string(c.max));
        const auto block = exactBytes(c.bytes);
        EXPECT_EQ(gxUtf8Length(block.get(), c.max), c.expected);
    }
    EXPECT_EQ(gxUtf8Length(nullptr, -1), 0);
    EXPECT_EQ(gxUtf8Length(nullptr, 0), 0);
}

// Here expected leaves out the terminator, as does the count the converter reports.
struct Utf8ToUtf16Case {
    std::string bytes;
    int max;
    Units expected;
};

TEST(GxUtfTest, Utf8ToUtf16) {
    // Three outcomes must stay apart. A valid character above U+FFFF becomes 0xFFFD, a malformed
    // sequence becomes a single 0xFFFF, and a character cut by max yields nothing. E0 80 AF, for
    // instance, decodes to 0x2F, which fits in one byte, so the three-byte form is refused as
    // overlong.
    const Utf8ToUtf16Case cases[] = {
        {std::string("A\xC3\xA9\0", 4), -1, {0x0041, 0x00E9}},
        {std::string("\xC3\x41\0", 3), -1, {0xFFFF}},
        {std::string("\xE4\xB8\xAD\0", 4), -1, {0x4E2D}},
        {std::string("\xEF\xBF\xBD\0", 4), -1, {0xFFFD}},
        {std::string("\x7F\xDF\xBF\xE0\xA0\x80\0", 7), -1, {0x007F, 0x07FF, 0x0800}},
        {std::string("\xF0\x9F\x98\x80"
                     "A\0",
                     6),
         -1,
         {0xFFFD, 0x0041}},  // above U+FFFF
        {std::string("\x80"
                     "A\0",
                     3),
         -1,
         {0xFFFF, 0x0041}},  // stray continuation byte
        {std::string("\xFE\xFF\0", 3), -1, {0xFFFF, 0xFFFF}},
        {std::string("\xC0\x80"
                     "A\0",
                     4),
         -1,
         {0xFFFF, 0x0041}},                                            // overlong NUL
        {std::string("\xE0\x80\xAF\0", 4), -1, {0xFFFF}},              // overlong '/'
        {std::string("\xF0\x80\x80\x80\0", 5), -1, {0xFFFF}},          // overlong NUL
        {std::string("\xED\xA0\x80\0", 4), -1, {0xFFFF}},              // surrogate code point
        {std::string("\xF4\x90\x80\x80\0", 5), -1, {0xFFFF}},          // beyond U+10FFFF
        {std::string("\xF8\x88\x80\x80\x80\0", 6), -1, {0xFFFF}},      // five-byte form
        {std::string("\xFC\x84\x80\x80\x80\x80\0", 7), -1, {0xFFFF}},  // six-byte form
        {std::string("A\xE4\xB8\0", 4), -1, {0x0041, 0xFFFF}},         // truncated by the NUL
        {std::string("AB\xE4\xB8\xAD", 5), 4, {0x0041, 0x0042}},
        {std::string("AB\xE4\xB8\xAD", 5), 5, {0x0041, 0x0042, 0x4E2D}},
        {std::string("A\xE4\xB8", 3), 3, {0x0041}},  // truncated by max
        {std::string("\0", 1), -1, {}},
    };
    for (const Utf8ToUtf16Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes) + " max " + std::to_string(c.max));
        const auto block = exactBytes(c.bytes);
        // Starts at a value that no case expects, so a count left unwritten shows up.
        int count = -1;
        std::unique_ptr<unsigned short[]> units(gxUtf8ToUtf16(block.get(), c.max, &count));
        ASSERT_NE(units, nullptr);
        EXPECT_EQ(count, static_cast<int>(c.expected.size()));
        // The range runs one unit past the text in order to check the terminator too.
        EXPECT_EQ(Units(units.get(), units.get() + c.expected.size() + 1), withTerminator(c.expected));
    }

    int count = -1;
    EXPECT_EQ(toUnits(gxUtf8ToUtf16(nullptr, -1, &count)), Units{});
    EXPECT_EQ(count, 0);
    // The count pointer is optional.
    EXPECT_EQ(toUnits(gxUtf8ToUtf16("ok", -1, nullptr)), (Units{'o', 'k'}));
}

struct Utf8ToCodePointsCase {
    std::string bytes;
    int max;
    std::vector<std::uint32_t> expected;
};

// The same characters as the 16-bit conversion, but those above U+FFFF keep their code point.
TEST(GxUtfTest, Utf8ToCodePoints) {
    // F0 9F 98 80 carries the bits 0, 1F, 18 and 0, which join to 0x1F600, where the 16-bit
    // conversion can only give 0xFFFD. Malformed input still yields 0xFFFF.
    const Utf8ToCodePointsCase cases[] = {
        {std::string("A\xC3\xA9\xE4\xB8\xAD\0", 7), -1, {0x41, 0xE9, 0x4E2D}},
        {std::string("\xF0\x9F\x98\x80"
                     "A\xF0\xA0\x80\x80\0",
                     10),
         -1,
         {0x1F600, 0x41, 0x20000}},
        {std::string("\xF4\x8F\xBF\xBF\0", 5), -1, {0x10FFFF}},
        {std::string("\x80\xC3\x41\0", 4), -1, {0xFFFF, 0xFFFF}},  // stray and bad continuation
        {std::string("\xF0\x80\x80\x80\0", 5), -1, {0xFFFF}},      // overlong NUL
        {std::string("\xED\xA0\x80\0", 4), -1, {0xFFFF}},          // surrogate code point
        {std::string("\xF4\x90\x80\x80\0", 5), -1, {0xFFFF}},      // beyond U+10FFFF
        {std::string("A\xF0\x9F\x98\0", 5), -1, {0x41, 0xFFFF}},   // truncated by the NUL
        {std::string("A\xF0\x9F\x98\x80", 5), 4, {0x41}},          // truncated by max
        {std::string("\0", 1), -1, {}},
    };
    for (const Utf8ToCodePointsCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes) + " max " + std::to_string(c.max));
        const auto block = exactBytes(c.bytes);
        EXPECT_EQ(gxUtf8ToCodePoints(block.get(), c.max), c.expected);
    }
    EXPECT_EQ(gxUtf8ToCodePoints(nullptr, -1), std::vector<std::uint32_t>{});
}

// With askRead set, the test passes a pointer for the number of units read, and that changes the
// rules: a high surrogate left at the end is then dropped and not counted, instead of failing the
// conversion. On failure, read is the index of the offending unit. It is not checked where askRead
// is false.
struct Utf16ToUtf8Case {
    const char* name;
    Units units;  // handed over as an exact block, 0 included only where written
    int max;
    bool askRead;
    bool ok;
    std::string bytes;
    int read;
};

TEST(GxUtfTest, Utf16ToUtf8) {
    // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, hence four bytes. When a
    // high surrogate is followed by something other than a low one, the index reported is that of
    // the following unit: D83D 0041 gives 1, not 0.
    const Utf16ToUtf8Case cases[] = {
        {"mixed widths", {0x0041, 0x00E9, 0x4E2D, 0}, -1, true, true, "\x41\xC3\xA9\xE4\xB8\xAD", 3},
        {"surrogate pair", {0xD83D, 0xDE00, 0}, -1, true, true, "\xF0\x9F\x98\x80", 2},
        {"highest pair", {0xDBFF, 0xDFFF, 0}, -1, false, true, "\xF4\x8F\xBF\xBF", 0},
        {"width limits",
         {0x007F, 0x0080, 0x07FF, 0x0800, 0xFFFF, 0},
         -1,
         true,
         true,
         "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF",
         5},
        {"empty", {0}, -1, true, true, "", 0},
        {"max stops early", {0x41, 0x42, 0x43}, 2, true, true, "AB", 2},
        {"max zero", {0x41}, 0, true, true, "", 0},
        {"terminator before max", {0x41, 0, 0x42}, 3, true, true, "A", 1},
        {"lone low", {0xDE00, 0}, -1, true, false, "", 0},
        {"low after text", {0x41, 0xDC00, 0x42, 0}, -1, true, false, "", 1},
        {"high then text", {0xD83D, 0x41, 0}, -1, true, false, "", 1},
        {"high then high", {0xD83D, 0xD83D, 0xDE00, 0}, -1, true, false, "", 1},
        {"pending high, read not asked", {0x41, 0xD83D, 0}, -1, false, false, "", 0},
        {"pending high, read asked", {0x41, 0xD83D, 0}, -1, true, true, "A", 1},
        {"pair split by max", {0x41, 0xD83D, 0xDE00}, 2, true, true, "A", 1},
        {"pair split by max, read not asked", {0x41, 0xD83D, 0xDE00}, 2, false, false, "", 0},
    };
    for (const Utf16ToUtf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto block = exactUnits(c.units);
        // Neither -7 is a possible result, so the checks below also prove that both outputs are
        // written, even on failure.
        int read = -7;
        int written = -7;
        std::unique_ptr<char[]> text(
            gxUtf16ToUtf8(block.get(), c.max, c.askRead ? &read : nullptr, &written));
        if (!c.ok) {
            EXPECT_EQ(text, nullptr);
            EXPECT_EQ(written, 0);
            if (c.askRead) {
                EXPECT_EQ(read, c.read) << "index of the offending unit";
            }
            continue;
        }
        ASSERT_NE(text, nullptr);
        // Building the string from the bare pointer relies on the terminator, so this also checks
        // that the result ends where it should.
        EXPECT_EQ(std::string(text.get()), c.bytes);
        EXPECT_EQ(written, static_cast<int>(c.bytes.size()));
        if (c.askRead) {
            EXPECT_EQ(read, c.read);
        }
    }
    EXPECT_EQ(gxUtf16ToUtf8(nullptr, -1, nullptr, nullptr), nullptr);
}

TEST(GxUtfTest, Utf16LengthAndVector) {
    // 0xFFFF is an ordinary unit here; only 0 ends the text.
    const unsigned short text[] = {0x41, 0x4E2D, 0xFFFF, 0};
    EXPECT_EQ(gxUtf16Length(text), 3);
    EXPECT_EQ(gxUtf16ToVector(text), (Units{0x41, 0x4E2D, 0xFFFF}));
    const unsigned short empty[] = {0};
    EXPECT_EQ(gxUtf16Length(empty), 0);
    EXPECT_TRUE(gxUtf16ToVector(empty).empty());
    EXPECT_EQ(gxUtf16Length(nullptr), 0);
    EXPECT_TRUE(gxUtf16ToVector(nullptr).empty());
}

TEST(GxUtfTest, UnicodeSpaceIsExactlyTheListedUnits) {
    std::vector<unsigned short> spaces = {0x0020, 0x0085, 0x00A0, 0x1680, 0x2028,
                                          0x2029, 0x202F, 0x205F, 0x3000};
    for (unsigned short unit = 0x0009; unit <= 0x000D; ++unit) {
        spaces.push_back(unit);
    }
    for (unsigned short unit = 0x2000; unit <= 0x200A; ++unit) {
        spaces.push_back(unit);
    }
    // The counter is wider than a unit because an unsigned short could never exceed 0xFFFF and the
    // loop would not end.
    for (unsigned int unit = 0; unit <= 0xFFFF; ++unit) {
        const bool listed = std::find(spaces.begin(), spaces.end(), unit) != spaces.end();
        EXPECT_EQ(gxIsUnicodeSpace(static_cast<unsigned short>(unit)), listed) << std::hex << unit;
    }
    EXPECT_TRUE(gxIsUnicodeSpace(0x3000));
    EXPECT_FALSE(gxIsUnicodeSpace(0x200B));
}

struct TrimCase {
    Units input;
    Units expected;
};

TEST(GxUtfTest, TrimTrailingSpace) {
    // Only the run at the end goes: in A, space, B, tab, 0x00A0 the last two units are removed and
    // the inner space stays.
    const TrimCase cases[] = {
        {{'A', ' ', 0x3000}, {'A'}},
        {{' ', ' '}, {}},
        {{}, {}},
        {{'A'}, {'A'}},
        {{' ', 'A'}, {' ', 'A'}},
        {{'A', ' ', 'B', '\t', 0x00A0}, {'A', ' ', 'B'}},
        {{'A', 0x200B}, {'A', 0x200B}},
    };
    for (const TrimCase& c : cases) {
        // Trimming edits the vector in place, so it works on a copy of the constant case.
        Units units = c.input;
        gxUtf16TrimTrailingSpace(units);
        EXPECT_EQ(units, c.expected) << testing::PrintToString(c.input);
    }
}

// The search skips copies of unit from the end; expected is the index of the last other unit, or
// -1 when there is none.
struct FindLastCase {
    Units units;
    unsigned short unit;
    int expected;
};

// An "a" followed by F0 9F 98 80 needs 1 + 2 = 3 units, and its last character starts at byte 1.
// This length is not the size of what gxUtf8ToUtf16 returns, since that writes a single 0xFFFD for
// such a character.
TEST(GxUtfTest, Utf16LengthOfUtf8CountsCharactersAboveTheBasicPlaneTwice) {
    const struct {
        const char* text;
        int units;
        int lastStart;
    } cases[] = {
        {"", 0, 0},         {"abc", 3, 2}, {"\xE4\xBD\xA0\xE5\xA5\xBD", 2, 3}, {"a\xF0\x9F\x98\x80", 3, 1},
        {"\xC3\xA9", 1, 0},
    };
    for (const auto& c : cases) {
        const int bytes = static_cast<int>(std::strlen(c.text));
        EXPECT_EQ(gxUtf8Utf16Length(c.text, -1), c.units) << c.text;
        EXPECT_EQ(gxUtf8LastCharacterStart(c.text, bytes), c.lastStart) << c.text;
    }
    EXPECT_EQ(gxUtf8Utf16Length(nullptr, -1), 0);
    EXPECT_EQ(gxUtf8LastCharacterStart(nullptr, 3), 0);
    // With no lead byte to find, the backward search has to stop at offset 0.
    EXPECT_EQ(gxUtf8LastCharacterStart("\x80\x80", 2), 0) << "stray continuation bytes stay in bounds";
}

TEST(GxUtfTest, FindLastNotChar) {
    const FindLastCase cases[] = {
        {{'A', 'B', 'B'}, 'B', 0},
        {{'A', 'B', 'A'}, 'B', 2},
        {{'B', 'B'}, 'B', -1},
        {{}, 'B', -1},
    };
    for (const FindLastCase& c : cases) {
        EXPECT_EQ(gxUtf16FindLastNotChar(c.units, c.unit), c.expected) << testing::PrintToString(c.units);
    }
}

// Random byte strings weighted toward the troublesome bytes: NULs, continuation bytes, every lead byte.
std::string randomBytes(std::mt19937& rng) {
    static const unsigned char kPalette[] = {0x00, 0x41, 0x7F, 0x80, 0x9F, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0, 0xED,
                                             0xEF, 0xF0, 0xF4, 0xF7, 0xF8, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<int> pick(0, sizeof(kPalette) - 1);
    std::uniform_int_distribution<int> any(0, 255);
    std::string bytes(length(rng), '\0');
    for (char& byte : bytes) {
        // The palette has 21 entries, so pick gives 0 to 20, and 7 of those are multiples of 3. A
        // third of the bytes therefore come from the full range and the rest from the palette.
        byte = static_cast<char>(pick(rng) % 3 == 0 ? any(rng) : kPalette[pick(rng)]);
    }
    return bytes;
}

// Ties gxUtf8Length to the converter, which must produce exactly that many units for any bytes. It
// returns void because ASSERT_NE leaves the function with a plain return; after such a failure the
// caller carries on.
void expectWellFormedConversion(const char* text, int max) {
    const int length = gxUtf8Length(text, max);
    int count = -1;
    std::unique_ptr<unsigned short[]> units(gxUtf8ToUtf16(text, max, &count));
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(count, length);
    // No character decodes to a terminator or a surrogate, so the result always converts back.
    EXPECT_EQ(gxUtf16Length(units.get()), count);
    std::unique_ptr<char[]> back(gxUtf16ToUtf8(units.get(), -1, nullptr, nullptr));
    EXPECT_NE(back, nullptr);
}

TEST(GxUtfTest, MalformedUtf8NeverReadsOutOfBounds) {
    // The fixed seed repeats the same inputs on each run of a build, so a failing round can be
    // reproduced.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 3000; ++round) {
        const std::string bytes = randomBytes(rng);
        SCOPED_TRACE(testing::PrintToString(bytes));

        // Without an added terminator, only max keeps the converter inside the block.
        const auto exact = exactBytes(bytes);
        expectWellFormedConversion(exact.get(), static_cast<int>(bytes.size()));

        // Here max is -1, so the added NUL alone marks the end, even right after a lead byte that
        // asks for more.
        const auto terminated = exactBytes(bytes + '\0');
        expectWellFormedConversion(terminated.get(), -1);
    }
}

// Six of the eleven palette units are surrogates, so valid pairs, lone halves and pairs split by
// the end all turn up often.
Units randomUnits(std::mt19937& rng) {
    static const unsigned short kPalette[] = {0x0000, 0x0041, 0x00E9, 0x4E2D, 0xD800, 0xD83D,
                                              0xDBFF, 0xDC00, 0xDE00, 0xDFFF, 0xFFFF};
    std::uniform_int_distribution<int> length(0, 10);
    std::uniform_int_distribution<int> pick(0, sizeof(kPalette) / sizeof(kPalette[0]) - 1);
    Units units(length(rng));
    for (unsigned short& unit : units) {
        unit = kPalette[pick(rng)];
    }
    return units;
}

TEST(GxUtfTest, MalformedUtf16NeverReadsOutOfBounds) {
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        const Units units = randomUnits(rng);
        SCOPED_TRACE(testing::PrintToString(units));
        const auto block = exactUnits(units);
        const int max = static_cast<int>(units.size());

        // The same units are converted without and with a read pointer. Whatever the strict call
        // accepts, the lenient one must accept too, though not the other way round.
        std::unique_ptr<char[]> strict(gxUtf16ToUtf8(block.get(), max, nullptr, nullptr));
        int read = -1;
        int written = -1;
        std::unique_ptr<char[]> lenient(gxUtf16ToUtf8(block.get(), max, &read, &written));
        if (strict) {
            EXPECT_NE(lenient, nullptr) << "asking for read only relaxes the rules";
        }
        // A lone low surrogate, or a high one followed by another unit, fails in both modes and
        // leaves nothing to convert back.
        if (!lenient) {
            continue;
        }
        EXPECT_EQ(static_cast<int>(std::strlen(lenient.get())), written);

        // Converting back reproduces the units read, with each pair collapsed to the replacement unit.
        Units expected;
        // In a successful result a high surrogate is always followed by its low half, so the loop
        // writes one 0xFFFD and skips the second unit. Units 0041 D83D DE00 with read 3 become
        // 0041 FFFD.
        for (int i = 0; i < read; ++i) {
            const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
            expected.push_back(high ? 0xFFFD : units[i]);
            i += high ? 1 : 0;
        }
        EXPECT_EQ(toUnits(gxUtf8ToUtf16(lenient.get(), -1, nullptr)), expected);
    }
}

TEST(GxUtfTest, ValidTextRoundTrips) {
    std::mt19937 rng(99);
    // Starting at 1 leaves out 0, which would end the text early.
    std::uniform_int_distribution<unsigned int> codePoint(1, 0xFFFF);
    for (int round = 0; round < 500; ++round) {
        Units units;
        while (units.size() < 8) {
            const unsigned int unit = codePoint(rng);
            // Surrogates are skipped, so each of the eight units is a whole character. That is why
            // the UTF-8 length can be compared with the number of units, and why nothing is
            // replaced on the way back.
            if (unit < 0xD800 || unit > 0xDFFF) {
                units.push_back(static_cast<unsigned short>(unit));
            }
        }
        const Units terminated = withTerminator(units);
        std::unique_ptr<char[]> text(gxUtf16ToUtf8(terminated.data(), -1, nullptr, nullptr));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(gxUtf8Length(text.get(), -1), static_cast<int>(units.size()));
        EXPECT_EQ(toUnits(gxUtf8ToUtf16(text.get(), -1, nullptr)), units);
    }
}

}  // namespace
}  // namespace gx
