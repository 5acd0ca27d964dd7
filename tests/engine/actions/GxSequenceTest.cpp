/*
 * Chains actions so that one ends before the next starts, and checks the order of starts, updates
 * and stops through the recorder's log. A sequence of two maps its own progress from 0 to 1 onto
 * its parts, split in proportion to their durations; longer lists are built from their non-null
 * entries. The tests cover exact and overshot splits, backward play, instants, reverses and
 * copies. The last one steps a broad mix of actions and counts memory allocations.
 */
#include "engine/actions/GxSequence.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

#include "engine/actions/ExtraAction.h"
#include "engine/actions/GxBezierBy.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/actions/GxMoveTo.h"
#include "engine/actions/GxNewOrbitCamera.h"
#include "engine/actions/GxOrbitCamera.h"
#include "engine/actions/GxRepeat.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxReverseTime.h"
#include "engine/actions/GxRotateBy.h"
#include "engine/actions/GxRotateTo.h"
#include "engine/actions/GxScaleBy.h"
#include "engine/actions/GxSpawn.h"
#include "engine/actions/GxTargetedAction.h"
#include "engine/actions/GxTintTo.h"
#include "tests/support/GxActionTest.h"
#include "tests/support/GxAllocationCounter.h"

namespace gx::test {
namespace {

using Log = GxActionLog;

class GxSequenceTest : public GxActionTest {};

TEST_F(GxSequenceTest, TwoActionsPlayOneAfterTheOtherToTheExactSplit) {
    GxNode* n = node();
    GxSequence* sequence = run(GxSequence::createWithTwoActions(recorder("a"), recorder("b")), n);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 2.0f);
    // Nine steps show 0 to 2.0. The fifth lands on the split at 1.0 and does both halves of the
    // change in one frame: a:1 and a.stop, then b.start and b:0.
    step(0.25f, 9);
    EXPECT_EQ(take(), (Log{"a.start", "a:0", "a:0.25", "a:0.5", "a:0.75", "a:1", "a.stop", "b.start", "b:0",
                           "b:0.25", "b:0.5", "b:0.75", "b:1", "b.stop"}));
    EXPECT_FALSE(running(n));
}

TEST_F(GxSequenceTest, AStepOverTheSplitFinishesTheFirstActionBeforeTheSecondStarts) {
    GxNode* n = node();
    run(GxSequence::createWithTwoActions(recorder("a"), recorder("b")), n);
    step(0.0f);
    step(1.5f);
    EXPECT_EQ(take(), (Log{"a.start", "a:0", "a:1", "a.stop", "b.start", "b:0.5"}));

    // Entered past the split without any update before: the first action still runs, whole.
    GxSequence* direct = GxSequence::createWithTwoActions(recorder("c"), recorder("d"));
    direct->startWithTarget(n);
    // Driven by hand without the manager, so no d.stop follows. The split is at 0.5, which puts d
    // at (0.75 - 0.5) / 0.5 = 0.5.
    direct->update(0.75f);
    EXPECT_EQ(take(), (Log{"c.start", "c:1", "c.stop", "d.start", "d:0.5"}));
}

TEST_F(GxSequenceTest, PlayedBackwardsEachActionRunsBackToItsStart) {
    GxNode* n = node();
    run(GxReverseTime::create(GxSequence::createWithTwoActions(recorder("a"), recorder("b"))), n);
    // The sequence is shown at 1, 0.75, 0.5, 0.25 and 0. Jumping to 1 first runs a whole, then b.
    // At 0.5, the split itself, b is still the current part and shows 0; at 0.25 it shows 0 once
    // more and stops before a starts again at 0.5.
    step(0.5f, 5);
    EXPECT_EQ(take(), (Log{"a.start", "a:1", "a.stop", "b.start", "b:1", "b:0.5", "b:0", "b:0", "b.stop",
                           "a.start", "a:0.5", "a:0", "a.stop"}));
}

TEST_F(GxSequenceTest, InstantActionsRunOnceAtTheirPlace) {
    struct Case {
        const char* name;
        // A factory and not a finished action, so that each case builds its actions in its own
        // turn of the loop.
        std::function<GxSequence*()> make;
        // What the first step logs, which shows time zero whatever its length.
        Log firstFrame;
        // What the four steps after it log together; an instant listed in the first frame must not
        // turn up here again.
        Log rest;
    };
    const Case cases[] = {
        {"an instant first starts the second at once",
         [this] { return GxSequence::createWithTwoActions(call("call"), recorder("b")); },
         {"call", "b.start", "b:0"},
         {"b:0.5", "b:1", "b.stop"}},
        {"an instant last runs when the first ends",
         [this] { return GxSequence::createWithTwoActions(recorder("a"), call("call")); },
         {"a.start", "a:0"},
         {"a:0.5", "a:1", "a.stop", "call"}},
        {"two instants run in order in the first frame",
         [this] { return GxSequence::createWithTwoActions(call("one"), call("two")); },
         {"one", "two"},
         {}},
        {"a lone instant is paired with nothing", [this] { return makeSequence(call("one")); }, {"one"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GxNode* n = node();
        run(c.make(), n);
        step(0.5f);
        EXPECT_EQ(take(), c.firstFrame);
        step(0.5f, 4);
        EXPECT_EQ(take(), c.rest);
        EXPECT_FALSE(running(n));
    }
}

TEST_F(GxSequenceTest, ALoneInstantIsDoneInTheSecondFrame) {
    GxNode* n = node();
    run(makeSequence(call("one")), n);
    step(0.1f);
    // The call was already made in the first frame, but that frame counts as time zero, so the
    // sequence needs one more to be done.
    EXPECT_TRUE(running(n));
    step(0.1f);
    EXPECT_FALSE(running(n));
    EXPECT_EQ(take(), Log{"one"});
}

TEST_F(GxSequenceTest, ArraysAndArgumentListsChainTheirActionsLeftNested) {
    EXPECT_EQ(GxSequence::create(GxArray::create()), nullptr);
    EXPECT_EQ(GxSequence::create(nullptr), nullptr);
    EXPECT_EQ(makeSequence(), nullptr);
    // The cast gives the argument list a typed pointer, as a bare nullptr names no action type.
    EXPECT_EQ(makeSequence(static_cast<GxFiniteTimeAction*>(nullptr), nullptr), nullptr);
    EXPECT_EQ(GxSequence::createWithTwoActions(recorder("a"), nullptr), nullptr);

    GxSequence* lone = makeSequence(recorder("a", 1.5f), nullptr);
    ASSERT_NE(lone, nullptr);
    EXPECT_FLOAT_EQ(lone->getDuration(), 1.5f);

    GxNode* n = node();
    // A null between actions is skipped and does not end the list, so b and c still play and the
    // durations add up to 3.
    GxSequence* chain = run(makeSequence(recorder("a"), nullptr, recorder("b"), recorder("c")), n);
    ASSERT_NE(chain, nullptr);
    EXPECT_FLOAT_EQ(chain->getDuration(), 3.0f);
    step(0.0f);
    step(1.0f, 3);
    EXPECT_EQ(take(), (Log{"a.start", "a:0", "a:1", "a.stop", "b.start", "b:0", "b:1", "b.stop", "c.start",
                           "c:0", "c:1", "c.stop"}));
}

TEST_F(GxSequenceTest, TheReversePlaysTheReversesInTurnAndACopyPlaysCopies) {
    GxNode* n = node();
    GxSequence* sequence = GxSequence::createWithTwoActions(recorder("a"), recorder("b"));
    run(sequence->reverse(), n);
    step(0.0f);
    step(1.0f, 2);
    // The order is swapped as well as the parts: b's reverse plays first, then a's.
    EXPECT_EQ(take(), (Log{"b~.start", "b~:0", "b~:1", "b~.stop", "a~.start", "a~:0", "a~:1", "a~.stop"}));

    auto* copy = static_cast<GxSequence*>(sequence->copy());
    run(copy, n);
    // copy() hands the caller a reference of its own, given up here once run() has taken the copy
    // over.
    copy->release();
    step(0.0f);
    step(2.0f);
    // One step of 2.0 crosses the split and reaches the end, so b' goes straight to 1 without
    // showing 0.
    EXPECT_EQ(take(), (Log{"a'.start", "a':0", "a':1", "a'.stop", "b'.start", "b':1", "b'.stop"}));

    EXPECT_EQ(GxSequence::createWithTwoActions(recorder("a"), GxRotateTo::create(1.0f, 90.0f))->reverse(),
              nullptr)
        << "a part without a reverse";
}

TEST_F(GxSequenceTest, ExtraActionIsAnEmptyMomentThatReversesAndCopiesToItself) {
    ExtraAction* extra = ExtraAction::create();
    EXPECT_FLOAT_EQ(extra->getDuration(), 0.0f);
    EXPECT_TRUE(extra->isDone());
    EXPECT_NE(dynamic_cast<ExtraAction*>(extra->reverse()), nullptr);
    extra->setTag(3);
    GxObject* copy = extra->copy();
    ASSERT_NE(dynamic_cast<ExtraAction*>(copy), nullptr);
    EXPECT_EQ(static_cast<ExtraAction*>(copy)->getTag(), 3);
    copy->release();
}

TEST_F(GxSequenceTest, SteppingChainsOfActionsAllocatesNothing) {
    if (!GxAllocationCounter::isAvailable()) {
        GTEST_SKIP() << "allocations are counted through the sanitizer runtime";
    }
    // The fade and the tint below need a node with opacity and colour.
    auto* n = node<GxNodeRGBA>();
    GxNode* other = node();
    const gxBezierConfig arch{GxPoint(10, 0), GxPoint(0, 10), GxPoint(10, 10)};
    run(GxRepeatForever::create(makeSequence(
            makeSpawn(GxMoveBy::create(0.3f, GxPoint(1, 1)), GxFadeTo::create(0.5f, 10)),
            GxRotateBy::create(0.2f, 30.0f), GxTintTo::create(0.2f, 1, 2, 3), GxBezierBy::create(0.3f, arch),
            GxScaleBy::create(0.2f, 1.1f), GxDelayTime::create(0.1f), call("call"))),
        n);
    // Half a second a hundred times makes 50 s, and the targeted turn below lasts 5 s, so both
    // outlive the four seconds that are counted.
    m_manager->addAction(GxRepeat::create(makeSequence(GxMoveTo::create(0.2f, GxPoint(5, 5)),
                                                       GxScaleTo::create(0.2f, 2.0f), GxFadeIn::create(0.1f)),
                                          100),
                         n, false);
    m_manager->addAction(
        GxTargetedAction::create(other, GxReverseTime::create(GxRotateTo::create(5.0f, 90.0f))), n, false);
    m_manager->addAction(GxRepeatForever::create(GxNewOrbitCamera::create(0.3f, 0.0f, 90.0f, 0.0f, 0.0f)), n,
                         false);
    m_manager->addAction(
        GxRepeatForever::create(GxOrbitCamera::create(0.7f, 1.0f, 0.0f, 0.0f, 90.0f, 0.0f, 0.0f)), other,
        false);
    // Lets the actions start before counting begins, so that only steady stepping is measured.
    step(0.1f);
    m_log.reserve(64);  // the call's log line is the test's own allocation
    std::size_t allocations = 0;
    {
        // The inner scope ends the counting before the checks below, which may allocate for
        // themselves.
        GxAllocationCounter counter;
        step(0.1f, 40);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    // One round lasts 0.5 + 0.2 + 0.2 + 0.3 + 0.2 + 0.1 = 1.5 s, since the spawn takes its longer
    // part. In 4 s the call at its end is reached twice, which shows that restarts were counted
    // too.
    EXPECT_GE(take().size(), 2u) << "the chain went round";
}

}  // namespace
}  // namespace gx::test
