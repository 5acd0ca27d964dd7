/*
 * Checks the form encoder, the decoder and the body parser against fixed texts. The encoding table
 * is read in both directions, so each row also proves the round trip.
 */
#include "Classes/net/WebForm.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(WebFormTest, EncodesEverythingButUnreservedCharactersAndDecodesItBack) {
    struct Case {
        std::string text;
        std::string encoded;
    };
    // The last row gives its length because a plain literal would end at the leading NUL and leave
    // an empty string.
    const Case cases[] = {
        {"", ""},
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a b", "a+b"},
        {"a&b=c+d%", "a%26b%3Dc%2Bd%25"},
        {"曹", "%E6%9B%B9"},
        {std::string("\0\n\xFF", 3), "%00%0A%FF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formEncode(c.text), c.encoded) << c.text;
        EXPECT_EQ(formDecode(c.encoded), c.text) << c.encoded;
    }
}

TEST(WebFormTest, DecodingKeepsBrokenEscapesAsTheyAre) {
    EXPECT_EQ(formDecode("%"), "%");
    EXPECT_EQ(formDecode("%4"), "%4");
    // The broken escape stays as text and decoding goes on behind it, so %41 still becomes A.
    EXPECT_EQ(formDecode("%4g%41"), "%4gA");
    EXPECT_EQ(formDecode("100%"), "100%");
}

TEST(WebFormTest, ParsesPairsSkippingEmptyPiecesAndKeepingTheLastOfAKey) {
    const std::map<std::string, std::string> expected{
        {"a", "1"}, {"b", ""}, {"c", "x=y"}, {"", "v"}, {"d e", "&"}};
    EXPECT_EQ(parseForm("&a=0&&b&c=x=y&=v&a=1&d+e=%26&"), expected);
    EXPECT_TRUE(parseForm("").empty());
}

}  // namespace
