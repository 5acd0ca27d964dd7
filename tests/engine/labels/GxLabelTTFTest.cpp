/*
 * Checks labels that render a string through the platform's fonts into a texture: their defaults,
 * sizes, when they render again, and when labels share one texture. Texture pointers tell whether
 * a label kept, replaced or shared its picture, content sizes tell whether the picture changed,
 * and rendered frames are compared pixel by pixel where only the result counts. A label redraws
 * its own texture in place while nothing else holds it, and takes another texture otherwise.
 * Several tests depend on who holds a reference at that moment, so the order of retain, release,
 * removal and text changes matters.
 */
#include "engine/labels/GxLabelTTF.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/gl/GxRenderer.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/labels/GxLabelTextureStore.h"
#include "engine/textures/GxTexture2D.h"
#include "tests/support/GxScreenShot.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {
namespace {

// Adds label helpers to the sprite fixture and puts the renderer's batching back on after a test.
class GxLabelTTFTest : public GxSpriteFixture {
protected:
    void TearDown() override {
        // Batching is a switch on the shared renderer, so a value left off by one test would carry
        // over into the next.
        GxRenderer::sharedRenderer()->setBatching(true);
        GxSpriteFixture::TearDown();
    }

    static GxSize size(GxLabelTTF* label) { return label->getContentSize(); }

    // The common starting look of the sharing tests. It comes back by value, so a test can alter
    // one field without touching the looks of its other labels.
    static gxFontDefinition look() {
        gxFontDefinition definition;
        definition.m_fontName = "Arial";
        definition.m_fontSize = 12;
        definition.m_fontFillColor = gxColor3B{255, 200, 0};
        return definition;
    }

    // Puts a label with its lower left corner at (x, y). The scene holds the label, so a test that
    // takes it out of the scene and goes on using it has to retain it first.
    GxLabelTTF* placed(const char* text, const gxFontDefinition& definition, float x, float y) {
        GxLabelTTF* label = GxLabelTTF::createWithFontDefinition(text, definition);
        label->setAnchorPoint(GxPointZero);
        label->setPosition(GxPoint(x, y));
        scene()->addChild(label);
        return label;
    }
};

TEST_F(GxLabelTTFTest, TheCreationsAlignAndSizeAsTheyShould) {
    GxLabelTTF* plain = GxLabelTTF::create("Hello", "Arial", 20.0f);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getHorizontalAlignment(), kGxTextAlignmentCenter);
    EXPECT_EQ(plain->getVerticalAlignment(), kGxVerticalTextAlignmentTop);
    EXPECT_STREQ(plain->getString(), "Hello");
    EXPECT_STREQ(plain->getFontName(), "Arial");
    EXPECT_EQ(plain->getFontSize(), 20.0f);
    EXPECT_EQ(plain->getShaderProgram(),
              GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionTextureColor));
    // The content size is the rendered text's, in points.
    GxTexture2D* texture = plain->getTexture();
    EXPECT_TRUE(size(plain).equals(texture->getContentSize()));
    // Loose bounds, because the exact extent of the glyphs depends on the font the platform
    // supplies.
    EXPECT_GT(size(plain).width, 20.0f);
    EXPECT_GT(size(plain).height, 10.0f);

    // Made with new, so the test owns this label and releases it at the end. Plain init() has
    // other defaults than create(): left instead of centred, Helvetica at 12, and no size while
    // there is no text.
    auto* blank = new GxLabelTTF();
    ASSERT_TRUE(blank->init());
    EXPECT_EQ(blank->getHorizontalAlignment(), kGxTextAlignmentLeft);
    EXPECT_STREQ(blank->getFontName(), "Helvetica");
    EXPECT_EQ(blank->getFontSize(), 12.0f);
    EXPECT_TRUE(size(blank).equals(GxSizeZero));
    blank->release();
}

// The height given with the dimensions is not used: the text wraps at the width and is as tall as its lines.
TEST_F(GxLabelTTFTest, DimensionsGiveTheWidthAndTheTextTheHeight) {
    const char* fiveLines = "one\ntwo\nthree\nfour\nfive";
    GxLabelTTF* label = GxLabelTTF::create(fiveLines, "Arial", 12.0f, GxSize(200, 40), kGxTextAlignmentLeft);
    // The 40 passed to create comes back as 0, which leaves the height to the text.
    EXPECT_TRUE(label->getDimensions().equals(GxSize(200, 0)));
    EXPECT_EQ(size(label).width, 200.0f);
    const float oneLine = size(GxLabelTTF::create("one", "Arial", 12.0f)).height;
    // The bound is four line heights rather than five, so the test need not assume that line
    // heights add up exactly.
    EXPECT_GT(size(label).height, 4.0f * oneLine);

    // Set afterwards, the height is the box's (a text taller than the box keeps its lines).
    label->setString("one");
    // The text was cut to one line first, so it fits into the box and the size is exactly the
    // box's.
    label->setDimensions(GxSize(200, 40));
    EXPECT_TRUE(size(label).equals(GxSize(200, 40)));
}

TEST_F(GxLabelTTFTest, RendersOnlyWhenTheLookChanges) {
    GxLabelTTF* label = GxLabelTTF::create("", "Arial", 12.0f);
    EXPECT_TRUE(size(label).equals(GxSizeZero));
    // This pointer shows whether the setters below made the label take another texture.
    GxTexture2D* before = label->getTexture();
    label->setFontSize(30.0f);
    label->setFontName("Helvetica");
    label->setHorizontalAlignment(kGxTextAlignmentRight);
    EXPECT_EQ(label->getTexture(), before) << "no text, nothing rendered";

    label->setString("abc");
    GxTexture2D* rendered = label->getTexture();
    EXPECT_NE(rendered, before);
    const GxSize at30 = size(label);
    const GLuint name = rendered->getName();
    label->setString("abc");
    label->setFontSize(30.0f);
    label->setFontName("Helvetica");
    // Zero dimensions are what the label already has, so this too is an equal value.
    label->setDimensions(GxSizeZero);
    EXPECT_EQ(label->getTexture(), rendered) << "equal values render nothing";
    EXPECT_EQ(rendered->getName(), name);

    label->setFontSize(31.0f);
    EXPECT_EQ(label->getTexture(), rendered) << "its own texture is drawn again in place";
    // Because the texture object stays the same, only the greater height proves that the new font
    // size was rendered.
    EXPECT_GT(size(label).height, at30.height);
    // Held elsewhere too, the texture keeps its picture: the label draws into a new one.
    rendered->retain();
    // The size of the picture about to be left behind, taken while the label still shows it. The
    // extra reference above is what forces the label away from this texture; without it the next
    // text would be drawn over it.
    const GxSize at31 = size(label);
    label->setString("abcdef");
    EXPECT_NE(label->getTexture(), rendered);
    EXPECT_TRUE(rendered->getContentSize().equals(at31));
    EXPECT_GT(size(label).width, at31.width);
    rendered->release();
    // The old pointer must not be used after the release, as that may have been its last
    // reference; the label's present texture takes its place.
    rendered = label->getTexture();
    label->setString("");
    EXPECT_NE(label->getTexture(), rendered) << "an empty text renders too";
    EXPECT_TRUE(size(label).equals(GxSizeZero));
}

TEST_F(GxLabelTTFTest, FontSizesAreWholePixels) {
    GxLabelTTF* label = GxLabelTTF::create("Size", "Arial", 12.0f);
    const GxSize at12 = size(label);
    // The fraction is cut off, not rounded: 12.9 must look like 12, while rounding would give 13.
    label->setFontSize(12.9f);
    EXPECT_TRUE(size(label).equals(at12));
    label->setFontSize(24.0f);
    EXPECT_GT(size(label).height, at12.height);
}

// The rasteriser pads the bitmap for a shadow and a stroke, so the content size shows that they are drawn.
TEST_F(GxLabelTTFTest, ADefinitionSetsShadowAndStrokeAndOnlyEverTurnsThemOn) {
    gxFontDefinition definition;
    definition.m_fontName = "Arial";
    definition.m_fontSize = 20;
    definition.m_fontFillColor = gxColor3B{255, 0, 0};
    GxLabelTTF* label = GxLabelTTF::createWithFontDefinition("Shadow", definition);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFontSize(), 20.0f);
    // The size without effects, the base that the padded sizes below are measured against.
    const GxSize plain = size(label);

    definition.m_shadow.m_shadowEnabled = true;
    definition.m_shadow.m_shadowOffset = GxSize(2, -2);
    definition.m_shadow.m_shadowOpacity = 0.5f;
    definition.m_shadow.m_shadowBlur = 1.0f;
    label->setTextDefinition(&definition);
    const GxSize shadowed = size(label);
    EXPECT_GT(shadowed.width, plain.width);
    EXPECT_GT(shadowed.height, plain.height);

    // The other shadow fields keep their values; only the switch is off, and the label must not
    // read that as a request to drop its shadow.
    definition.m_shadow.m_shadowEnabled = false;
    label->setTextDefinition(&definition);
    EXPECT_TRUE(size(label).equals(shadowed)) << "a definition without shadow keeps the label's";

    GxTexture2D* before = label->getTexture();
    // A null definition is accepted and ignored, so the label keeps its texture.
    label->setTextDefinition(nullptr);
    EXPECT_EQ(label->getTexture(), before);
    label->enableStroke(gxColor3B{0, 0, 255}, 3.0f, true);
    EXPECT_GT(size(label).width, shadowed.width);
    before = label->getTexture();
    label->enableStroke(gxColor3B{0, 0, 255}, 3.0f, true);
    // Repeats the offset, opacity and blur that came in through the definition, so values set by
    // either route have to compare as equal.
    label->enableShadow(GxSize(2, -2), 0.5f, 1.0f, true);
    EXPECT_EQ(label->getTexture(), before) << "the same stroke and shadow again render nothing";
}

TEST_F(GxLabelTTFTest, DrawsTheTextInItsFillColour) {
    gxFontDefinition definition;
    definition.m_fontName = "Arial";
    definition.m_fontSize = 48;
    definition.m_fontFillColor = gxColor3B{0, 255, 0};
    // This glyph fills its whole cell, so the centre pixel is covered without depending on the
    // shape of a letter.
    GxLabelTTF* label = GxLabelTTF::createWithFontDefinition("\xE2\x96\x88", definition);  // a full block
    label->setPosition(GxPoint(32, 32));
    scene()->addChild(label);
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(32, 32, kGreen));
        // A corner pixel away from the glyph stays black, which shows that the fill colour does
        // not flood the frame.
        EXPECT_TRUE(pixelNear(1, 62, kBlack));
    });
}

// A shorter text drawn into the texture a longer one left, with shadow and stroke: nothing of the old
// picture, its size or its glyphs shows.
TEST_F(GxLabelTTFTest, ATextDrawnAgainInPlaceLooksAsAFreshLabelOfIt) {
    gxFontDefinition definition;
    definition.m_fontName = "Arial";
    definition.m_fontSize = 20;
    definition.m_fontFillColor = gxColor3B{255, 200, 0};
    definition.m_shadow.m_shadowEnabled = true;
    definition.m_shadow.m_shadowOffset = GxSize(2, -2);
    definition.m_shadow.m_shadowOpacity = 0.8f;
    definition.m_shadow.m_shadowBlur = 1.0f;
    definition.m_stroke.m_strokeEnabled = true;
    definition.m_stroke.m_strokeColor = gxColor3B{0, 0, 255};
    definition.m_stroke.m_strokeSize = 2.0f;
    // Draws one label alone in the middle of the scene and returns the pixels of the whole frame.
    // It takes the label out of the scene again, so the next label is drawn without this one; a
    // caller that needs the label afterwards must hold a reference.
    const auto shown = [&](GxLabelTTF* label) {
        label->setPosition(GxPoint(32, 32));
        scene()->addChild(label);
        std::vector<gxColor4B> pixels;
        drawFrame([&] {
            const GxScreenShot shot;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    pixels.push_back(shot.at(x, y));
                }
            }
        });
        label->removeFromParent();
        return pixels;
    };
    GxLabelTTF* reused = GxLabelTTF::createWithFontDefinition("Wide WW", definition);
    // The label is shown twice, and the first removal from the scene could otherwise destroy it.
    reused->retain();
    shown(reused);
    GxTexture2D* texture = reused->getTexture();
    reused->setString("Ag");
    // A precondition of the test: if the label had moved to another texture, the comparison below
    // would say nothing about leftovers in a reused one.
    ASSERT_EQ(reused->getTexture(), texture) << "drawn in place";
    const std::vector<gxColor4B> inPlace = shown(reused);
    // Another text again, so the fresh label renders its own texture rather than finding this one.
    reused->setString("Wide WW");
    GxLabelTTF* freshLabel = GxLabelTTF::createWithFontDefinition("Ag", definition);
    // Confirms that the fresh label did not pick up the reused texture, in which case a picture
    // would be compared with itself.
    ASSERT_NE(freshLabel->getTexture(), texture);
    const std::vector<gxColor4B> fresh = shown(freshLabel);
    reused->release();
    ASSERT_EQ(inPlace.size(), fresh.size());
    // Two empty pixel lists would also count as equal, so that case is ruled out first.
    ASSERT_FALSE(fresh.empty());
    int differing = 0;
    for (size_t i = 0; i < fresh.size(); ++i) {
        const gxColor4B a = inPlace[i];
        const gxColor4B b = fresh[i];
        // The chain of comparisons is evaluated before the conditional, so a pixel adds 1 even if
        // several channels differ. Alpha is not compared.
        differing += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(GxLabelTTFTest, LabelsOfOneTextAndLookShareATextureAndDrawTogether) {
    GxLabelTTF* first = placed("Ag", look(), 2.0f, 2.0f);
    GxLabelTTF* second = placed("Ag", look(), 30.0f, 40.0f);
    ASSERT_GT(size(first).width, 0.0f);
    EXPECT_EQ(second->getTexture(), first->getTexture());
    // The same scene is drawn unbatched and batched. Two labels cost two calls on their own, and
    // one call once their common texture lets them be merged.
    const Frame alone = drawnFrame(false);
    const Frame batched = drawnFrame(true);
    EXPECT_EQ(alone.draws, 2u);
    EXPECT_EQ(batched.draws, 1u);
    EXPECT_TRUE(batched.pixels == alone.pixels) << "the same picture batched";

    // The rasteriser draws one input alike every time: a label of the text made after the texture died
    // (other texts drawn in between) shows the same pixels.
    first->removeFromParent();
    second->setString("Wide WW");
    // Shows that the picture really changed in between, so the match at the end cannot come from a
    // frame that stayed the same.
    EXPECT_FALSE(drawnFrame(true).pixels == alone.pixels);
    // With the first label gone and the second on another text, neither is on the \"Ag\" texture
    // any more. This label renders it anew at the first label's place, and the second then finds
    // it when its text goes back.
    GxTexture2D* texture = placed("Ag", look(), 2.0f, 2.0f)->getTexture();
    second->setString("Ag");
    EXPECT_EQ(second->getTexture(), texture);
    EXPECT_TRUE(drawnFrame(true).pixels == alone.pixels);
}

TEST_F(GxLabelTTFTest, ALabelChangingItsTextLeavesTheLabelsItSharedWithAsTheyWere) {
    GxLabelTTF* changing = placed("Ag", look(), 2.0f, 2.0f);
    // Keeps the label alive outside the scene. From here on the frame shows only the steady label,
    // so a changed pixel means that its picture was touched.
    changing->retain();
    GxLabelTTF* steady = placed("Ag", look(), 30.0f, 40.0f);
    GxTexture2D* shared = steady->getTexture();
    changing->removeFromParent();
    const Frame before = drawnFrame(true);

    // The last text is the shared one again, so the label goes away from the texture, changes
    // twice, and comes back to it.
    for (const char* text : {"Wide WW", "W", "Ag"}) {
        changing->setString(text);
        EXPECT_TRUE(drawnFrame(true).pixels == before.pixels) << text;
        EXPECT_EQ(steady->getTexture(), shared) << text;
    }
    EXPECT_EQ(changing->getTexture(), shared) << "back on the text, back on the texture";
    // Alone on the texture again, the label draws into it in place; the other keeps its own.
    steady->setString("W");
    // The steady label has to leave the texture first. Were it still there, this change would send
    // the label to another texture instead of drawing in place.
    changing->setString("Wide WW");
    EXPECT_EQ(changing->getTexture(), shared);
    EXPECT_NE(steady->getTexture(), shared);
    changing->release();
}

TEST_F(GxLabelTTFTest, LabelsOfDifferentLooksNeverShare) {
    // Each entry turns the common look into a different one. The fill colour differs by a single
    // step in blue, so even the smallest difference must separate two labels. The alignment entry
    // sets the width too and differs from the entry before it only by its alignment; the count at
    // the end tells those two apart.
    const std::vector<std::function<void(gxFontDefinition&)>> changes = {
        [](gxFontDefinition& d) {
            d.m_fontFillColor = gxColor3B{255, 200, 1};
        },
        [](gxFontDefinition& d) { d.m_fontSize = 13; },
        [](gxFontDefinition& d) { d.m_fontName = "Helvetica-Bold"; },
        [](gxFontDefinition& d) { d.m_dimensions = GxSize(40.0f, 0.0f); },
        [](gxFontDefinition& d) {
            d.m_dimensions = GxSize(40.0f, 0.0f);
            d.m_alignment = kGxTextAlignmentRight;
        },
        [](gxFontDefinition& d) { d.m_vertAlignment = kGxVerticalTextAlignmentBottom; },
        [](gxFontDefinition& d) {
            d.m_stroke.m_strokeEnabled = true;
            d.m_stroke.m_strokeColor = gxColor3B{0, 0, 255};
            d.m_stroke.m_strokeSize = 1.0f;
        },
        [](gxFontDefinition& d) {
            d.m_shadow.m_shadowEnabled = true;
            d.m_shadow.m_shadowOffset = GxSize(1.0f, -1.0f);
            d.m_shadow.m_shadowOpacity = 0.5f;
        },
    };
    // The store is shared by the whole process, so the test measures growth from this number
    // rather than assuming an empty store.
    const size_t mappedBefore = GxLabelTextureStore::shared().mappedCount();
    GxLabelTTF* plain = placed("Ag", look(), 0.0f, 0.0f);
    for (size_t i = 0; i < changes.size(); ++i) {
        gxFontDefinition definition = look();
        changes[i](definition);
        GxLabelTTF* other = placed("Ag", definition, 0.0f, 0.0f);
        EXPECT_NE(other->getTexture(), plain->getTexture()) << "change " << i;
        // The other half of the rule: a second label with the same changed look does share.
        EXPECT_EQ(placed("Ag", definition, 0.0f, 0.0f)->getTexture(), other->getTexture()) << "change " << i;
    }
    // A stroke of another colour or size is another look too (blue is the stroke above).
    gxFontDefinition blue = look();
    blue.m_stroke.m_strokeEnabled = true;
    blue.m_stroke.m_strokeColor = gxColor3B{0, 0, 255};
    blue.m_stroke.m_strokeSize = 1.0f;
    gxFontDefinition red = blue;
    red.m_stroke.m_strokeColor = gxColor3B{255, 0, 0};
    gxFontDefinition thicker = blue;
    thicker.m_stroke.m_strokeSize = 2.0f;
    GxTexture2D* blueTexture = placed("Ag", blue, 0.0f, 0.0f)->getTexture();
    EXPECT_NE(placed("Ag", red, 0.0f, 0.0f)->getTexture(), blueTexture);
    EXPECT_NE(placed("Ag", thicker, 0.0f, 0.0f)->getTexture(), blueTexture);
    EXPECT_NE(placed("Ag ", look(), 0.0f, 0.0f)->getTexture(), plain->getTexture()) << "another text";

    // The store's entries die with their textures.
    EXPECT_EQ(GxLabelTextureStore::shared().mappedCount(), mappedBefore + changes.size() + 4);
    scene()->removeAllChildren();
    // One more frame runs on the emptied scene before the entries are counted again.
    drawFrame([] {});
    EXPECT_EQ(GxLabelTextureStore::shared().mappedCount(), mappedBefore);
}

}  // namespace
}  // namespace gx::test
