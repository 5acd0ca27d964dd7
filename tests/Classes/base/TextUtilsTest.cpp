/*
 * Checks text and number helpers by running small tables of inputs against exact results. The
 * helpers split and join lists, read numbers from text, write numbers as text, do saturating
 * arithmetic and format times and amounts. Two rules run through the number reading: a value too
 * big for its type is clamped to the nearest end, and text without a number reads as zero or
 * leaves the caller's variable alone. The table loops stream the input into the failure message,
 * so that a failing row can be told from its neighbours. The tests share no state.
 */
#include "Classes/base/TextUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/GxCommaLocale.h"

namespace {

using Texts = std::vector<std::string>;
using Ints = std::vector<int>;

// Empty fields are kept, so n separators give n + 1 fields: "a<>b<><>" holds three and yields a, b
// and two empty fields. Even an empty text has one field, and an empty separator leaves the text
// whole. A longer separator is matched as a unit, not as a set of characters.
TEST(TextUtilsTest, SplitStringKeepsEveryField) {
    struct Case {
        const char* text;
        const char* separator;
        Texts fields;
    };
    for (const Case& c :
         {Case{"", ",", {""}}, Case{",", ",", {"", ""}}, Case{"a", ",", {"a"}},
          Case{"a,,b", ",", {"a", "", "b"}}, Case{"a,b,", ",", {"a", "b", ""}},
          Case{"a||b", "|", {"a", "", "b"}}, Case{",a", ",", {"", "a"}}, Case{"1#2|3#4", "|", {"1#2", "3#4"}},
          Case{"a<>b<><>", "<>", {"a", "b", "", ""}}, Case{"a,b", "", {"a,b"}}}) {
        EXPECT_EQ(splitString(c.text, c.separator), c.fields)
            << '"' << c.text << "\" at \"" << c.separator << '"';
        EXPECT_EQ(countFields(c.text, c.separator), c.fields.size()) << '"' << c.text << '"';
        // The visitor is handed views, so the fields are copied into strings before the
        // comparison. Splitting, counting and visiting must agree on the same rows.
        Texts visited;
        forEachField(c.text, c.separator,
                     [&visited](std::string_view field) { visited.emplace_back(field); });
        EXPECT_EQ(visited, c.fields) << '"' << c.text << '"';
    }
}

// A field without a number still takes its place as 0, so positions in the result match positions
// in the text: "1,2," gives 1, 2, 0. Reading stops at the first character that does not belong to
// a decimal integer, which turns 1.9 into 1 and 0x10 into 0.
TEST(TextUtilsTest, SplitToIntsReadsEachFieldsLeadingNumber) {
    struct Case {
        const char* text;
        Ints numbers;
    };
    for (const Case& c :
         {Case{"", {0}}, Case{"1,2,", {1, 2, 0}}, Case{"12abc,x", {12, 0}}, Case{" 7,-3,+4", {7, -3, 4}},
          Case{"1.9,0x10", {1, 0}}, Case{"99999999999,-99999999999", {INT_MAX, INT_MIN}}}) {
        EXPECT_EQ(splitToInts(c.text, ","), c.numbers) << '"' << c.text << '"';
    }
}

// Unlike splitString, this drops empty pieces and takes its second argument as a set of separator
// characters: "#|" cuts "a#b|c" at both. Despite the name, spaces around a piece stay.
TEST(TextUtilsTest, SplitTrimmedDropsEmptyPieces) {
    struct Case {
        const char* text;
        const char* separators;
        Texts pieces;
    };
    for (const Case& c : {Case{"", ",", {}}, Case{",,", ",", {}}, Case{"a", ",", {"a"}},
                          Case{",,a,,b,", ",", {"a", "b"}}, Case{"1#2#3,4", "#", {"1", "2", "3,4"}},
                          Case{" a , b ", ",", {" a ", " b "}}, Case{"a#b|c", "#|", {"a", "b", "c"}}}) {
        EXPECT_EQ(splitTrimmed(c.text, c.separators), c.pieces) << '"' << c.text << '"';
    }
}

TEST(TextUtilsTest, JoinInts) {
    EXPECT_EQ(joinInts({}), "");
    EXPECT_EQ(joinInts({5}), "5");
    EXPECT_EQ(joinInts({1, 2, 3}), "1,2,3");
    // INT_MIN has no positive counterpart in int, so a conversion that negates first would go
    // wrong here.
    EXPECT_EQ(joinInts({-1, 0, INT_MIN}), "-1,0,-2147483648");
}

TEST(TextUtilsTest, NumbersToText) {
    EXPECT_EQ(intToString(0), "0");
    EXPECT_EQ(intToString(-42), "-42");
    EXPECT_EQ(intToString(INT_MAX), "2147483647");
    EXPECT_EQ(int64ToString(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(int64ToString(1234567890123), "1234567890123");
    EXPECT_EQ(oneDecimalToString(2.0), "2.0");
    EXPECT_EQ(oneDecimalToString(1.26), "1.3");
    // The value rounds to zero but keeps its sign, so the text is "-0.0" and not "0.0".
    EXPECT_EQ(oneDecimalToString(-0.04), "-0.0");
    EXPECT_EQ(oneDecimalToString(12.5f), "12.5");
}

TEST(TextUtilsTest, TextToNumbers) {
    struct Case {
        const char* text;
        int asInt;
        unsigned int asUInt;
        int64_t asInt64;
        double asDouble;
    };
    // The four readers skip leading blanks and take one sign directly before the digits, so "- 5"
    // and "+-5" read as 0. The integer readers stop at a point or an exponent: "1e3" is 1 to them
    // and 1000 as a double. Negative text clamps to 0u instead of wrapping around, and 4294967296,
    // one above UINT_MAX, gives UINT_MAX but still fits the 64-bit result.
    for (const Case& c :
         {Case{"", 0, 0u, 0, 0.0}, Case{"abc", 0, 0u, 0, 0.0}, Case{"12abc", 12, 12u, 12, 12.0},
          Case{"  \t-7", -7, 0u, -7, -7.0}, Case{"+8", 8, 8u, 8, 8.0}, Case{"- 5", 0, 0u, 0, 0.0},
          Case{"+-5", 0, 0u, 0, 0.0}, Case{"2.75", 2, 2u, 2, 2.75}, Case{"1e3", 1, 1u, 1, 1000.0},
          Case{"4294967295", INT_MAX, 4294967295u, 4294967295, 4294967295.0},
          Case{"4294967296", INT_MAX, UINT_MAX, 4294967296, 4294967296.0},
          Case{"-2147483648", INT_MIN, 0u, INT_MIN, -2147483648.0},
          Case{"-2147483649", INT_MIN, 0u, -2147483649, -2147483649.0},
          Case{"-9223372036854775809", INT_MIN, 0u, INT64_MIN, -9223372036854775809.0},
          Case{"123456789012345678901234567890", INT_MAX, UINT_MAX, INT64_MAX, 1.2345678901234568e29}}) {
        EXPECT_EQ(stringToInt(c.text), c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(stringToUInt(c.text), c.asUInt) << '"' << c.text << '"';
        EXPECT_EQ(stringToInt64(c.text), c.asInt64) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(stringToDouble(c.text), c.asDouble) << '"' << c.text << '"';
    }
}

TEST(TextUtilsTest, ParseLeavesTheValueAloneWithoutANumber) {
    // The starting value 17 differs from 0, so a failed parse that wrote a zero would show. The
    // text "0" then proves that a real zero counts as a number.
    int number = 17;
    EXPECT_FALSE(parseLeadingInt("x1", number));
    EXPECT_FALSE(parseLeadingInt("", number));
    EXPECT_EQ(number, 17);
    EXPECT_TRUE(parseLeadingInt("0", number));
    EXPECT_EQ(number, 0);
    double real = 2.5;
    EXPECT_FALSE(parseLeadingDouble(".", real));
    EXPECT_EQ(real, 2.5);
    // Digits before the point are optional and the trailing x is ignored: -.5e1 is -0.5 times 10,
    // which is -5. A lone point has no digits and fails above.
    EXPECT_TRUE(parseLeadingDouble("-.5e1x", real));
    EXPECT_EQ(real, -5.0);
}

TEST(TextUtilsTest, AWholeNumberIsTheWholeText) {
    struct Case {
        const char* text;
        bool read;
        int value;
    };
    // Blanks on either side, trailing letters or a sign without digits make the parse fail and
    // leave the 9 in place. Overflow is no failure: 99999999999 consists of digits throughout, so
    // it is read and clamped to INT_MAX.
    for (const Case& c : {Case{"12", true, 12}, Case{"-3", true, -3}, Case{"+4", true, 4},
                          Case{"12abc", false, 9}, Case{" 12", false, 9}, Case{"", false, 9},
                          Case{"-", false, 9}, Case{"1 ", false, 9}, Case{"99999999999", true, INT_MAX}}) {
        int value = 9;
        EXPECT_EQ(parseWholeInt(c.text, value), c.read) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(TextUtilsTest, SaturatingIntTruncatesWithinTheRangeOfInt) {
    struct Case {
        double value;
        int expected;
    };
    // Truncation goes toward zero, so -0.5 becomes 0. The rows sit close to both limits because
    // converting an out-of-range double to int is undefined in C++; infinities clamp to the
    // matching end, and NaN, which has no end to clamp to, becomes 0.
    for (const Case& c : {Case{2.7, 2}, Case{-2.7, -2}, Case{-0.5, 0}, Case{2147483646.9, 2147483646},
                          Case{2147483647.0, INT_MAX}, Case{1e10, INT_MAX}, Case{HUGE_VAL, INT_MAX},
                          Case{-2147483648.0, INT_MIN}, Case{-2147483648.9, INT_MIN}, Case{-1e300, INT_MIN},
                          Case{-HUGE_VAL, INT_MIN}, Case{std::nan(""), 0}}) {
        EXPECT_EQ(saturatingInt(c.value), c.expected) << c.value;
    }
}

TEST(TextUtilsTest, SixtyFourBitArithmeticSaturatesAtEitherEnd) {
    struct Case {
        int64_t a;
        int64_t b;
        int64_t sum;
        int64_t difference;
        int64_t product;
    };
    // Rows mix results that just fit with ones that overflow by little. INT64_MIN times -1 would
    // be one above INT64_MAX, so it clamps there, while INT64_MIN times 1 is exact. Likewise -2 -
    // INT64_MAX lies one below INT64_MIN and clamps, but INT64_MIN - INT64_MIN is plainly 0.
    for (const Case& c : {Case{7, -3, 4, 10, -21}, Case{INT64_MAX, 1, INT64_MAX, INT64_MAX - 1, INT64_MAX},
                          Case{INT64_MAX, -1, INT64_MAX - 1, INT64_MAX, -INT64_MAX},
                          Case{INT64_MIN, -1, INT64_MIN, INT64_MIN + 1, INT64_MAX},
                          Case{INT64_MIN, 1, INT64_MIN + 1, INT64_MIN, INT64_MIN},
                          Case{1800000000, INT64_MIN, INT64_MIN + 1800000000, INT64_MAX, INT64_MIN},
                          Case{-2, INT64_MAX, INT64_MAX - 2, INT64_MIN, INT64_MIN},
                          Case{INT64_MIN, INT64_MIN, INT64_MIN, 0, INT64_MAX}}) {
        EXPECT_EQ(saturatingSum64(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(saturatingDifference64(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(saturatingProduct64(c.a, c.b), c.product) << c.a << " x " << c.b;
    }
}

TEST(TextUtilsTest, NumbersKeepTheCFormInAnyProcessLocale) {
    gx::test::GxCommaLocale comma;
    // This has to be fatal: without the comma locale in force, the checks below would pass and
    // prove nothing.
    ASSERT_TRUE(comma.active()) << "the comma locale could not be switched on";
    EXPECT_EQ(stringToDouble("1.5"), 1.5);
    // A reader that followed the locale would take the comma as the decimal mark and return 1.5.
    EXPECT_EQ(stringToDouble("1,5"), 1.0);
    EXPECT_EQ(stringToInt("1.234"), 1);
    EXPECT_EQ(stringToUInt("1.234"), 1u);
    EXPECT_EQ(intToString(1234567), "1234567");
    EXPECT_EQ(joinInts({1000, 2000}), "1000,2000");
    EXPECT_EQ(formatWan(12345678), "1234万");
    EXPECT_EQ(formatSecondsHMS(3725), "01:02:05");
    EXPECT_EQ(oneDecimalToString(2.0), "2.0");
}

TEST(TextUtilsTest, FormatSecondsHMS) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Hours wrap at a full day: 90000 - 86400 leaves 3600 seconds, shown as 01:00:00. INT_MAX
    // leaves 11647 seconds after its whole days, which is 03:14:07. Negative input shows as zero.
    for (const Case& c :
         {Case{0, "00:00:00"}, Case{59, "00:00:59"}, Case{3725, "01:02:05"}, Case{36000, "10:00:00"},
          Case{86399, "23:59:59"}, Case{86400, "00:00:00"}, Case{90000, "01:00:00"}, Case{-1, "00:00:00"},
          Case{-3725, "00:00:00"}, Case{INT_MIN, "00:00:00"}, Case{INT_MAX, "03:14:07"}}) {
        EXPECT_EQ(formatSecondsHMS(c.seconds), c.text) << c.seconds;
    }
}

TEST(TextUtilsTest, FormatCountdownKeepsEveryHour) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Here the hours do not wrap and may outgrow two digits: 90000 seconds stay 25:00:00, and
    // INT_MAX reaches 596523 hours. Two digits are a minimum, as 35999 gives 09:59:59.
    for (const Case& c : {Case{0, "00:00:00"}, Case{3725, "01:02:05"}, Case{35999, "09:59:59"},
                          Case{36000, "10:00:00"}, Case{40000, "11:06:40"}, Case{90000, "25:00:00"},
                          Case{-1, "00:00:00"}, Case{INT_MIN, "00:00:00"}, Case{INT_MAX, "596523:14:07"}}) {
        EXPECT_EQ(formatCountdown(c.seconds), c.text) << c.seconds;
    }
}

TEST(TextUtilsTest, FormatWan) {
    struct Case {
        int64_t amount;
        const char* text;
    };
    // From 10000 on, the amount is divided by 10000 and the rest dropped, not rounded, so 19999 is
    // still 1万. Smaller amounts keep their digits, and negative ones show as 0.
    for (const Case& c :
         {Case{-5, "0"}, Case{0, "0"}, Case{1, "1"}, Case{9999, "9999"}, Case{10000, "1万"},
          Case{19999, "1万"}, Case{123456789, "12345万"}, Case{INT64_MAX, "922337203685477万"}}) {
        EXPECT_EQ(formatWan(c.amount), c.text) << c.amount;
    }
}

TEST(TextUtilsTest, TroopCounters) {
    // Spearmen beat cavalry, infantry beat spearmen, cavalry beat infantry; nothing else counters.
    const std::set<std::pair<int, int>> counters = {{11, 13}, {12, 11}, {13, 12}};
    // Pairs are ordered: 11 counters 13, but 13 does not counter 11. The values 0 and 14 occur in
    // no pair and check that types outside the cycle neither counter nor are countered.
    for (int own : {0, 11, 12, 13, 14}) {
        for (int other : {0, 11, 12, 13, 14}) {
            EXPECT_EQ(troopCounters(own, other), counters.count({own, other}) == 1)
                << own << " against " << other;
        }
    }
}

}  // namespace
