/*
 * Checks how opacity and colour pass from a parent to its children, and how a composite node fades
 * what is below it. A node keeps the value it was set to apart from the one it displays, and the
 * displayed one is the set value scaled by the parent's where cascading applies. Values travel two
 * ways: a node looks up at its parent when its own value is set, and pushes down to its children
 * when it cascades. The tests set parent and child in different orders to reach both ways.
 */
#include "engine/nodes/GxNodeRGBA.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/base/GxObject.h"
#include "engine/nodes/GxRGBAProtocol.h"
#include "tests/support/GxPooledTest.h"

namespace gx::test {
namespace {

bool sameColor(const gxColor3B& a, const gxColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// One row of the table: which sides cascade, the opacity set on each, and the opacity the child
// should then display. The name becomes the suffix of the test's name.
struct CascadeCase {
    const char* name;
    bool parentCascades;
    bool childCascades;
    std::uint8_t parentOpacity;
    std::uint8_t childOpacity;
    std::uint8_t displayed;
};

class GxNodeRGBACascadeTest : public GxPooledTest, public ::testing::WithParamInterface<CascadeCase> {};

// The child is given its opacity last, so it looks up at its parent; the parent's later setOpacity
// pushes down.
TEST_P(GxNodeRGBACascadeTest, OpacityCascadesWhenBothSidesCascade) {
    const CascadeCase& c = GetParam();
    GxNodeRGBA* parent = GxNodeRGBA::create();
    GxNodeRGBA* child = GxNodeRGBA::create();
    parent->addChild(child);
    parent->setCascadeOpacityEnabled(c.parentCascades);
    child->setCascadeOpacityEnabled(c.childCascades);
    parent->setOpacity(c.parentOpacity);
    child->setOpacity(c.childOpacity);
    EXPECT_EQ(child->getDisplayedOpacity(), c.displayed);
    // Cascading changes the displayed opacity only; the value that was set must survive.
    EXPECT_EQ(child->getOpacity(), c.childOpacity);
}

// With both sides on, 128 x 128 / 255 = 64.3 is cut to 64, and an opaque parent leaves 77 as it
// is. With neither on, the parent's 10 would pull the child from 200 down to 7 if it leaked
// through.
INSTANTIATE_TEST_SUITE_P(Cases, GxNodeRGBACascadeTest,
                         ::testing::Values(CascadeCase{"Both", true, true, 128, 128, 64},
                                           CascadeCase{"OnlyTheChild", false, true, 128, 128, 128},
                                           CascadeCase{"OnlyTheParent", true, false, 128, 128, 128},
                                           CascadeCase{"Neither", false, false, 10, 200, 200},
                                           CascadeCase{"OpaqueParent", true, true, 255, 77, 77}),
                         [](const auto& info) { return std::string(info.param.name); });

class GxNodeRGBATest : public GxPooledTest {};

TEST_F(GxNodeRGBATest, StartsWhiteAndOpaqueWithoutCascading) {
    GxNodeRGBA* node = GxNodeRGBA::create();
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getDisplayedOpacity(), 255);
    EXPECT_TRUE(sameColor(node->getColor(), gxColor3B{255, 255, 255}));
    EXPECT_FALSE(node->isCascadeColorEnabled());
    EXPECT_FALSE(node->isCascadeOpacityEnabled());
    // The base node accepts this call and ignores it, so the getter stays false.
    node->setOpacityModifyRGB(true);
    EXPECT_FALSE(node->isOpacityModifyRGB());
}

TEST_F(GxNodeRGBATest, ACascadingParentPushesIntoEveryColourChild) {
    GxNodeRGBA* parent = GxNodeRGBA::create();
    GxNodeRGBA* plain = GxNodeRGBA::create();
    GxNodeRGBA* grand = GxNodeRGBA::create();
    parent->addChild(plain);
    // A child without colour sits among the others to show that the push passes over it.
    parent->addChild(GxNode::create());
    plain->addChild(grand);
    plain->setOpacity(200);
    parent->setCascadeOpacityEnabled(true);
    // The push looks at the parent's switch alone: 200 x 0 / 255 = 0 reaches the child, which in
    // turn passes nothing to the grandchild.
    parent->setOpacity(0);
    EXPECT_EQ(plain->getDisplayedOpacity(), 0) << "pushed although the child does not cascade";
    EXPECT_EQ(grand->getDisplayedOpacity(), 255) << "a child that does not cascade pushes nothing on";
    // Setting its own value makes the child look up, and there its own switch counts. As it is
    // off, the parent's 0 is left out.
    plain->setOpacity(200);
    EXPECT_EQ(plain->getDisplayedOpacity(), 200) << "its own value again";
}

TEST_F(GxNodeRGBATest, ColourCascadesChannelByChannel) {
    GxNodeRGBA* parent = GxNodeRGBA::create();
    GxNodeRGBA* child = GxNodeRGBA::create();
    parent->addChild(child);
    parent->setCascadeColorEnabled(true);
    child->setCascadeColorEnabled(true);
    child->setColor(gxColor3B{200, 100, 255});
    // Set after the child, so this is the push: 200 x 128 / 255 gives 100, 100 x 255 / 255 stays
    // 100, and 255 x 0 gives 0.
    parent->setColor(gxColor3B{128, 255, 0});
    EXPECT_TRUE(sameColor(child->getDisplayedColor(), gxColor3B{100, 100, 0}));
    EXPECT_TRUE(sameColor(child->getColor(), gxColor3B{200, 100, 255}));
    // This time the child looks up: white scaled by the parent's colour is the parent's colour
    // itself.
    child->setColor(gxColor3B{255, 255, 255});
    EXPECT_TRUE(sameColor(child->getDisplayedColor(), gxColor3B{128, 255, 0}));
}

// A composite that fades as one: its opacity goes to the topmost colour nodes below it, through plain nodes,
// and reads back from one child; its own colour and cascading stay fixed.
class GxFadingComposite : public GxNode, public GxCompositeRGBAProtocol {
public:
    static GxFadingComposite* create() {
        auto* node = new GxFadingComposite();
        return gxAutoreleaseIfInit(node, node->init());
    }
    // The opacity is read from the child at index 1, the second one, and is 255 when that child is
    // absent or has no colour. The cast is needed because the helper takes a node that is not
    // const.
    std::uint8_t getOpacity() const override {
        return gxOpacityOfChild(const_cast<GxFadingComposite*>(this), 1);
    }
    // Nothing is stored in the composite itself, which is why reading it back depends on the
    // children.
    void setOpacity(std::uint8_t opacity) override { gxSetOpacityBelow(this, opacity); }
};

TEST_F(GxNodeRGBATest, ACompositeFadesItsTopmostColourNodes) {
    GxFadingComposite* composite = GxFadingComposite::create();
    EXPECT_EQ(composite->getOpacity(), 255) << "no children";
    GxNode* plain = GxNode::create();
    GxNodeRGBA* first = GxNodeRGBA::create();
    GxNodeRGBA* underPlain = GxNodeRGBA::create();
    GxNodeRGBA* underColour = GxNodeRGBA::create();
    composite->addChild(first);
    composite->addChild(plain);
    plain->addChild(underPlain);
    first->addChild(underColour);
    EXPECT_EQ(composite->getOpacity(), 255) << "the second child has no colour";
    // The walk goes down through nodes without colour and stops at the first colour node of each
    // branch.
    composite->setOpacity(40);
    EXPECT_EQ(first->getOpacity(), 40);
    EXPECT_EQ(underPlain->getOpacity(), 40) << "through the plain node";
    EXPECT_EQ(underColour->getOpacity(), 255) << "below a colour node it stops";
    // With the plain node gone, the colour node added next moves to index 1, and the getter can
    // report a real opacity.
    composite->removeChild(plain, true);
    composite->addChild(GxNodeRGBA::create());
    composite->setOpacity(90);
    EXPECT_EQ(composite->getOpacity(), 90) << "the second child's";

    // These three calls are accepted without effect: colour, displayed values and both switches
    // read the same as before.
    composite->setColor(gxColor3B{1, 2, 3});
    composite->setCascadeOpacityEnabled(false);
    composite->updateDisplayedOpacity(10);
    EXPECT_TRUE(sameColor(composite->getColor(), gxColor3B{255, 255, 255}));
    EXPECT_TRUE(sameColor(composite->getDisplayedColor(), gxColor3B{255, 255, 255}));
    EXPECT_EQ(composite->getDisplayedOpacity(), 255);
    EXPECT_TRUE(composite->isCascadeOpacityEnabled());
    EXPECT_TRUE(composite->isOpacityModifyRGB());
}

}  // namespace
}  // namespace gx::test
