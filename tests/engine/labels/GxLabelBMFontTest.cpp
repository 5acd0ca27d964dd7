#include "engine/labels/GxLabelBMFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/GxArray.h"
#include "engine/labels/GxBMFontConfiguration.h"
#include "engine/sprites/GxSprite.h"
#include "engine/textures/GxTextureAtlas.h"
#include "tests/support/GxFontFixture.h"

namespace gx::test {
namespace {

// fonts/test.fnt: line height 20; A and B 10 x 16 with x offset 1, y offset 2 and advance 12; V likewise
// with x offset 0 and advance 11; the space advances 14; U+4E2D is 16 x 16 with advance 18; A then V is
// kerned by -2. A glyph's centre therefore sits at pen + x offset + 5, and on a single line at y 10.
class GxLabelBMFontTest : public GxFontFixture {
protected:
    static GxLabelBMFont* label(const char* text, float width = kGxLabelAutomaticWidth,
                                GxTextAlignment alignment = kGxTextAlignmentLeft) {
        GxLabelBMFont* label = GxLabelBMFont::create(text, "fonts/test.fnt", width, alignment);
        EXPECT_NE(label, nullptr);
        return label;
    }

    static GxSprite* character(GxLabelBMFont* label, int index) {
        return static_cast<GxSprite*>(label->getChildByTag(index));
    }

    // The centres of the visible character sprites, by index ((-1, -1) for a character without one).
    static std::vector<GxPoint> centres(GxLabelBMFont* label, int count) {
        std::vector<GxPoint> points;
        for (int i = 0; i < count; ++i) {
            GxSprite* sprite = character(label, i);
            points.push_back(sprite && sprite->isVisible() ? sprite->getPosition() : GxPoint(-1, -1));
        }
        return points;
    }

    static int visibleCharacters(GxLabelBMFont* label) {
        int visible = 0;
        for (auto* child : GxArrayOf<GxNode>(label->getChildren())) {
            visible += child->isVisible();
        }
        return visible;
    }
};

::testing::AssertionResult samePoints(const std::vector<GxPoint>& actual,
                                      const std::vector<GxPoint>& expected) {
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << actual.size() << " points instead of " << expected.size();
    }
    for (size_t i = 0; i < actual.size(); ++i) {
        if (!actual[i].equals(expected[i])) {
            return ::testing::AssertionFailure()
                   << "character " << i << " at (" << actual[i].x << ", " << actual[i].y << ") instead of ("
                   << expected[i].x << ", " << expected[i].y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

struct LayoutCase {
    const char* text;
    std::vector<GxPoint> centres;
    GxSize size;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class GxLabelBMFontLayoutTest : public GxLabelBMFontTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GxLabelBMFontLayoutTest, PlacesEachCharacterFromTheFont) {
    const LayoutCase& c = GetParam();
    GxLabelBMFont* l = label(c.text);
    EXPECT_TRUE(samePoints(centres(l, static_cast<int>(c.centres.size())), c.centres));
    EXPECT_TRUE(l->getContentSize().equals(c.size))
        << l->getContentSize().width << " x " << l->getContentSize().height;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GxLabelBMFontLayoutTest,
    ::testing::Values(
        // The last glyph is narrower than its advance: the width is the pen's.
        LayoutCase{"AB", {{6, 10}, {18, 10}}, {24, 20}},
        // V follows A two pixels closer, and the pen after it too; its glyph reaches no further.
        LayoutCase{"AV", {{6, 10}, {15, 10}}, {21, 20}},
        // The first character is kerned against nothing.
        LayoutCase{"VA", {{5, 10}, {17, 10}}, {23, 20}},
        // The space is a character of no size (its sprite sits at the top of the line) that advances 14.
        LayoutCase{"A B", {{6, 10}, {12, 20}, {32, 10}}, {38, 20}},
        // Two lines: twice the height, the second starting at x 0.
        LayoutCase{"A\nB", {{6, 30}, {-1, -1}, {6, 10}}, {12, 40}},
        // A trailing line feed adds no line.
        LayoutCase{"A\n", {{6, 10}, {-1, -1}}, {12, 20}},
        // A character the font lacks is left out, and the kerning pairs the characters around it.
        LayoutCase{"A.V", {{6, 10}, {-1, -1}, {15, 10}}, {21, 20}},
        // Sixteen-bit text: the ideograph is one character.
        LayoutCase{"\xE4\xB8\xAD"
                   "A",
                   {{8, 10}, {24, 10}},
                   {30, 20}},
        LayoutCase{"", {}, {0, 0}}));

TEST_F(GxLabelBMFontTest, WrapsWholeWordsAtTheWidth) {
    GxLabelBMFont* l = label("AB AB AB", 40.0f);
    EXPECT_STREQ(l->getString(), "AB AB AB") << "the text as given, without the inserted line feeds";
    EXPECT_TRUE(l->getContentSize().equals(GxSize(24, 60)));
    // Three lines of "AB" (the spaces that ended them moved nowhere).
    EXPECT_TRUE(samePoints(centres(l, 8),
                           {{6, 50}, {18, 50}, {-1, -1}, {6, 30}, {18, 30}, {-1, -1}, {6, 10}, {18, 10}}));
}

TEST_F(GxLabelBMFontTest, BreaksInsideWordsWithLineBreakWithoutSpace) {
    GxLabelBMFont* l = label("ABAB", 30.0f);
    EXPECT_EQ(l->getContentSize().height, 20.0f) << "one word stays whole however wide";
    l->setLineBreakWithoutSpace(true);
    EXPECT_TRUE(samePoints(centres(l, 5), {{6, 30}, {18, 30}, {-1, -1}, {6, 10}, {18, 10}}));

    // A character wider than the width takes a line of its own instead of breaking for ever.
    l->setWidth(5.0f);
    EXPECT_TRUE(l->getContentSize().equals(GxSize(12, 80)));
}

TEST_F(GxLabelBMFontTest, WrappingKeepsBlankLinesAndCharactersWithoutGlyphs) {
    GxLabelBMFont* l = label("A\n\nB", 100.0f);
    EXPECT_EQ(l->getContentSize().height, 60.0f);
    EXPECT_TRUE(samePoints(centres(l, 4), {{6, 50}, {-1, -1}, {-1, -1}, {6, 10}}));

    l->setString("A.B");
    EXPECT_TRUE(samePoints(centres(l, 3), {{6, 10}, {-1, -1}, {18, 10}}));
}

TEST_F(GxLabelBMFontTest, AlignsEachLineByItsLastCharacter) {
    // Lines "AB" (right edge 23) and "A" (right edge 11) in a label 24 wide.
    GxLabelBMFont* l = label("AB\nA", kGxLabelAutomaticWidth, kGxTextAlignmentCenter);
    EXPECT_TRUE(samePoints(centres(l, 4), {{6.5f, 30}, {18.5f, 30}, {-1, -1}, {12.5f, 10}}));
    l->setAlignment(kGxTextAlignmentRight);
    EXPECT_TRUE(samePoints(centres(l, 4), {{7, 30}, {19, 30}, {-1, -1}, {19, 10}}));
    l->setAlignment(kGxTextAlignmentLeft);
    EXPECT_TRUE(samePoints(centres(l, 4), {{6, 30}, {18, 30}, {-1, -1}, {6, 10}}));

    // A line ending in a character without a glyph is aligned by the last one that has one.
    l->setAlignment(kGxTextAlignmentRight);
    l->setString("AB\nA.");
    EXPECT_TRUE(samePoints(centres(l, 4), {{7, 30}, {19, 30}, {-1, -1}, {19, 10}}));
}

TEST_F(GxLabelBMFontTest, ChangingTheTextReusesTheCharacterSprites) {
    GxLabelBMFont* l = label("ABAB");
    std::vector<GxNode*> sprites;
    for (auto* child : GxArrayOf<GxNode>(l->getChildren())) {
        sprites.push_back(child);
    }
    ASSERT_EQ(sprites.size(), 4u);

    l->setString("A");
    EXPECT_EQ(l->getChildrenCount(), 4u);
    EXPECT_EQ(visibleCharacters(l), 1);
    l->setString("BAB");
    EXPECT_EQ(visibleCharacters(l), 3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(character(l, i), sprites[i]) << i;
    }
    EXPECT_EQ(l->getTextureAtlas()->getTotalQuads(), 4u);
    l->setString("ABABA");
    EXPECT_EQ(l->getChildrenCount(), 5u);
}

TEST_F(GxLabelBMFontTest, LabelsShareTheirFontUntilTheCacheIsPurged) {
    GxLabelBMFont* first = label("A");
    GxLabelBMFont* second = label("B");
    EXPECT_EQ(first->getConfiguration(), second->getConfiguration());
    GxLabelBMFont::purgeCachedData();
    GxLabelBMFont* third = label("A");
    EXPECT_NE(third->getConfiguration(), first->getConfiguration());
    first->setString("AB");
    EXPECT_TRUE(first->getContentSize().equals(GxSize(24, 20))) << "a label keeps the font it holds";
}

TEST_F(GxLabelBMFontTest, AFontThatCannotBeLoadedFailsTheLabel) {
    ::testing::internal::CaptureStdout();
    for (const char* name :
         {"fonts/absent.fnt", "fonts/nopage.fnt", "fonts/escape.fnt", "fonts/noimage.fnt"}) {
        EXPECT_EQ(GxLabelBMFont::create("A", name), nullptr) << name;
    }
    ::testing::internal::GetCapturedStdout();
    // No font at all: a label that shows nothing until it gets one.
    GxLabelBMFont* empty = GxLabelBMFont::create("AB", nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    empty->setFntFile("fonts/test.fnt");
    EXPECT_TRUE(empty->getContentSize().equals(GxSize(24, 20)));
}

TEST_F(GxLabelBMFontTest, AnotherFontLaysTheTextOutAgain) {
    GxLabelBMFont* l = label("A", kGxLabelAutomaticWidth, kGxTextAlignmentRight);
    l->setFntFile("fonts/sub/big.fnt");
    EXPECT_STREQ(l->getFntFile(), "fonts/sub/big.fnt");
    EXPECT_EQ(l->getTexture()->getPixelsWide(), 32u);
    // The big A: 20 x 24, y offset 3, advance 22, on a line of 30.
    EXPECT_TRUE(l->getContentSize().equals(GxSize(22, 30)));
    EXPECT_TRUE(samePoints(centres(l, 1), {{12, 15}}));

    ::testing::internal::CaptureStdout();
    l->setFntFile("fonts/nopage.fnt");
    ::testing::internal::GetCapturedStdout();
    EXPECT_STREQ(l->getFntFile(), "fonts/sub/big.fnt") << "a font that cannot be loaded changes nothing";
    EXPECT_TRUE(l->getContentSize().equals(GxSize(22, 30)));
}

TEST_F(GxLabelBMFontTest, ColourAndOpacityReachEveryCharacter) {
    GxLabelBMFont* l = label("AB");
    l->setColor(gxColor3B{255, 0, 0});
    l->setOpacity(128);
    l->setString("ABA");
    for (int i = 0; i < 3; ++i) {
        GxSprite* sprite = character(l, i);
        EXPECT_EQ(sprite->getDisplayedColor().g, 0) << i;
        EXPECT_EQ(sprite->getDisplayedOpacity(), 128) << i;
    }
    EXPECT_FALSE(l->isCascadeColorEnabled());
    EXPECT_FALSE(l->isCascadeOpacityEnabled());
}

TEST_F(GxLabelBMFontTest, DrawsEveryCharacterInOneCall) {
    GxLabelBMFont* l = label("AB");
    l->setAnchorPoint(GxPointZero);
    l->setPosition(GxPoint(10, 10));
    cache()->textureForKey("fonts/glyphs.png")->setAliasTexParameters();
    scene()->addChild(l);
    const unsigned int draws = drawCallsOfFrame([&] {
        // A covers x 11 to 21 and y 12 to 28 of the frame; B x 23 to 33.
        EXPECT_TRUE(pixelNear(16, 20, kRed));
        EXPECT_TRUE(pixelNear(28, 20, kGreen));
        EXPECT_TRUE(pixelNear(22, 20, kBlack));
        EXPECT_TRUE(pixelNear(16, 30, kBlack));
    });
    EXPECT_EQ(draws, 1u);
}

}  // namespace
}  // namespace gx::test
