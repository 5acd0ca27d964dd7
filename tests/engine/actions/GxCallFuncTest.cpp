/*
 * Checks the instant actions that call a method on a target object, in the forms without argument,
 * with the running node and with a stored object. A receiver records its calls and reports its
 * destruction through a flag, so the tests can follow both the callback and the ownership of
 * targets and objects. The fixture supplies a node with its own action manager, and its run helper
 * starts an action and steps it once. Other tests call execute directly, where no node is running,
 * and the last one compares type hashes.
 */
#include "engine/actions/GxCallFunc.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/GxActionManager.h"
#include "engine/actions/GxCallFuncN.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/TypeInfo.h"
#include "engine/nodes/GxNode.h"
#include "tests/support/GxPooledTest.h"

namespace gx::test {
namespace {

// A callback target that records what it was called with and whether it is still alive.
class Receiver : public GxObject {
public:
    // The flag is optional; when given, it has to outlive the receiver, because the destructor
    // writes to it.
    explicit Receiver(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~Receiver() override {
        if (m_destroyed) {
            *m_destroyed = true;
        }
    }
    void called() { ++calls; }
    void calledWithNode(GxNode* node) { nodes.push_back(node); }
    void calledWithObject(GxObject* object) { objects.push_back(object); }

    int calls = 0;
    // Both lists keep bare pointers without retaining them, so recording a call does not lengthen
    // the life of what was passed. The tests compare these addresses and do not follow them.
    std::vector<GxNode*> nodes;
    std::vector<GxObject*> objects;

private:
    bool* m_destroyed;
};

class GxCallFuncTest : public GxPooledTest {
protected:
    void SetUp() override {
        m_manager = new GxActionManager();
        m_node = new GxNode();
        m_node->setActionManager(m_manager);
        // The node is entered by hand, since it is in no scene that would do it.
        m_node->onEnter();
    }
    void TearDown() override {
        m_node->onExit();
        // Cleaning up stops the node's actions, so it has to come before the manager is released.
        m_node->cleanup();
        m_node->release();
        m_manager->release();
        GxPooledTest::TearDown();
    }

    // An instant action needs no time: the zero-length update is enough to make the callback
    // before this returns.
    void run(GxAction* action) {
        m_node->runAction(action);
        m_manager->update(0.0f);
    }

    GxActionManager* m_manager = nullptr;
    GxNode* m_node = nullptr;
};

TEST_F(GxCallFuncTest, TheActionKeepsItsCallbackTargetAliveUntilItIsLetGo) {
    bool destroyed = false;
    auto* receiver = new Receiver(&destroyed);
    GxCallFunc* action = GxCallFunc::create(receiver, gxSelector(&Receiver::called));
    action->retain();
    // From here on the action's reference is the one that keeps the receiver alive.
    receiver->release();
    EXPECT_FALSE(destroyed);
    run(action);
    EXPECT_EQ(static_cast<Receiver*>(action->getCallbackTarget())->calls, 1);
    // Draining gives up the pool's reference from create; the retain above still holds the action,
    // and with it the receiver, until the release below.
    drain();
    EXPECT_FALSE(destroyed);
    action->release();
    EXPECT_TRUE(destroyed);
}

TEST_F(GxCallFuncTest, ANullCallbackOrTargetDoesNothing) {
    run(GxCallFunc::create(nullptr, gxSelector(&Receiver::called)));
    auto* receiver = new Receiver();
    // Here the target is valid and the selector is null, the reverse of the other three actions,
    // which have a selector but no target to call it on.
    run(GxCallFunc::create(receiver, nullptr));
    run(GxCallFuncN::create(nullptr, gxSelector(&Receiver::calledWithNode)));
    run(GxCallFuncO::create(nullptr, gxSelector(&Receiver::calledWithObject), nullptr));
    EXPECT_EQ(receiver->calls, 0);
    receiver->release();
}

TEST_F(GxCallFuncTest, TheNodeFormReceivesTheRunningNode) {
    auto* receiver = new Receiver();
    run(GxCallFuncN::create(receiver, gxSelector(&Receiver::calledWithNode)));
    EXPECT_EQ(receiver->nodes, (std::vector<GxNode*>{m_node}));
    receiver->release();
}

TEST_F(GxCallFuncTest, ACleanedUpNodeIsNotPassedOnOnceItIsGone) {
    auto* receiver = new Receiver();
    GxCallFuncN* action = GxCallFuncN::create(receiver, gxSelector(&Receiver::calledWithNode));
    action->retain();
    bool destroyed = false;
    // A separate node is used because it must be destroyed in the middle of the test, while m_node
    // lives until TearDown.
    auto* node = new GxNode();
    node->setActionManager(m_manager);
    node->setDestroyCallback([&] { destroyed = true; });
    node->runAction(action);
    EXPECT_EQ(action->getTarget(), node);
    // The clean-up stops the action and clears its target. Without that, execute below would hand
    // the receiver a pointer to a destroyed node instead of null.
    node->cleanup();
    node->release();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(action->getTarget(), nullptr) << "stopped by the clean-up";
    action->execute();
    EXPECT_EQ(receiver->nodes, (std::vector<GxNode*>{nullptr}));
    action->release();
    receiver->release();
}

TEST_F(GxCallFuncTest, TheObjectFormPassesItsObjectOrNull) {
    auto* receiver = new Receiver();
    bool objectDestroyed = false;
    auto* object = new Receiver(&objectDestroyed);
    GxCallFuncO* action = GxCallFuncO::create(receiver, gxSelector(&Receiver::calledWithObject), object);
    object->release();
    EXPECT_FALSE(objectDestroyed) << "the action retains its object";
    run(action);
    run(GxCallFuncO::create(receiver, gxSelector(&Receiver::calledWithObject), nullptr));
    EXPECT_EQ(receiver->objects, (std::vector<GxObject*>{object, nullptr}));

    // Initialising again replaces the object; the direct call is how the game runs a carried action.
    auto* replacement = new Receiver();
    action->initWithTarget(receiver, gxSelector(&Receiver::calledWithObject), replacement);
    drain();
    EXPECT_TRUE(objectDestroyed);
    replacement->release();
    receiver->objects.clear();
    receiver->release();
}

TEST_F(GxCallFuncTest, SettingTheObjectKeepsTheCallbackAndReleasesTheObjectItReplaces) {
    auto* receiver = new Receiver();
    bool firstDestroyed = false;
    auto* first = new Receiver(&firstDestroyed);
    // Made with new and not pooled, so its references go at once and the destruction flags can be
    // checked without a drain.
    auto* action = new GxCallFuncO();
    action->initWithTarget(receiver, gxSelector(&Receiver::calledWithObject), first);
    first->release();
    bool secondDestroyed = false;
    auto* second = new Receiver(&secondDestroyed);
    action->setObject(second);
    second->release();
    EXPECT_TRUE(firstDestroyed);
    action->execute();
    EXPECT_EQ(receiver->objects, (std::vector<GxObject*>{second}));
    // The action holds the last reference to this object by now. A setter that released the old
    // object before retaining the new one would destroy it here.
    action->setObject(second);
    EXPECT_FALSE(secondDestroyed) << "setting the object it holds keeps it";
    // Null is a valid object: it empties the slot and lets go of the previous one.
    action->setObject(nullptr);
    EXPECT_TRUE(secondDestroyed);
    receiver->objects.clear();
    action->release();
    receiver->release();
}

TEST_F(GxCallFuncTest, ReversesAndCopiesCallTheSameCallback) {
    auto* receiver = new Receiver();
    GxCallFunc* action = GxCallFunc::create(receiver, gxSelector(&Receiver::called));
    run(action->reverse());
    // The receiver serves as its own argument, so the check below can tell that the reverse kept
    // the object as well as the callback.
    GxCallFuncO* withObject =
        GxCallFuncO::create(receiver, gxSelector(&Receiver::calledWithObject), receiver);
    auto* copied = dynamic_cast<GxCallFuncO*>(withObject->reverse());
    ASSERT_NE(copied, nullptr);
    run(copied);
    auto* nodeCopy = static_cast<GxCallFuncN*>(
        GxCallFuncN::create(receiver, gxSelector(&Receiver::calledWithNode))->copy());
    // The copy is executed without being run on a node, so it has no target and passes null. A
    // copy belongs to its caller, hence the release that follows.
    nodeCopy->execute();
    nodeCopy->release();
    EXPECT_EQ(receiver->calls, 1);
    EXPECT_EQ(receiver->objects, (std::vector<GxObject*>{receiver}));
    EXPECT_EQ(receiver->nodes, (std::vector<GxNode*>{nullptr})) << "a direct call has no running node";
    // The pooled actions hold the receiver too; draining first lets them drop it before the test
    // gives up its own reference.
    drain();
    receiver->release();
}

TEST_F(GxCallFuncTest, TheArgumentFormsAnswerTheCallFuncTypeHash) {
    // The mangled spelling puts a length before each part of gx::GxCallFunc, 2 and then 10. Both
    // argument forms answer this hash of their base, so the hash cannot tell the three forms
    // apart; a dynamic_cast can.
    const uint32_t expected = gxTypeNameHash("N2gx10GxCallFuncE");
    GxCallFuncN* withNode = GxCallFuncN::create(nullptr, nullptr);
    GxCallFuncO* withObject = GxCallFuncO::create(nullptr, nullptr, nullptr);
    EXPECT_EQ(withNode->getClassTypeInfo(), expected);
    EXPECT_EQ(withObject->getClassTypeInfo(), expected);
    // Asking through the TypeInfo base must give the same answer as asking the action itself.
    TypeInfo* asTypeInfo = withObject;
    EXPECT_EQ(asTypeInfo->getClassTypeInfo(), expected);
    EXPECT_EQ(expected, gxClassTypeHash<GxCallFunc>());
}

}  // namespace
}  // namespace gx::test
