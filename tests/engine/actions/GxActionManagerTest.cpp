/*
 * Steps actions by hand and compares the trace they leave with the expected one. A recorder
 * appends its name and progress to the shared log at each step, as in "a:0.25", and "a.stop" when
 * it is stopped at its end, so the log shows both values and order. Taking the log empties it,
 * which limits each expectation to the updates since the last one. Many tests change the manager
 * from a callback inside update, to pin down how its walk over nodes and their actions copes with
 * that.
 */
#include "engine/actions/GxActionManager.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/GxActionInterval.h"
#include "engine/actions/GxShow.h"
#include "engine/nodes/GxNode.h"
#include "tests/support/GxActionRecorder.h"
#include "tests/support/GxAllocationCounter.h"
#include "tests/support/GxPooledTest.h"

namespace gx::test {
namespace {

using Log = GxActionLog;
using Recorder = GxActionRecorder;

class GxActionManagerTest : public GxPooledTest {
protected:
    void SetUp() override { m_manager = new GxActionManager(); }
    void TearDown() override {
        // Actions still filed keep their nodes alive, and recorders were given the address of
        // m_log, so they are taken off before the manager is released and the fixture's members
        // die.
        for (GxNode* node : m_nodes) {
            m_manager->removeAllActionsFromTarget(node);
        }
        m_nodes.clear();
        m_manager->release();
        GxPooledTest::TearDown();
    }

    // The node is not entered. Actions step anyway, because the tests pass false to addAction.
    GxNode* node() {
        GxNode* made = GxNode::create();
        made->setActionManager(m_manager);
        m_nodes.emplace_back(made);
        return made;
    }
    Recorder* recorder(const std::string& name, float duration = 1.0f) {
        return Recorder::create(&m_log, name, duration);
    }
    // Returns the entries so far and leaves an empty log behind.
    Log take() { return std::exchange(m_log, {}); }

    GxActionManager* m_manager = nullptr;
    std::vector<GxNode*> m_nodes;
    Log m_log;
};

TEST_F(GxActionManagerTest, ATwoSecondActionSteppedAtHalfSecondsRunsFromZeroToOne) {
    GxNode* n = node();
    int destroyed = 0;
    Recorder* action = recorder("a", 2.0f);
    action->destroyed = &destroyed;
    // Holds the action across the add, so that the release below leaves only the manager and the
    // pool as holders.
    action->retain();
    m_manager->addAction(action, n, false);
    EXPECT_EQ(action->getTarget(), n);
    action->release();
    // The first update counts no time, so five updates of 0.5 give elapsed times of 0, 0.5, 1, 1.5
    // and 2 seconds, which over a duration of 2 are the fractions logged below.
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(destroyed, 0);
        m_manager->update(0.5f);
    }
    EXPECT_EQ(take(), (Log{"a:0", "a:0.25", "a:0.5", "a:0.75", "a:1", "a.stop"}));
    // The pool still has the reference left by create, so the destruction shows only after a
    // drain. It would not show at all if the manager had kept a reference.
    drain();
    EXPECT_EQ(destroyed, 1) << "let go in the frame of its last step";
    m_manager->update(0.5f);
    EXPECT_EQ(take(), Log{});
}

TEST_F(GxActionManagerTest, TheFirstStepShowsTheStartWhateverTheFrameTime) {
    GxNode* n = node();
    m_manager->addAction(recorder("a", 2.0f), n, false);
    m_manager->update(5.0f);
    // 5 seconds over a duration of 2 would be 2.5, but progress is capped at 1 and the action
    // ends.
    m_manager->update(5.0f);
    EXPECT_EQ(take(), (Log{"a:0", "a:1", "a.stop"}));
}

TEST_F(GxActionManagerTest, AZeroDurationBecomesTheSmallestOne) {
    GxNode* n = node();
    Recorder* action = recorder("a", 0.0f);
    // With a duration above zero, progress can stay elapsed time over duration: 0 in the first
    // update, then FLT_EPSILON / FLT_EPSILON = 1.
    EXPECT_FLOAT_EQ(action->getDuration(), FLT_EPSILON);
    m_manager->addAction(action, n, false);
    m_manager->update(FLT_EPSILON);
    m_manager->update(FLT_EPSILON);
    EXPECT_EQ(take(), (Log{"a:0", "a:1", "a.stop"}));
}

TEST_F(GxActionManagerTest, AnInstantActionRunsOnceInItsFirstFrame) {
    GxNode* n = node();
    n->setVisible(false);
    GxShow* show = GxShow::create();
    m_manager->addAction(show, n, false);
    EXPECT_FALSE(n->isVisible()) << "adding starts it but does not step it";
    m_manager->update(0.0f);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(show->getTarget(), nullptr) << "stopped";
    // Stopping clears the target but leaves the start target, so the latter still tells which node
    // the action ran on.
    EXPECT_EQ(show->getStartTarget(), n);
    EXPECT_EQ(m_manager->getActionByTag(static_cast<unsigned int>(-1), n), nullptr);
}

TEST_F(GxActionManagerTest, AnActionThatRemovesItselfFinishesItsStep) {
    GxNode* n = node();
    int destroyed = 0;
    Recorder* a = recorder("a");
    a->destroyed = &destroyed;
    a->onUpdate = [&] {
        // The walk stands at position 0 when a leaves, and b moves from position 1 to 0. Unless
        // the walk steps back too, b misses this frame.
        n->stopAction(a);
        EXPECT_EQ(destroyed, 0) << "alive until its step returns";
    };
    m_manager->addAction(a, n, false);
    m_manager->addAction(recorder("b"), n, false);
    m_manager->update(0.1f);
    // There is no "a.stop" here: taking an action off its node does not call its stop, unlike
    // reaching its end.
    EXPECT_EQ(take(), (Log{"a:0", "b:0"})) << "the next action keeps its turn";
    EXPECT_EQ(a->doneQuestions, 0) << "a removed action is not asked whether it is done";
    drain();
    EXPECT_EQ(destroyed, 1);
    m_manager->update(0.1f);
    EXPECT_EQ(take(), (Log{"b:0.1"}));
}

TEST_F(GxActionManagerTest, AFinishedActionThatClearsItsNodeWhenStoppedIsLetGo) {
    GxNode* n = node();
    int destroyed = 0;
    Recorder* a = recorder("a", 0.1f);
    a->destroyed = &destroyed;
    // Runs while the manager is ending a, so the list is already empty when the manager comes to
    // remove a itself. That must neither fail nor leave a reference behind.
    a->onStop = [&] { n->stopAllActions(); };
    m_manager->addAction(a, n, false);
    m_manager->addAction(recorder("b"), n, false);
    m_manager->update(0.0f);
    m_manager->update(0.1f);
    EXPECT_EQ(take(), (Log{"a:0", "b:0", "a:1", "a.stop"})) << "b went with the clearing";
    drain();
    EXPECT_EQ(destroyed, 1);
    m_manager->update(0.1f);
    EXPECT_EQ(take(), Log{});
}

TEST_F(GxActionManagerTest, AnActionThatClearsItsNodeAndRunsAnotherKeepsTheNode) {
    GxNode* n = node();
    Recorder* a = recorder("a");
    a->onUpdate = [&] {
        n->stopAllActions();
        // Clearing empties the list, so c takes position 0, which a held. The walk goes on at
        // position 1, finds the end, and c waits for the next update.
        n->runAction(recorder("c"));
    };
    m_manager->addAction(a, n, false);
    m_manager->addAction(recorder("b"), n, false);
    m_manager->update(0.1f);
    EXPECT_EQ(take(), (Log{"a:0"})) << "b is gone, and c sits before the loop's position";
    m_manager->update(0.1f);
    EXPECT_EQ(take(), (Log{"c:0"}));
}

TEST_F(GxActionManagerTest, AnActionAddedBehindTheCurrentOneStepsInTheSameFrame) {
    GxNode* n = node();
    GxNode* late = node();
    Recorder* a = recorder("a");
    // b lands at position 1 behind a, and the new node lands behind n. The walk reaches both
    // because it does not fix its end before it starts. Each begins with its own first step at 0.
    a->onUpdate = [&] {
        m_manager->addAction(recorder("b"), n, false);
        m_manager->addAction(recorder("newNode"), late, false);
    };
    m_manager->addAction(a, n, false);
    m_manager->update(0.1f);
    EXPECT_EQ(take(), (Log{"a:0", "b:0", "newNode:0"}));
}

TEST_F(GxActionManagerTest, RemovingAnotherNodesActionsKeepsTheWalkOnTheRightNode) {
    GxNode* first = node();
    GxNode* second = node();
    GxNode* third = node();
    Recorder* a = recorder("a");
    // The node removed is the one the walk would visit next, so a successor remembered from before
    // the step would be stale.
    a->onUpdate = [&] { m_manager->removeAllActionsFromTarget(second); };
    m_manager->addAction(a, first, false);
    m_manager->addAction(recorder("b"), second, false);
    m_manager->addAction(recorder("c"), third, false);
    m_manager->update(0.1f);
    EXPECT_EQ(take(), (Log{"a:0", "c:0"}));
}

TEST_F(GxActionManagerTest, ANodeDestroyedByItsLastActionsEndMayStopOtherNodes) {
    // The first node lives only through the manager; its destruction (when its one action ends) stops
    // the actions of the node the walk goes to next.
    auto* doomed = new GxNode();
    doomed->setActionManager(m_manager);
    GxNode* next = node();
    GxNode* last = node();
    bool destroyed = false;
    doomed->setDestroyCallback([&] {
        destroyed = true;
        m_manager->removeAllActionsFromTarget(next);
    });
    m_manager->addAction(GxShow::create(), doomed, false);
    // From here on the manager's reference is the one that keeps the node alive, so the end of its
    // show destroys it inside update.
    doomed->release();
    m_manager->addAction(recorder("next"), next, false);
    m_manager->addAction(recorder("last"), last, false);
    drain();
    m_manager->update(0.1f);
    EXPECT_TRUE(destroyed);
    // The node called next still takes its step in this frame although its actions are removed
    // during the same update. The removal shows in the following one, where only last steps.
    EXPECT_EQ(take(), (Log{"next:0", "last:0"}));
    m_manager->update(0.1f);
    EXPECT_EQ(take(), (Log{"last:0.1"}));
}

TEST_F(GxActionManagerTest, TagsFindTheFirstActionAdded) {
    GxNode* n = node();
    Recorder* first = recorder("first");
    Recorder* second = recorder("second");
    first->setTag(7);
    second->setTag(7);
    m_manager->addAction(first, n, false);
    m_manager->addAction(second, n, false);
    // With two actions tagged 7 on one node, the order of adding decides, and a null node simply
    // finds nothing.
    EXPECT_EQ(m_manager->getActionByTag(7, n), first);
    EXPECT_EQ(m_manager->getActionByTag(8, n), nullptr);
    EXPECT_EQ(m_manager->getActionByTag(7, nullptr), nullptr);
}

TEST_F(GxActionManagerTest, PausingWorksOnlyOnNodesWithActions) {
    GxNode* n = node();
    m_manager->pauseTarget(n);
    m_manager->addAction(recorder("a"), n, false);
    m_manager->update(0.1f);
    EXPECT_EQ(take(), (Log{"a:0"})) << "pausing before the first action did nothing";
    m_manager->pauseTarget(n);
    // Added with false, yet b waits too: the pause belongs to the node's element, and adding to an
    // existing element does not change it.
    m_manager->addAction(recorder("b"), n, false);
    m_manager->update(0.1f);
    EXPECT_EQ(take(), Log{}) << "the node's element keeps its flag";
    m_manager->resumeTarget(n);
    m_manager->update(0.1f);
    EXPECT_EQ(take(), (Log{"a:0.1", "b:0"})) << "resumed; a's paused frame did not count";
}

TEST_F(GxActionManagerTest, RemovalIgnoresWhatIsNotFiled) {
    GxNode* n = node();
    Recorder* inner = recorder("inner");
    // Started by hand, so it has a target but was not added to the manager. Removal therefore
    // cannot conclude from a target that the action is filed.
    inner->startWithTarget(n);
    m_manager->removeAction(inner);
    m_manager->removeAction(nullptr);
    m_manager->removeAllActionsFromTarget(nullptr);
    m_manager->removeAllActionsFromTarget(n);
    m_manager->addAction(nullptr, n, false);
    m_manager->addAction(recorder("a"), nullptr, false);
    m_manager->addAction(recorder("b"), n, false);
    // Now the node has an element, so the search gets as far as its list, where it must miss and
    // leave b alone.
    m_manager->removeAction(inner);
    m_manager->update(0.1f);
    EXPECT_EQ(take(), (Log{"b:0"}));
}

TEST_F(GxActionManagerTest, TheManagerKeepsItsNodesAndActionsAlive) {
    auto* n = new GxNode();
    n->setActionManager(m_manager);
    bool destroyed = false;
    n->setDestroyCallback([&] { destroyed = true; });
    m_manager->addAction(recorder("a", 0.1f), n, false);
    n->release();
    // Rules out the pool as the holder: after this, node and action live through the manager
    // alone.
    drain();
    EXPECT_FALSE(destroyed);
    m_manager->update(0.0f);
    m_manager->update(0.1f);
    // No drain is needed first, since the node came from new and was not put in the pool.
    EXPECT_TRUE(destroyed) << "the last action ended";
}

TEST_F(GxActionManagerTest, SteppingAllocatesNothing) {
    if (!GxAllocationCounter::isAvailable()) {
        GTEST_SKIP() << "allocations are counted through the sanitizer runtime";
    }
    std::vector<GxNode*> nodes;
    for (int i = 0; i < 20; ++i) {
        GxNode* n = node();
        for (int j = 0; j < 5; ++j) {
            GxActionInterval* action = new GxActionInterval();
            // Long enough that none of the 100 actions ends while counting: the ten counted frames
            // add up to 1 second.
            action->initWithDuration(100.0f);
            m_manager->addAction(action, n, false);
            action->release();
        }
        nodes.push_back(n);
    }
    // Takes the first step of each action outside the count, so only repeated stepping is
    // measured.
    m_manager->update(0.1f);
    std::size_t allocations = 0;
    {
        GxAllocationCounter counter;
        for (int frame = 0; frame < 10; ++frame) {
            m_manager->update(0.1f);
        }
        // Read inside the block and checked after it, so that whatever the expectation allocates
        // is not counted.
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace gx::test
