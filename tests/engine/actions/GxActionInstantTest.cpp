/*
 * Runs instant actions against an action manager and a scheduler that belong to the fixture, so a
 * frame passes only when a test calls update on one of them. Nodes get both services before any
 * action or timer is added, and a node that a test enters by hand is exited by hand at its end.
 * The tests then read the state left on the node, the action and the two services, partly through
 * copies and reversed actions, which have to behave like the originals.
 */
#include "engine/actions/GxActionInstant.h"

#include <gtest/gtest.h>

#include "engine/GxScheduler.h"
#include "engine/actions/GxActionInterval.h"
#include "engine/actions/GxActionManager.h"
#include "engine/actions/GxHide.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxShow.h"
#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxNode.h"
#include "tests/support/GxPooledTest.h"

namespace gx::test {
namespace {

// Counts its timer calls, so that a count of zero after a scheduler update shows that no timer
// reached the node.
class Ticking : public GxNode {
public:
    void tick(float) { ++ticks; }
    int ticks = 0;
};

class GxActionInstantTest : public GxPooledTest {
protected:
    void SetUp() override {
        m_manager = new GxActionManager();
        m_scheduler = new GxScheduler();
    }
    void TearDown() override {
        // The pool is emptied first, so that autoreleased nodes and actions go while the fixture
        // still holds the manager and scheduler they were given.
        drain();
        m_manager->release();
        m_scheduler->release();
        GxPooledTest::TearDown();
    }

    // A node on the test's own manager and scheduler.
    template <class T = GxNode>
    T* detachedNode() {
        auto* node = new T();
        // Hands the reference from new to the pool, so tests must not release the node themselves.
        node->autorelease();
        node->setActionManager(m_manager);
        node->setScheduler(m_scheduler);
        return node;
    }
    GxNode* runningNode() {
        GxNode* node = detachedNode();
        node->onEnter();
        return node;
    }

    GxActionManager* m_manager = nullptr;
    GxScheduler* m_scheduler = nullptr;
};

TEST_F(GxActionInstantTest, ShowAndHideSwitchVisibilityAndReverseIntoEachOther) {
    GxNode* node = runningNode();
    node->runAction(GxHide::create());
    m_manager->update(0.0f);
    EXPECT_FALSE(node->isVisible());
    node->runAction(GxShow::create());
    m_manager->update(0.0f);
    EXPECT_TRUE(node->isVisible());

    EXPECT_NE(dynamic_cast<GxHide*>(GxShow::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<GxShow*>(GxHide::create()->reverse()), nullptr);
    node->onExit();
}

TEST_F(GxActionInstantTest, TheInstantContractHoldsForEveryInstant) {
    GxActionInstant* instants[] = {GxShow::create(), GxHide::create(), GxRemoveSelf::create(false)};
    for (GxActionInstant* instant : instants) {
        EXPECT_TRUE(instant->isDone());
        EXPECT_FLOAT_EQ(instant->getDuration(), 0.0f);
    }
    // The base's reverse is a copy of itself.
    auto* plain = new GxActionInstant();
    plain->setTag(4);
    GxActionInstant* reversed = plain->reverse();
    EXPECT_NE(reversed, plain);
    EXPECT_EQ(reversed->getTag(), 4);
    plain->release();
}

TEST_F(GxActionInstantTest, CopiesKeepTheTagAndAreNotStarted) {
    GxNode* node = runningNode();
    GxShow* show = GxShow::create();
    show->setTag(9);
    // Running it gives the original a target, without which the null targets of the copy would
    // prove nothing.
    node->runAction(show);
    GxRetainRef copy(show->copy());
    // The reference that copy() hands over is given back here, which leaves the GxRetainRef as the
    // holder.
    copy.get()->release();
    auto* copied = dynamic_cast<GxShow*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getTag(), 9);
    EXPECT_EQ(copied->getTarget(), nullptr);
    EXPECT_EQ(copied->getStartTarget(), nullptr);

    auto* interval = new GxActionInterval();
    interval->initWithDuration(3.0f);
    GxRetainRef intervalCopy(interval->copy());
    intervalCopy.get()->release();
    EXPECT_FLOAT_EQ(static_cast<GxActionInterval*>(intervalCopy.get())->getDuration(), 3.0f);
    interval->release();
    node->onExit();
    node->cleanup();
}

TEST_F(GxActionInstantTest, RemoveSelfWithCleanupTakesTheNodesActionsAndTimersAlong) {
    GxNode* parent = runningNode();
    auto* node = detachedNode<Ticking>();
    parent->addChild(node);
    node->schedule(gxSelector(&Ticking::tick));
    auto* endless = new GxActionInterval();
    endless->initWithDuration(100.0f);
    // Added before the removing action, so it is already filed and started when the node leaves
    // its parent.
    node->runAction(endless);
    endless->release();
    node->runAction(GxRemoveSelf::create(true));
    GxRetainRef keep(node);
    m_manager->update(0.1f);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(m_manager->getActionByTag(static_cast<unsigned int>(-1), node), nullptr);
    // A paused timer would leave ticks at 0 as well, so this check is what tells the two cases
    // apart.
    EXPECT_FALSE(m_scheduler->isTargetPaused(node)) << "unscheduled, not merely paused";
    m_scheduler->update(0.1f);
    EXPECT_EQ(node->ticks, 0);
    parent->onExit();
}

TEST_F(GxActionInstantTest, RemoveSelfWithoutCleanupKeepsThemPaused) {
    GxNode* parent = runningNode();
    GxNode* node = detachedNode();
    parent->addChild(node);
    GxRemoveSelf* remove = GxRemoveSelf::create(false);
    auto* reversed = dynamic_cast<GxRemoveSelf*>(remove->reverse());
    ASSERT_NE(reversed, nullptr);
    auto* endless = new GxActionInterval();
    endless->initWithDuration(100.0f);
    node->runAction(endless);
    // Runs the reversed action rather than the original: had reverse() lost the false, the cleanup
    // would have taken endless away.
    node->runAction(reversed);
    GxRetainRef keep(node);
    m_manager->update(0.1f);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_FALSE(node->isRunning());
    EXPECT_EQ(endless->getElapsed(), 0.0f);
    m_manager->update(0.1f);
    // The first update was the starting step, which counts no time. A second step would have
    // brought the elapsed time to 0.1.
    EXPECT_EQ(endless->getElapsed(), 0.0f) << "paused with its node";
    node->stopAllActions();
    endless->release();
    parent->onExit();
}

}  // namespace
}  // namespace gx::test
