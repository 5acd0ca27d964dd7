/*
 * Renders skeletons in a running scene and checks the result by reading single pixels, counting
 * draw calls or comparing bounding boxes. The fixture gives its host plain-coloured texture pages
 * and reads the skeleton data on first use, so a test can still change a page before it creates a
 * node. renderer() puts a node into the scene, hide() empties slots to isolate a case, and the
 * checks of pixels run in a callback while a frame is drawn. Further tests cover the clock, which
 * needs a node that is in the scene and a time scale above zero.
 */
#include "extensions/spine/SkeletonRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gl/GxShaderCache.h"
#include "engine/textures/GxTexture2D.h"
#include "extensions/spine/SkeletonAnimation.h"
#include "extensions/spine/spAtlas.h"
#include "extensions/spine/spMeshAttachmentBase.h"
#include "extensions/spine/spRegionAttachment.h"
#include "extensions/spine/spSkeleton.h"
#include "extensions/spine/spSkeletonData.h"
#include "tests/extensions/spine/spTestHost.h"
#include "tests/support/GxSameRect.h"
#include "tests/support/GxSpriteFixture.h"

namespace spine::test {
namespace {

using gx::gxColor4B;
using gx::test::kBlack;
using gx::test::kBlue;
using gx::test::kGreen;
using gx::test::kRed;
using gx::test::kYellow;
using gx::test::sameRect;

constexpr gxColor4B kWhite{255, 255, 255, 255};
constexpr gxColor4B kCyan{0, 255, 255, 255};
constexpr gxColor4B kMagenta{255, 0, 255, 255};
// White at alpha 127, premultiplied to (127, 127, 127, 127) and drawn over opaque black: the
// colour stays 127 and the alpha comes to 127 + 128 = 255.
constexpr gxColor4B kGrey{127, 127, 127, 255};

// A point inside each picture of render.json (node at the origin, one point a pixel).
struct Probe {
    int x;
    int y;
    gxColor4B colour;
    const char* what;
};
// Holds for a node with nothing hidden and its default colour, opacity and blending. At (16, 8)
// two slots overlap: (255, 0, 0) + (0, 255, 0) gives yellow.
const std::vector<Probe> kSetupPicture = {
    {8, 8, kRed, "red"},
    {16, 8, kYellow, "green added onto red"},
    {24, 8, kGreen, "green"},
    {44, 8, kBlue, "blue"},
    {44, 36, kCyan, "white mesh tinted cyan"},
    {12, 36, kGrey, "white at half alpha, premultiplied"},
    {56, 56, kMagenta, "magenta, on the second page"},
    {30, 30, kBlack, "nothing"},
};

// render.json over render.atlas: its first page has four 8 x 8 quadrants (red, green / blue, white),
// its second is magenta.
class SkeletonRendererTest : public gx::test::GxSpriteFixture {
protected:
    // Only the page texels are set here; the atlas and the skeleton wait for data().
    void SetUp() override {
        GxSpriteFixture::SetUp();
        std::vector<gxColor4B> quadrants(16 * 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Row by row from y = 0, so the first eight rows hold red and green and the last
                // eight blue and white.
                quadrants[y * 16 + x] = y < 8 ? (x < 8 ? kRed : kGreen) : (x < 8 ? kBlue : kWhite);
            }
        }
        m_host.setPageTexels("render.png", 16, 16, quadrants);
        m_host.setPageTexels("other.png", 4, 4, std::vector<gxColor4B>(16, kMagenta));
    }

    void TearDown() override {
        GxSpriteFixture::TearDown();
        m_data.reset();
        m_atlas.reset();
    }

    // Reads once, at the first call, and hands the same data to every later node. What a test
    // changes on the host must therefore come before its first renderer() or data() call, as
    // setPageSize does in the test of the page without texture.
    const spSkeletonData& data() {
        if (!m_data) {
            m_host.read("render.atlas", "render.json", &m_atlas, &m_data);
        }
        return *m_data;
    }

    // A renderer of render.json in the running scene.
    SkeletonRenderer* renderer() {
        SkeletonRenderer* node = SkeletonRenderer::createWithData(data());
        scene()->addChild(node);
        return node;
    }

    void expectPicture(const std::vector<Probe>& probes) {
        for (const Probe& probe : probes) {
            EXPECT_TRUE(pixelNear(probe.x, probe.y, probe.colour)) << probe.what;
        }
    }

    // Empties the slot of this node's own skeleton and leaves the shared data as it was, so the
    // next node shows the slot again. The slot must exist, since the result of findSlot is used
    // unchecked.
    static void hide(SkeletonRenderer* node, const char* slot) {
        node->getSkeleton()->findSlot(slot)->setAttachment(nullptr);
    }

    spTestHost m_host;
    std::unique_ptr<spAtlas> m_atlas;
    std::unique_ptr<spSkeletonData> m_data;
};

TEST_F(SkeletonRendererTest, DrawsEverySlotInDrawOrderWithItsTintAndBlending) {
    renderer();
    drawFrame([&] { expectPicture(kSetupPicture); });
}

TEST_F(SkeletonRendererTest, TheBatchDrawsOnlyWhenTheBlendingOrTheTextureChanges) {
    struct Case {
        std::vector<const char*> hidden;
        unsigned int draws;
        const char* why;
    };
    // With all slots shown, the page and the blending split them into three runs; hiding the
    // additive slot removes one, and hiding the magenta slot, alone on the second page, removes
    // another.
    const std::vector<Case> cases = {
        {{},
         3u,
         "red, blue, cyan, half (none overlaps the glow) | additive green | magenta of the other page"},
        {{"green"}, 2u, "red, blue, cyan, half | magenta"},
        {{"green", "magenta"}, 1u, "one run of one texture and one blending"},
        {{"red", "blue", "cyan", "half", "magenta"}, 1u, "the additive slot alone"},
        {{"red", "green", "blue", "cyan", "half", "magenta"}, 0u, "nothing to draw"},
    };
    for (const Case& drawCase : cases) {
        SCOPED_TRACE(drawCase.why);
        SkeletonRenderer* node = renderer();
        for (const char* slot : drawCase.hidden) {
            hide(node, slot);
        }
        EXPECT_EQ(drawCallsOfFrame(), drawCase.draws);
        // Without this the next case would also count the draws of this node.
        node->removeFromParent();
    }
}

// A run goes on from one skeleton into the next while texture and blending stay the same, and takes in
// what overlaps none of the runs after it.
TEST_F(SkeletonRendererTest, SkeletonsOneAfterAnotherShareTheirRuns) {
    std::vector<SkeletonRenderer*> nodes;
    for (int i = 0; i < 3; ++i) {
        SkeletonRenderer* node = renderer();
        nodes.push_back(node);
        hide(node, "green");
        // The nodes lie at 0, 1 and 2 points, almost on top of each other. Drawn strictly in order
        // they would switch pages within each node and between nodes, which makes 6 runs instead
        // of 2.
        node->setPositionX(static_cast<float>(i));
    }
    EXPECT_EQ(drawCallsOfFrame(), 2u)
        << "each ends on the second page, and the next one's slots on the first "
           "overlap no magenta: one run a page";
    for (SkeletonRenderer* node : nodes) {
        hide(node, "magenta");
    }
    EXPECT_EQ(drawCallsOfFrame(), 1u) << "one texture, one blending from first to last";
}

TEST_F(SkeletonRendererTest, ColoursArePremultipliedUnlessTheNodeSaysOtherwise) {
    SkeletonRenderer* node = renderer();
    EXPECT_TRUE(node->isOpacityModifyRGB());
    drawFrame([&] { EXPECT_TRUE(pixelNear(12, 36, kGrey)) << "(127, 127, 127, 127) over black"; });
    // The colour is no longer multiplied by its alpha, so 255 is added to the black background
    // instead of 127.
    node->setOpacityModifyRGB(false);
    drawFrame([&] { EXPECT_TRUE(pixelNear(12, 36, kWhite)) << "(255, 255, 255, 127) added in full"; });
}

TEST_F(SkeletonRendererTest, TheNodesOpacityAndColourTintEverySlot) {
    SkeletonRenderer* node = renderer();
    // Red becomes 255 x 128 / 255 = 128. The half-transparent slot has its alpha multiplied as
    // well, 127 x 128 / 255 = 63, and premultiplying carries that into its colour.
    node->setOpacity(128);
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(8, 8, gxColor4B{128, 0, 0, 255}));
        EXPECT_TRUE(pixelNear(12, 36, gxColor4B{63, 63, 63, 255})) << "half of half";
    });
    node->setOpacity(255);
    // Channels multiply: cyan (0, 255, 255) times (255, 128, 0) leaves (0, 128, 0), while red
    // keeps its 255.
    node->setColor(gx::gxColor3B{255, 128, 0});
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(44, 36, gxColor4B{0, 128, 0, 255})) << "cyan times orange";
        EXPECT_TRUE(pixelNear(8, 8, kRed));
    });
}

TEST_F(SkeletonRendererTest, TheColourShiftSwitchesTheProgramAndRecolours) {
    SkeletonRenderer* node = renderer();
    gx::GxShaderCache* shaders = gx::GxShaderCache::sharedShaderCache();
    EXPECT_EQ(node->getShaderProgram(), shaders->programForKey(gx::kGxShaderPositionTextureColor));
    node->setHueShift(120);
    drawFrame([&] { EXPECT_TRUE(pixelNear(8, 8, kRed)) << "the shift waits for the switch"; });

    node->setColorShiftEnabled(true);
    EXPECT_EQ(node->getShaderProgram(), shaders->programForKey(gx::kGxShaderPositionTextureColorShift));
    drawFrame([&] {
        // Hues in degrees: red at 0 + 120 is green, and blue at 240 + 120 = 360 is red again.
        EXPECT_TRUE(pixelNear(8, 8, kGreen, 3)) << "red turned a third of the way round";
        EXPECT_TRUE(pixelNear(44, 8, kRed, 3)) << "blue too";
    });
    node->setSaturationShift(-99.9f);  // -100 % is a whole turn: no shift
    // Without saturation a colour falls to the middle of its largest and smallest channel: for
    // blue (255 + 0) / 2, about 128. The hue shift is still set but cannot show on grey.
    drawFrame([&] { EXPECT_TRUE(pixelNear(44, 8, gxColor4B{128, 128, 128, 255}, 3)) << "grey"; });

    // Hue and saturation are not set back first: the switch alone has to restore the plain program
    // and the picture.
    node->setColorShiftEnabled(false);
    EXPECT_EQ(node->getShaderProgram(), shaders->programForKey(gx::kGxShaderPositionTextureColor));
    drawFrame([&] { expectPicture(kSetupPicture); });
}

TEST_F(SkeletonRendererTest, ABlendFunctionOfItsOwnKeepsAdditiveSlotsAdding) {
    SkeletonRenderer* node = renderer();
    // One and zero make a normal slot overwrite what lies beneath it, alpha included, which is why
    // the half-transparent slot leaves an alpha of 127 instead of 255.
    node->setBlendFunc(gx::gxBlendFunc{GL_ONE, GL_ZERO});
    EXPECT_EQ(node->getBlendFunc().dst, static_cast<unsigned int>(GL_ZERO));
    // With red gone, the point at (16, 8) has only the background under the additive green.
    hide(node, "red");
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(16, 8, kGreen)) << "green adds onto black";
        EXPECT_TRUE(pixelNear(12, 36, gxColor4B{127, 127, 127, 127})) << "half replaces what was there";
    });
}

TEST_F(SkeletonRendererTest, SlotsOnAPageWithoutTextureAreLeftOut) {
    // Has to come before renderer(), which reads the atlas.
    m_host.setPageSize("other.png", 0, 0);
    SkeletonRenderer* node = renderer();
    // static_cast checks nothing: "magenta" must hold a region attachment and "cyan" below a mesh.
    const auto* magenta =
        static_cast<const spRegionAttachment*>(node->getSkeleton()->findSlot("magenta")->getAttachment());
    EXPECT_EQ(node->getTexture(*magenta), nullptr);
    const auto* cyan =
        static_cast<const spMeshAttachmentBase*>(node->getSkeleton()->findSlot("cyan")->getAttachment());
    EXPECT_EQ(node->getTexture(*cyan), m_atlas->getPages()[0].rendererObject);
    EXPECT_EQ(drawCallsOfFrame([&] { EXPECT_TRUE(pixelNear(56, 56, kBlack)); }), 2u)
        << "the first page's slots | additive green";
}

TEST_F(SkeletonRendererTest, TheBoundingBoxSpansWhatIsDrawnScaledAtThePosition) {
    SkeletonRenderer* node = renderer();
    EXPECT_TRUE(sameRect(node->boundingBox(), gx::GxRect(4, 4, 56, 56)))
        << "the bounding-box slot is not drawn";
    node->setPosition(10, 5);
    node->setScale(2);
    // The box is scaled first and then moved: 4 x 2 + 10 = 18, 4 x 2 + 5 = 13, and 56 x 2 = 112
    // for each side.
    EXPECT_TRUE(sameRect(node->boundingBox(), gx::GxRect(18, 13, 112, 112)));

    spSkeleton& skeleton = *node->getSkeleton();
    skeleton.findBone("root")->x = -100;
    // The box follows the bones' world transforms, so moving the root shows only after this call.
    skeleton.updateWorldTransform();
    const gx::GxRect left = node->boundingBox();
    // The right edge was at 60 and is now at -40, which gives 10 + 2 x -40 = -70. A search for the
    // largest x that began at 0 would stop at 10 instead.
    EXPECT_FLOAT_EQ(left.origin.x + left.size.width, 10 + 2 * (60 - 100.0f))
        << "the right edge is the largest x, left of the origin";

    for (spSlot& slot : skeleton.getSlots()) {
        slot.setAttachment(nullptr);
    }
    EXPECT_TRUE(sameRect(node->boundingBox(), gx::GxRect(10, 5, 0, 0))) << "nothing shown";
}

TEST_F(SkeletonRendererTest, TimeScaleZeroStopsTheClockWhileTheNodeKeepsDrawing) {
    SkeletonAnimation* node = SkeletonAnimation::createWithData(data());
    scene()->addChild(node);
    node->setAnimation(0, "slide", true);
    node->setTimeScale(0);
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_FLOAT_EQ(node->getSkeleton()->time, 0);
    drawFrame([&] { EXPECT_TRUE(pixelNear(48, 8, kBlue)) << "where the setup pose has it"; });

    node->setTimeScale(1);
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    // 30 frames are 0.5 s; the limit leaves a margin of three frames.
    EXPECT_GT(node->getSkeleton()->time, 0.45f);
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(48, 8, kBlack)) << "slid left";
        EXPECT_TRUE(pixelNear(34, 8, kBlue));
    });
}

TEST_F(SkeletonRendererTest, TheClockRunsOnlyWhileTheNodeRuns) {
    SkeletonRenderer* node = SkeletonRenderer::createWithData(data());
    // Keeps the node alive for the test, both before it joins the scene and after it has left it.
    node->retain();
    frame();
    EXPECT_FLOAT_EQ(node->getSkeleton()->time, 0) << "not in the scene";
    scene()->addChild(node);
    frame();
    frame();
    const float running = node->getSkeleton()->time;
    EXPECT_GT(running, 0);
    // Removed without cleanup, so leaving the scene must by itself stop the clock and give up the
    // scene's reference. The one that remains is the test's own.
    node->removeFromParentAndCleanup(false);
    frame();
    EXPECT_FLOAT_EQ(node->getSkeleton()->time, running);
    EXPECT_EQ(node->retainCount(), 1u) << "nothing else holds a node that left the scene";
    node->release();
}

TEST_F(SkeletonRendererTest, DebugDrawingOutlinesBonesOverTheSkeleton) {
    SkeletonRenderer* node = renderer();
    node->setDebugBones(true);
    node->setDebugSlots(true);
    // The skeleton alone takes 3 draws, as the batch test shows, so more than 4 means that the
    // debug shapes add at least 2. The point at (40, 52) lies on the bone's line, and (8, 8) shows
    // that the slots are still drawn.
    EXPECT_GT(drawCallsOfFrame([&] {
                  EXPECT_TRUE(pixelNear(40, 52, kRed)) << "the pointer bone, 20 long";
                  EXPECT_TRUE(pixelNear(8, 8, kRed));
              }),
              4u);
}

}  // namespace
}  // namespace spine::test
