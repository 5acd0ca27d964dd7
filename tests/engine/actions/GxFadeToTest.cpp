/*
 * Runs fades and tints on colour-bearing nodes and compares opacity and colour at the start, part
 * of the way through and at the end. A table covers the fades, with one fresh node for each case,
 * while the tint is checked channel by channel. Further tests run the same actions on a plain node
 * and on no node, and look at what reversing and copying return.
 */
#include "engine/actions/GxFadeTo.h"

#include <gtest/gtest.h>

#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxFadeOut.h"
#include "engine/actions/GxTintTo.h"
#include "engine/nodes/GxNodeRGBA.h"
#include "tests/support/GxActionTest.h"

namespace gx::test {
namespace {

class GxFadeToTest : public GxActionTest {};

TEST_F(GxFadeToTest, OpacityRunsTruncatedFromItsStartToItsEnd) {
    struct Case {
        const char* name;
        GxActionInterval* action;
        int first;
        int quarter;
        int end;
    };
    // Fractions are cut off, not rounded: fading from 200 to 255 gives 200 + 55 x 0.25 = 213.75
    // after a quarter, shown as 213, and fading in gives 63.75, shown as 63.
    const Case cases[] = {
        {"fade in from anything", GxFadeIn::create(1.0f), 0, 63, 255},
        {"fade out from anything", GxFadeOut::create(1.0f), 255, 191, 0},
        {"fade to 100 from 200", GxFadeTo::create(1.0f, 100), 200, 175, 100},
        {"fade to 255 from 200", GxFadeTo::create(1.0f, 255), 200, 213, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* n = node<GxNodeRGBA>();
        // The plain fades start from this opacity, whereas fading in starts from 0 and fading out
        // from 255 whatever the node had.
        n->setOpacity(200);
        run(c.action, n);
        step(0.0f);
        EXPECT_EQ(n->getOpacity(), c.first) << "the first frame shows the start";
        step(0.25f);
        EXPECT_EQ(n->getOpacity(), c.quarter);
        step(0.75f);
        EXPECT_EQ(n->getOpacity(), c.end);
        EXPECT_FALSE(running(n));
    }
}

TEST_F(GxFadeToTest, TintRunsEachChannelFromTheColourAtStart) {
    auto* n = node<GxNodeRGBA>();
    n->setColor(gxColor3B{255, 0, 100});
    run(GxTintTo::create(1.0f, 0, 255, 100), n);
    step(0.0f);
    step(0.5f);
    // Red falls and green rises through 127.5, and both are cut to 127. Blue starts at its target
    // of 100 and must not drift.
    EXPECT_EQ(n->getColor().r, 127);
    EXPECT_EQ(n->getColor().g, 127);
    EXPECT_EQ(n->getColor().b, 100);
    step(0.5f);
    EXPECT_EQ(n->getColor().r, 0);
    EXPECT_EQ(n->getColor().g, 255);
}

TEST_F(GxFadeToTest, NodesWithoutColoursAndMissingNodesAreLeftAlone) {
    GxNode* plain = node();
    for (GxActionInterval* action : {static_cast<GxActionInterval*>(GxFadeIn::create(1.0f)),
                                     static_cast<GxActionInterval*>(GxFadeOut::create(1.0f)),
                                     static_cast<GxActionInterval*>(GxFadeTo::create(1.0f, 9)),
                                     static_cast<GxActionInterval*>(GxTintTo::create(1.0f, 1, 2, 3))}) {
        run(action, plain);
        // The manager lets go of the action when it finishes, but it is used again below, so the
        // test holds its own reference.
        action->retain();
        step(0.0f);
        step(1.0f);
        EXPECT_FALSE(running(plain));
        // Starting without a node must be harmless for the step that follows as well.
        action->startWithTarget(nullptr);
        action->step(0.0f);
        action->release();
    }
}

TEST_F(GxFadeToTest, FadesInAndOutReverseIntoEachOther) {
    GxActionInterval* in = GxFadeIn::create(0.5f);
    auto* out = dynamic_cast<GxFadeOut*>(in->reverse());
    ASSERT_NE(out, nullptr);
    EXPECT_FLOAT_EQ(out->getDuration(), 0.5f);
    EXPECT_NE(dynamic_cast<GxFadeIn*>(out->reverse()), nullptr);
    // An action that names just its end value has no reverse, so callers have to expect null.
    EXPECT_EQ(GxFadeTo::create(1.0f, 0)->reverse(), nullptr);
    EXPECT_EQ(GxTintTo::create(1.0f, 0, 0, 0)->reverse(), nullptr);
}

TEST_F(GxFadeToTest, CopiesFadeAndTintAlike) {
    expectCopyActsAlike(GxFadeIn::create(1.0f));
    expectCopyActsAlike(GxFadeOut::create(1.0f));
    expectCopyActsAlike(GxFadeTo::create(1.0f, 17));
    expectCopyActsAlike(GxTintTo::create(1.0f, 200, 100, 0));
}

}  // namespace
}  // namespace gx::test
