/*
 * Converts between UTF-8 and 16-bit text by measuring first and writing second. gxUtf8Length walks
 * the lead bytes to count characters; the decoders size their output from that count and step
 * through the same bytes with decodeCodePoint, so both must advance by the same lengths. In the
 * other direction gxUtf16ToUtf8 checks the surrogates and adds up the bytes in one pass, then
 * allocates and encodes in a second that needs no checks. Nothing is kept between calls.
 */
#include "engine/base/GxUtf.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <new>

namespace gx {

namespace {

// Marks a malformed character. Text that encodes U+FFFF itself (EF BF BF) decodes to the same
// value, so the two look alike in the output.
constexpr unsigned short kBadUnit = 0xFFFF;
constexpr unsigned short kReplacementUnit = 0xFFFD;

// Bytes a character takes, by its first byte. Stray continuation bytes and 0xFE/0xFF stand alone.
std::size_t leadLength(unsigned char lead) {
    if (lead < 0xC0) {
        return 1;
    }
    if (lead < 0xE0) {
        return 2;
    }
    if (lead < 0xF0) {
        return 3;
    }
    if (lead < 0xF8) {
        return 4;
    }
    if (lead < 0xFC) {
        return 5;
    }
    if (lead < 0xFE) {
        return 6;
    }
    return 1;
}

// A negative max becomes the largest size, so the loops need just one bound and the terminator
// ends the text.
std::size_t limitOf(int max) {
    return max < 0 ? SIZE_MAX : static_cast<std::size_t>(max);
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

bool isHighSurrogate(unsigned int unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(unsigned int unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The smallest code point each sequence length may carry; anything below is an overlong form, which
// would let a NUL or an ASCII byte hide inside a longer sequence.
std::uint32_t smallestCodePoint(std::size_t length) {
    // Indexed by sequence length, so a length above 4 must be ruled out before the call. C0 80
    // carries the value 0, below the 0x80 required of two bytes, and is refused.
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return kSmallest[length];
}

// Decodes the character at text into its code point, kBadUnit when it is malformed. The caller
// guarantees that the character's bytes are readable up to its announced length or up to a NUL inside
// it, whichever comes first; decoding stops at that NUL. Returns the bytes consumed.
std::size_t decodeCodePoint(const unsigned char* text, std::uint32_t& codePoint) {
    const unsigned char lead = text[0];
    const std::size_t length = leadLength(lead);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if (length == 1) {
        codePoint = kBadUnit;
        return 1;
    }

    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. E2 82 AC starts with 2, grows to 0x82 and ends as 0x20AC.
    std::uint32_t value = lead & (0x7Fu >> length);
    bool wellFormed = true;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char byte = text[i];
        // Returning i leaves the caller on the NUL itself, never beyond it. gxUtf8Length counts
        // such a character as the last one.
        if (byte == 0) {
            codePoint = kBadUnit;
            return i;
        }
        if (isContinuation(byte)) {
            value = (value << 6) | (byte & 0x3Fu);
        } else {
            // The loop goes on after a bad byte because gxUtf8Length has counted the full
            // announced length as one character. In C3 41 the 'A' is therefore swallowed, and the
            // pair gives a single kBadUnit.
            wellFormed = false;
        }
    }

    // The length test has to come before smallestCodePoint, whose table ends at 4; sequences of 5
    // and 6 bytes are consumed whole but always malformed.
    const bool valid = wellFormed && length <= 4 && value >= smallestCodePoint(length) && value <= 0x10FFFF &&
                       !isHighSurrogate(value) && !isLowSurrogate(value);
    codePoint = valid ? value : kBadUnit;
    return length;
}

// As decodeCodePoint, into one unit: a character above U+FFFF becomes the replacement character.
std::size_t decodeCharacter(const unsigned char* text, unsigned short& unit) {
    std::uint32_t codePoint = 0;
    const std::size_t length = decodeCodePoint(text, codePoint);
    unit = codePoint > 0xFFFF ? kReplacementUnit : static_cast<unsigned short>(codePoint);
    return length;
}

std::size_t utf8Length(std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        return 1;
    }
    if (codePoint < 0x800) {
        return 2;
    }
    if (codePoint < 0x10000) {
        return 3;
    }
    return 4;
}

// Fills the bytes from the last to the first, six bits at a time, and what is left goes into the
// lead byte. 0xE9 takes two bytes: A9 is written first, then C3 from the remaining 3. Returns the
// position after the character and adds no NUL.
char* encodeCodePoint(std::uint32_t codePoint, char* out) {
    const std::size_t length = utf8Length(codePoint);
    static constexpr unsigned char kLeadMarks[] = {0, 0x00, 0xC0, 0xE0, 0xF0};
    for (std::size_t i = length - 1; i > 0; --i) {
        out[i] = static_cast<char>(0x80 | (codePoint & 0x3F));
        codePoint >>= 6;
    }
    out[0] = static_cast<char>(kLeadMarks[length] | codePoint);
    return out + length;
}

// Each half carries ten bits. D83D DE00 gives 0x3D * 0x400 + 0x200 + 0x10000 = 0x1F600.
std::uint32_t combineSurrogates(unsigned int high, unsigned int low) {
    return (high - 0xD800) * 0x400 + (low - 0xDC00) + 0x10000;
}

char* failConversion(std::size_t offendingIndex, int* read, int* written) {
    if (read) {
        *read = static_cast<int>(offendingIndex);
    }
    if (written) {
        *written = 0;
    }
    return nullptr;
}

}  // namespace

int gxUtf16Length(const unsigned short* units) {
    if (units == nullptr) {
        return 0;
    }
    int length = 0;
    while (units[length] != 0) {
        ++length;
    }
    return length;
}

int gxUtf8Length(const char* text, int max) {
    if (text == nullptr || max == 0) {
        return 0;
    }

    const auto* p = reinterpret_cast<const unsigned char*>(text);
    std::size_t remaining = limitOf(max);
    int count = 0;
    // The INT_MAX bound keeps count from overflowing on very long text.
    while (remaining > 0 && *p != 0 && count < INT_MAX) {
        const std::size_t length = leadLength(*p);
        std::size_t seen = 1;
        // Looks at the bytes after the lead one by one, so nothing behind a NUL or behind max is
        // read. For 'a' followed by E2 82 AC with max 3, two bytes remain after the 'a', seen
        // stops at 2, and the result is 1.
        while (seen < length && seen < remaining && p[seen] != 0) {
            ++seen;
        }
        if (seen < length) {
            // Either a NUL cut the character short, which still counts and ends the text, or the character
            // runs past max and does not count.
            if (seen < remaining) {
                ++count;
            }
            break;
        }
        ++count;
        p += length;
        remaining -= length;
    }
    return count;
}

void gxUtf8ToUtf16(const char* text, std::vector<unsigned short>* out) {
    // Null text counts 0 characters, so out is emptied and the null pointer is never read.
    const int characters = gxUtf8Length(text, -1);
    out->resize(static_cast<std::size_t>(characters));
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (int i = 0; i < characters; ++i) {
        p += decodeCharacter(p, (*out)[static_cast<std::size_t>(i)]);
    }
}

unsigned short* gxUtf8ToUtf16(const char* text, int max, int* count) {
    const int characters = gxUtf8Length(text, max);
    auto* units = new (std::nothrow) unsigned short[static_cast<std::size_t>(characters) + 1];
    // Set before the allocation is checked, so a caller that gets null also reads a count of 0.
    // Null text is no failure: it gives a buffer holding just the terminator.
    if (count) {
        *count = units ? characters : 0;
    }
    if (units == nullptr) {
        return nullptr;
    }

    // gxUtf8Length has checked that each counted character is readable, so decoding stays in bounds.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (int i = 0; i < characters; ++i) {
        p += decodeCharacter(p, units[i]);
    }
    units[characters] = 0;
    return units;
}

std::vector<std::uint32_t> gxUtf8ToCodePoints(const char* text, int max) {
    std::vector<std::uint32_t> codePoints;
    gxUtf8ToCodePoints(text, max, codePoints);
    return codePoints;
}

void gxUtf8ToCodePoints(const char* text, int max, std::vector<std::uint32_t>& out) {
    out.resize(static_cast<std::size_t>(gxUtf8Length(text, max)));
    // gxUtf8Length has checked that each counted character is readable, so decoding stays in bounds.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (std::uint32_t& codePoint : out) {
        p += decodeCodePoint(p, codePoint);
    }
}

int gxUtf8Utf16Length(const char* text, int max) {
    int units = 0;
    for (std::uint32_t codePoint : gxUtf8ToCodePoints(text, max)) {
        // A malformed character is 0xFFFF here and so counts as one unit. 'a' followed by U+1F600
        // gives 3.
        units += codePoint > 0xFFFF ? 2 : 1;
    }
    return units;
}

int gxUtf8LastCharacterStart(const char* text, int length) {
    if (text == nullptr || length <= 0) {
        return 0;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    int start = length - 1;
    // Stops at offset 0 even if that byte is a continuation byte. For 'a' followed by E2 82 AC and
    // length 4, start moves from 3 to 1.
    while (start > 0 && isContinuation(p[start])) {
        --start;
    }
    return start;
}

char* gxUtf16ToUtf8(const unsigned short* units, int max, int* read, int* written) {
    if (units == nullptr) {
        return failConversion(0, read, written);
    }

    const std::size_t limit = limitOf(max);
    std::size_t index = 0;
    std::size_t bytes = 0;
    // The high surrogate still waiting for its partner; 0 can stand for none because high
    // surrogates begin at 0xD800.
    unsigned int pendingHigh = 0;
    while (index < limit && units[index] != 0) {
        const unsigned int unit = units[index];
        if (isLowSurrogate(unit)) {
            if (pendingHigh == 0) {
                return failConversion(index, read, written);
            }
            pendingHigh = 0;
            // The pair's four bytes are added when its low half arrives, so a high surrogate left
            // over at the end has added nothing to bytes.
            bytes += 4;
        } else if (pendingHigh != 0) {
            return failConversion(index, read, written);
        } else if (isHighSurrogate(unit)) {
            pendingHigh = unit;
        } else {
            bytes += utf8Length(unit);
        }
        // Keeps the total below INT_MAX, so that it fits into written and the extra byte for the
        // NUL fits too.
        if (bytes >= static_cast<std::size_t>(INT_MAX)) {
            return failConversion(index, read, written);
        }
        ++index;
    }

    std::size_t consumed = index;
    // The input ended on a high surrogate, which sits at index - 1. For 0x0041 0xD83D with read
    // given, consumed drops from 2 to 1 and the result is "A".
    if (pendingHigh != 0) {
        if (read == nullptr) {
            return failConversion(index - 1, read, written);
        }
        --consumed;
    }

    char* result = new (std::nothrow) char[bytes + 1];
    if (result == nullptr) {
        return failConversion(0, read, written);
    }
    char* out = result;
    // The first pass has proved that each high surrogate below consumed is followed by its low
    // half, so units[i + 1] can be read unchecked. The extra ++i skips that half.
    for (std::size_t i = 0; i < consumed; ++i) {
        const unsigned int unit = units[i];
        if (isHighSurrogate(unit)) {
            out = encodeCodePoint(combineSurrogates(unit, units[i + 1]), out);
            ++i;
        } else {
            out = encodeCodePoint(unit, out);
        }
    }
    *out = '\0';

    if (read) {
        *read = static_cast<int>(consumed);
    }
    if (written) {
        *written = static_cast<int>(bytes);
    }
    return result;
}

std::vector<unsigned short> gxUtf16ToVector(const unsigned short* units) {
    if (units == nullptr) {
        return {};
    }
    return std::vector<unsigned short>(units, units + gxUtf16Length(units));
}

// No-break spaces (U+00A0, U+202F) count as space, but the zero-width space U+200B does not.
bool gxIsUnicodeSpace(unsigned short unit) {
    return (unit >= 0x0009 && unit <= 0x000D) || unit == 0x0020 || unit == 0x0085 || unit == 0x00A0 ||
           unit == 0x1680 || (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 ||
           unit == 0x202F || unit == 0x205F || unit == 0x3000;
}

void gxUtf16TrimTrailingSpace(std::vector<unsigned short>& units) {
    auto end = units.end();
    while (end != units.begin() && gxIsUnicodeSpace(*(end - 1))) {
        --end;
    }
    units.erase(end, units.end());
}

int gxUtf16FindLastNotChar(const std::vector<unsigned short>& units, unsigned short unit) {
    // i runs one above the index because an unsigned counter could not drop below 0 to end the
    // loop.
    for (std::size_t i = units.size(); i > 0; --i) {
        if (units[i - 1] != unit) {
            return static_cast<int>(i - 1);
        }
    }
    return -1;
}

}  // namespace gx
