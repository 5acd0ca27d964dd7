#include "engine/labels/GxLabelTTF.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/gl/GxShaderCache.h"
#include "engine/labels/GxLabelPages.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/textures/GxTexture2D.h"
#include "tests/support/GxGLCallCounter.h"
#include "tests/support/GxScreenShot.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {
namespace {

class GxLabelTTFTest : public GxSpriteFixture {
protected:
    static GxSize size(GxLabelTTF* label) { return label->getContentSize(); }
    static unsigned int uploads(const GxGLCallCounter& counter) {
        return counter.count(GxGLCall::kTexImage2D) + counter.count(GxGLCall::kTexSubImage2D);
    }
};

// Labels made while it lives render into textures of their own.
struct PagesOff {
    PagesOff() { GxLabelPages::setEnabled(false); }
    ~PagesOff() { GxLabelPages::setEnabled(true); }
};

// The shot's colours, row by row.
std::vector<gxColor4B> shownPixels() {
    const GxScreenShot shot;
    std::vector<gxColor4B> pixels;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            pixels.push_back(shot.at(x, y));
        }
    }
    return pixels;
}

int differingPixels(const std::vector<gxColor4B>& a, const std::vector<gxColor4B>& b) {
    int differing = a.size() == b.size() ? 0 : -1;
    for (size_t i = 0; differing >= 0 && i < a.size(); ++i) {
        differing += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b ? 1 : 0;
    }
    return differing;
}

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
    // The content size is the rendered text's, in points: the rectangle the label shows.
    EXPECT_TRUE(size(plain).equals(plain->getTextureRect().size));
    EXPECT_GT(size(plain).width, 20.0f);
    EXPECT_GT(size(plain).height, 10.0f);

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
    EXPECT_TRUE(label->getDimensions().equals(GxSize(200, 0)));
    EXPECT_EQ(size(label).width, 200.0f);
    const float oneLine = size(GxLabelTTF::create("one", "Arial", 12.0f)).height;
    EXPECT_GT(size(label).height, 4.0f * oneLine);

    // Set afterwards, the height is the box's (a text taller than the box keeps its lines).
    label->setString("one");
    label->setDimensions(GxSize(200, 40));
    EXPECT_TRUE(size(label).equals(GxSize(200, 40)));
}

TEST_F(GxLabelTTFTest, RendersOnlyWhenTheLookChanges) {
    GxLabelTTF* label = GxLabelTTF::create("", "Arial", 12.0f);
    EXPECT_TRUE(size(label).equals(GxSizeZero));
    GxGLCallCounter counter;
    label->setFontSize(30.0f);
    label->setFontName("Helvetica");
    label->setHorizontalAlignment(kGxTextAlignmentRight);
    EXPECT_EQ(uploads(counter), 0u) << "no text, nothing rendered";

    label->setString("abc");
    EXPECT_EQ(counter.count(GxGLCall::kTexSubImage2D), 1u) << "drawn into its slot";
    const GxSize at30 = size(label);
    counter.reset();
    label->setString("abc");
    label->setFontSize(30.0f);
    label->setFontName("Helvetica");
    label->setDimensions(GxSizeZero);
    EXPECT_EQ(uploads(counter), 0u) << "equal values render nothing";

    label->setFontSize(31.0f);
    EXPECT_EQ(uploads(counter), 1u);
    EXPECT_GT(size(label).height, at30.height);
    label->setString("");
    EXPECT_TRUE(size(label).equals(GxSizeZero)) << "an empty text renders too";
}

TEST_F(GxLabelTTFTest, WithoutPagesALabelRendersIntoATextureOfItsOwn) {
    const PagesOff off;
    GxLabelTTF* label = GxLabelTTF::create("", "Arial", 12.0f);
    EXPECT_TRUE(size(label).equals(GxSizeZero));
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
    label->setDimensions(GxSizeZero);
    EXPECT_EQ(label->getTexture(), rendered) << "equal values render nothing";
    EXPECT_EQ(rendered->getName(), name);

    label->setFontSize(31.0f);
    EXPECT_EQ(label->getTexture(), rendered) << "its own texture is drawn again in place";
    EXPECT_GT(size(label).height, at30.height);
    // Held elsewhere too, the texture keeps its picture: the label draws into a new one.
    rendered->retain();
    const GxSize at31 = size(label);
    label->setString("abcdef");
    EXPECT_NE(label->getTexture(), rendered);
    EXPECT_TRUE(rendered->getContentSize().equals(at31));
    EXPECT_GT(size(label).width, at31.width);
    rendered->release();
    rendered = label->getTexture();
    label->setString("");
    EXPECT_NE(label->getTexture(), rendered) << "an empty text renders too";
    EXPECT_TRUE(size(label).equals(GxSizeZero));
}

TEST_F(GxLabelTTFTest, FontSizesAreWholePixels) {
    GxLabelTTF* label = GxLabelTTF::create("Size", "Arial", 12.0f);
    const GxSize at12 = size(label);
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
    const GxSize plain = size(label);

    definition.m_shadow.m_shadowEnabled = true;
    definition.m_shadow.m_shadowOffset = GxSize(2, -2);
    definition.m_shadow.m_shadowOpacity = 0.5f;
    definition.m_shadow.m_shadowBlur = 1.0f;
    label->setTextDefinition(&definition);
    const GxSize shadowed = size(label);
    EXPECT_GT(shadowed.width, plain.width);
    EXPECT_GT(shadowed.height, plain.height);

    definition.m_shadow.m_shadowEnabled = false;
    label->setTextDefinition(&definition);
    EXPECT_TRUE(size(label).equals(shadowed)) << "a definition without shadow keeps the label's";

    GxTexture2D* before = label->getTexture();
    label->setTextDefinition(nullptr);
    EXPECT_EQ(label->getTexture(), before);
    label->enableStroke(gxColor3B{0, 0, 255}, 3.0f, true);
    EXPECT_GT(size(label).width, shadowed.width);
    before = label->getTexture();
    label->enableStroke(gxColor3B{0, 0, 255}, 3.0f, true);
    label->enableShadow(GxSize(2, -2), 0.5f, 1.0f, true);
    EXPECT_EQ(label->getTexture(), before) << "the same stroke and shadow again render nothing";
}

TEST_F(GxLabelTTFTest, DrawsTheTextInItsFillColour) {
    gxFontDefinition definition;
    definition.m_fontName = "Arial";
    definition.m_fontSize = 48;
    definition.m_fontFillColor = gxColor3B{0, 255, 0};
    GxLabelTTF* label = GxLabelTTF::createWithFontDefinition("\xE2\x96\x88", definition);  // a full block
    label->setPosition(GxPoint(32, 32));
    scene()->addChild(label);
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(32, 32, kGreen));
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
    reused->retain();
    shown(reused);
    GxTexture2D* texture = reused->getTexture();
    reused->setString("Ag");
    ASSERT_EQ(reused->getTexture(), texture) << "drawn in place";
    const std::vector<gxColor4B> inPlace = shown(reused);
    reused->release();
    const std::vector<gxColor4B> fresh = shown(GxLabelTTF::createWithFontDefinition("Ag", definition));
    ASSERT_EQ(inPlace.size(), fresh.size());
    ASSERT_FALSE(fresh.empty());
    int differing = 0;
    for (size_t i = 0; i < fresh.size(); ++i) {
        const gxColor4B a = inPlace[i];
        const gxColor4B b = fresh[i];
        differing += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
}

// Labels of several sizes and looks, over a colour, show the same pixels with pages as with textures of
// their own: from the page where their corners fall on an eighth of a pixel unscaled and unturned (the
// first three, one texture), from their own textures elsewhere.
TEST_F(GxLabelTTFTest, LabelsShowTheSamePixelsWithPagesAsWithTexturesOfTheirOwn) {
    struct Placed {
        const char* text;
        GxPoint position;
        float scale;
        float rotation;
        bool styled;
        bool fromPage;
    };
    const Placed placed[] = {
        {"Ag", GxPoint(12, 52), 1.0f, 0.0f, false, true},
        {"Wide WW", GxPoint(33.375f, 41.625f), 1.0f, 0.0f, true, true},
        {"\xE2\x96\x88", GxPoint(8.0f, 8.0f), 1.0f, 0.0f, false, true},  // a full block: its edges
        {"jq|", GxPoint(17.5f, 24.25f), 0.73f, 0.0f, false, false},
        {"Hi", GxPoint(44.2f, 20.8f), 1.6f, 0.0f, true, false},
        {"%", GxPoint(50.0f, 52.0f), 1.0f, 17.0f, false, false},
        {"Mg", GxPoint(30.37f, 10.61f), 1.0f, 0.0f, true, false},
    };
    const auto shown = [&](bool pages, unsigned int& labelDraws) {
        GxLabelPages::setEnabled(pages);
        GxNode* holder = GxNode::create();
        std::vector<GxLabelTTF*> labels;
        for (const Placed& p : placed) {
            gxFontDefinition definition;
            definition.m_fontName = "Arial";
            definition.m_fontSize = 12;
            definition.m_fontFillColor = gxColor3B{255, 220, 120};
            if (p.styled) {
                definition.m_shadow.m_shadowEnabled = true;
                definition.m_shadow.m_shadowOffset = GxSize(1, -1);
                definition.m_shadow.m_shadowOpacity = 0.7f;
                definition.m_shadow.m_shadowBlur = 1.0f;
                definition.m_stroke.m_strokeEnabled = true;
                definition.m_stroke.m_strokeColor = gxColor3B{0, 0, 200};
                definition.m_stroke.m_strokeSize = 1.0f;
            }
            GxLabelTTF* label = GxLabelTTF::createWithFontDefinition(p.text, definition);
            label->setPosition(p.position);
            label->setScale(p.scale);
            label->setRotation(p.rotation);
            holder->addChild(label);
            labels.push_back(label);
        }
        scene()->addChild(holder);
        // The first frame makes the own textures of the labels off the grid, each upload drawing what is
        // pending; the second draws as every later one does.
        drawFrame([] {});
        labelDraws = drawCallsOfFrame();
        for (size_t i = 0; pages && i < labels.size(); ++i) {
            const bool fromPage =
                labels[i]->getTexture()->getPixelsWide() == unsigned(GxLabelPages::kGxLabelPageSide);
            EXPECT_EQ(fromPage, placed[i].fromPage) << placed[i].text;
        }
        std::vector<gxColor4B> pixels;
        GxLayerColor* ground = GxLayerColor::create(gxColor4B{40, 90, 60, 255});
        scene()->addChild(ground, -1);
        drawFrame([&] { pixels = shownPixels(); });
        ground->removeFromParent();
        holder->removeFromParent();
        GxLabelPages::setEnabled(true);
        return pixels;
    };
    unsigned int ownDraws = 0;
    const std::vector<gxColor4B> own = shown(false, ownDraws);
    unsigned int pageDraws = 0;
    const std::vector<gxColor4B> paged = shown(true, pageDraws);
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(differingPixels(paged, own), 0);
    EXPECT_LE(pageDraws, ownDraws);
}

// Moved off the eighth-pixel grid the label shows its own texture, and back on it the page again.
TEST_F(GxLabelTTFTest, ALabelShowsItsPageOnlyWhereThePageIsExact) {
    GxLabelTTF* label = GxLabelTTF::create("Moving", "Arial", 12.0f);
    label->setAnchorPoint(GxPointZero);
    scene()->addChild(label);
    const auto fromPage = [&] {
        drawFrame([] {});
        return label->getTexture()->getPixelsWide() == unsigned(GxLabelPages::kGxLabelPageSide);
    };
    const struct {
        GxPoint position;
        float scale;
        bool page;
    } steps[] = {
        {GxPoint(3, 4), 1.0f, true},  {GxPoint(3.3f, 4), 1.0f, false}, {GxPoint(3.5f, 4.125f), 1.0f, true},
        {GxPoint(3, 4), 0.5f, false}, {GxPoint(3, 4), 1.0f, true},
    };
    for (const auto& step : steps) {
        label->setPosition(step.position);
        label->setScale(step.scale);
        EXPECT_EQ(fromPage(), step.page) << step.position.x << ", " << step.position.y << " x" << step.scale;
        EXPECT_TRUE(size(label).equals(label->getTextureRect().size));
    }
    // A new text reaches the own texture too, which the label keeps from its first draw off the grid.
    label->setString("Moved on");
    label->setPosition(GxPoint(3.3f, 4));
    EXPECT_FALSE(fromPage());
    EXPECT_TRUE(size(label).equals(label->getTexture()->getContentSize()));
}

// The 3D projection shows a point as slightly more than a pixel, where no page is exact: labels keep
// textures of their own from the start.
TEST_F(GxLabelTTFTest, UnderThe3DProjectionALabelKeepsATextureOfItsOwn) {
    director()->setProjection(kGxDirectorProjection3D);
    GxLabelTTF* label = GxLabelTTF::create("Perspective", "Arial", 12.0f);
    EXPECT_TRUE(label->getTexture()->getContentSize().equals(size(label)));
    EXPECT_TRUE(label->getTextureRect().origin.equals(GxPointZero));
    director()->setProjection(kGxDirectorProjection2D);
}

// A new text that fits the label's slot is drawn in place; one that does not moves to a new slot and
// frees the old one, which the next label of about its size takes. A page goes with its last label.
TEST_F(GxLabelTTFTest, ALabelKeepsItsSlotWhileItsTextFits) {
    const std::size_t pagesBefore = GxLabelPages::pageCount();
    GxLabelTTF* label = GxLabelTTF::create("Wide text", "Arial", 14.0f);
    label->retain();
    GxTexture2D* page = label->getTexture();
    ASSERT_EQ(page->getPixelsWide(), static_cast<unsigned int>(GxLabelPages::kGxLabelPageSide));
    EXPECT_TRUE(page->hasPremultipliedAlpha());
    const GxPoint wide = label->getTextureRect().origin;

    label->setString("Wider");
    EXPECT_EQ(label->getTexture(), page);
    EXPECT_TRUE(label->getTextureRect().origin.equals(wide)) << "a shorter text stays in its slot";

    label->setString("A text far wider than the first one");
    EXPECT_EQ(label->getTexture(), page);
    EXPECT_FALSE(label->getTextureRect().origin.equals(wide));
    GxLabelTTF* next = GxLabelTTF::create("Wide text", "Arial", 14.0f);
    EXPECT_TRUE(next->getTextureRect().origin.equals(wide)) << "the freed slot is taken again";
    EXPECT_EQ(GxLabelPages::pageCount(), std::max<std::size_t>(pagesBefore, 1));

    // Wider than a page: a texture of its own.
    GxLabelTTF* huge = GxLabelTTF::create("A text too wide for any page", "Arial", 90.0f);
    EXPECT_GT(size(huge).width, static_cast<float>(GxLabelPages::kGxLabelPageSide));
    EXPECT_NE(huge->getTexture(), page);
    EXPECT_TRUE(huge->getTextureRect().origin.equals(GxPointZero));

    label->release();
    frame();
    EXPECT_EQ(GxLabelPages::pageCount(), pagesBefore) << "the labels gone, their page is let go";
}

}  // namespace
}  // namespace gx::test
