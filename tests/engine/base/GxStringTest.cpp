/*
 * Checks how GxString is built from literals, raw bytes, formats and files, and how its text
 * converts to bools and numbers. The file tests cover both a full path and resource names, the
 * latter inside the GxFileSandbox fixture. Factories report unusable input by returning nullptr,
 * while number conversions fall back to 0.
 */
#include "engine/base/GxString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "engine/base/GxInteger.h"
#include "tests/support/GxFileSandbox.h"
#include "tests/support/GxPooledTest.h"

namespace gx::test {
namespace {

using GxStringTest = GxPooledTest;

TEST_F(GxStringTest, BoolValue) {
    struct Case {
        const char* text;
        bool expected;
    };
    // Only the empty text and exactly "0" or "false" are false. Case, spaces and extra digits
    // matter, so "False", " 0" and "00" are all true.
    for (Case c : {Case{"", false}, Case{"0", false}, Case{"false", false}, Case{"no", true},
                   Case{"False", true}, Case{"00", true}, Case{" 0", true}, Case{"1", true}}) {
        EXPECT_EQ(GxString::create(c.text)->boolValue(), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(GxStringTest, NumberConversions) {
    struct Case {
        const char* text;
        int asInt;
        double asDouble;
    };
    // The number at the start counts and the rest is ignored. For "1e2" the integer stops at the e
    // and gives 1, while the double reads the exponent and gives 100.
    for (Case c : {Case{"12abc", 12, 12.0}, Case{"abc", 0, 0.0}, Case{"", 0, 0.0}, Case{" -3.5", -3, -3.5},
                   Case{"1e2", 1, 100.0}, Case{"2147483647", INT_MAX, 2147483647.0},
                   // Out of range: held to the range of int instead of wrapping ("4294967297" is not 1).
                   Case{"4294967297", INT_MAX, 4294967297.0}, Case{"-2147483649", INT_MIN, -2147483649.0},
                   Case{"99999999999999999999999", INT_MAX, 1e23}}) {
        GxString* text = GxString::create(c.text);
        EXPECT_EQ(text->intValue(), c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(text->doubleValue(), c.asDouble) << c.text;
        EXPECT_FLOAT_EQ(text->floatValue(), static_cast<float>(c.asDouble)) << c.text;
    }
    // A negative text wraps in the unsigned conversion: -1 becomes 2^32 - 1.
    EXPECT_EQ(GxString::create("-1")->uintValue(), 4294967295u);
    EXPECT_EQ(GxString::intFromText(nullptr), 0);
}

TEST_F(GxStringTest, CreateWithDataEndsAtTheFirstNul) {
    const unsigned char bytes[] = {'a', 'b', 0, 'c', 'd'};
    // All five bytes are offered, but the NUL at index 2 ends the text.
    GxString* text = GxString::createWithData(bytes, sizeof(bytes));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "ab");
    EXPECT_EQ(text->length(), 2u);
    EXPECT_EQ(GxString::createWithData(nullptr, 4), nullptr);
    // No NUL among the bytes: exactly length bytes are read.
    const unsigned char unterminated[] = {'x', 'y'};
    EXPECT_EQ(GxString::createWithData(unterminated, 2)->getString(), "xy");
}

TEST_F(GxStringTest, CreateWithFormatCutsLongOutput) {
    EXPECT_EQ(GxString::createWithFormat("%d-%s", 7, "x")->getString(), "7-x");
    std::string huge(GxString::kMaxFormatLength + 50, 'z');
    GxString* cut = GxString::createWithFormat("%s", huge.c_str());
    // Output that is too long is shortened rather than refused, to one character below the limit.
    EXPECT_EQ(cut->length(), GxString::kMaxFormatLength - 1);
}

TEST_F(GxStringTest, CreateWithContentsOfFile) {
    // mkstemp writes the chosen name over the X characters, so this must be a writable array.
    char path[] = "/tmp/gxstringXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    FILE* file = fdopen(fd, "wb");
    std::fputs("hello\nworld", file);
    // Closing the stream flushes the text before it is read back, and also closes fd.
    std::fclose(file);
    GxString* text = GxString::createWithContentsOfFile(path);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "hello\nworld");
    std::remove(path);
    EXPECT_EQ(GxString::createWithContentsOfFile(path), nullptr);
}

using GxStringFileTest = GxFileSandbox;

TEST_F(GxStringFileTest, CreateWithContentsOfFileResolvesResourceNames) {
    GxString* text = GxString::createWithContentsOfFile("text.txt");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "hello\nworld");
    EXPECT_EQ(GxString::createWithContentsOfFile("empty.txt"), nullptr);
    EXPECT_EQ(GxString::createWithContentsOfFile("Data"), nullptr);
    EXPECT_EQ(GxString::createWithContentsOfFile(nullptr), nullptr);
}

TEST_F(GxStringTest, IsEqualComparesTextOfStringsOnly) {
    GxString* a = GxString::create("5");
    EXPECT_TRUE(a->isEqual(GxString::create("5")));
    EXPECT_FALSE(a->isEqual(GxString::create("6")));
    // The integer has the same digits, but only another string can be equal.
    EXPECT_FALSE(a->isEqual(GxInteger::create(5)));
    EXPECT_FALSE(a->isEqual(nullptr));

    auto* copy = static_cast<GxString*>(a->copy());
    EXPECT_NE(copy, a);
    EXPECT_TRUE(copy->isEqual(a));
    // The copy carries a reference that the caller must release.
    copy->release();
}

}  // namespace
}  // namespace gx::test
