/*
 * Lets one node carry an action that works on another. The manager tracks the action under the
 * node it was run on, while moves and callbacks reach the forced target. The tests check both
 * nodes, since an action that reached the wrong one could still end on time.
 */
#include "engine/actions/GxTargetedAction.h"

#include <gtest/gtest.h>

#include "engine/actions/GxCallFuncN.h"
#include "engine/actions/GxMoveBy.h"
#include "engine/actions/GxSequence.h"
#include "tests/support/GxActionTest.h"

namespace gx::test {
namespace {

using Log = GxActionLog;

// Records the nodes its callback receives.
class NodeCatcher : public GxObject {
public:
    // Callbacks are bound through gxSelector to a member of a GxObject, hence the base class.
    void caught(GxNode* node) { nodes.push_back(node); }
    // Plain pointers in the order of the calls, with no reference taken; they are only compared.
    std::vector<GxNode*> nodes;
};

class GxTargetedActionTest : public GxActionTest {};

TEST_F(GxTargetedActionTest, TheActionRunsOnTheForcedTargetInstead) {
    GxNode* runner = node();
    GxNode* moved = node();
    GxTargetedAction* targeted =
        run(GxTargetedAction::create(moved, GxMoveBy::create(1.0f, GxPoint(5, 5))), runner);
    EXPECT_EQ(targeted->getForcedTarget(), moved);
    EXPECT_FLOAT_EQ(targeted->getDuration(), 1.0f);
    step(0.0f);
    step(1.0f);
    EXPECT_TRUE(moved->getPosition().equals(GxPoint(5, 5)));
    // The node that carries the action must not move itself.
    EXPECT_TRUE(runner->getPosition().equals(GxPointZero));
    EXPECT_EQ(targeted->getTarget(), nullptr) << "stopped, it keeps no node";
    EXPECT_FALSE(running(runner));
}

TEST_F(GxTargetedActionTest, ANullForcedTargetRunsTheActionOnNothing) {
    GxNode* runner = node();
    run(GxTargetedAction::create(nullptr, GxMoveBy::create(1.0f, GxPoint(5, 5))), runner);
    step(0.0f);
    // The action still takes its full second and ends as usual, though nothing moves.
    step(1.0f);
    EXPECT_TRUE(runner->getPosition().equals(GxPointZero));
    EXPECT_FALSE(running(runner));
}

TEST_F(GxTargetedActionTest, ASequenceAimedAtACardCallsBackWithTheCardOnce) {
    GxNode* runner = node();
    GxNode* card = node();
    auto* catcher = new NodeCatcher();
    GxSequence* flip = makeSequence(GxMoveBy::create(0.1f, GxPoint(1, 0)),
                                    GxCallFuncN::create(catcher, gxSelector(&NodeCatcher::caught)),
                                    GxMoveBy::create(0.1f, GxPoint(1, 0)));
    run(GxTargetedAction::create(card, flip), runner);
    step(0.0f);
    // The sequence lasts 0.1 + 0 + 0.1 = 0.2 s. The third step goes past that, so rounding cannot
    // leave it unfinished, and a second call would show.
    step(0.1f, 3);
    EXPECT_EQ(catcher->nodes, std::vector<GxNode*>{card});
    EXPECT_FLOAT_EQ(card->getPositionX(), 2.0f);
    catcher->release();
}

TEST_F(GxTargetedActionTest, AnInstantAimedElsewhereRunsOnceAndCopiesKeepTheForcedTarget) {
    GxNode* runner = node();
    GxNode* other = node();
    GxTargetedAction* targeted = GxTargetedAction::create(other, call("call"));
    run(targeted, runner);
    step(0.1f, 3);
    EXPECT_EQ(take(), Log{"call"});

    auto* copy = static_cast<GxTargetedAction*>(targeted->copy());
    // The copy aims at the same node and not at a copy of it.
    EXPECT_EQ(copy->getForcedTarget(), other);
    copy->setForcedTarget(runner);
    EXPECT_EQ(copy->getForcedTarget(), runner);
    copy->release();
    EXPECT_EQ(targeted->reverse(), nullptr);
    // A missing action is refused, whereas a missing target is accepted, as the null target test
    // shows.
    EXPECT_EQ(GxTargetedAction::create(other, nullptr), nullptr);
}

}  // namespace
}  // namespace gx::test
