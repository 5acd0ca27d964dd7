/*
 * Checks a node's transforms, draw order, life cycle, ownership, scheduling, actions, colour shift
 * and components through its public calls. Logging nodes built by the fixture write into one log
 * that belongs to it, and a test empties that log between steps, so an expectation sees just the
 * calls made since the last emptying. A node has to be entered before its timers and actions run,
 * and tests that enter one also exit it before they end. Where timing matters, the test makes its
 * own scheduler or action manager and steps it by hand with a chosen time. The table-driven suites
 * apply one setting to a fresh node and compare a single number or point.
 */
#include "engine/nodes/GxNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GxScheduler.h"
#include "engine/actions/GxActionInterval.h"
#include "engine/actions/GxActionManager.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxRetainRef.h"
#include "engine/math/GxMatrixStack.h"
#include "engine/nodes/GxCamera.h"
#include "engine/nodes/GxComponent.h"
#include "tests/support/GxAllocationCounter.h"
#include "tests/support/GxPooledTest.h"

namespace gx::test {
namespace {

using Log = std::vector<std::string>;

// Writes its life-cycle calls, draws, updates and timer firings into a log as "name.call"; draws are
// written as the bare name.
class LoggingNode : public GxNode {
public:
    // The log is borrowed and has to outlive the node. The node comes back autoreleased, so a test
    // that reads it after its parent let go holds it with a GxRetainRef.
    static LoggingNode* create(Log* log, std::string name) {
        auto* node = new LoggingNode(log, std::move(name));
        node->autorelease();
        return node;
    }

    // Here and in the other life-cycle overrides the entry is written before the base call,
    // because the base call passes the event on to the children. Recording afterwards would list
    // children ahead of their parent.
    void onEnter() override {
        record("onEnter");
        GxNode::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        record("onEnterTransitionDidFinish");
        GxNode::onEnterTransitionDidFinish();
    }
    void onExit() override {
        record("onExit");
        GxNode::onExit();
    }
    void onExitTransitionDidStart() override {
        record("onExitTransitionDidStart");
        GxNode::onExitTransitionDidStart();
    }
    void cleanup() override {
        record("cleanup");
        GxNode::cleanup();
    }
    // The hook runs in the middle of the visit, while the node's matrix is still on the stack,
    // which is how tests read the matrix a node is drawn with.
    void draw() override {
        m_log->push_back(m_name);
        if (onDraw) {
            onDraw();
        }
    }
    void update(float dt) override {
        record("update");
        GxNode::update(dt);
    }
    // The base is not called, so a logging node counts the requests for a program without choosing
    // one.
    void updateShaderProgram() override { ++programUpdates; }
    void tick(float) { record("tick"); }

    std::function<void()> onDraw;
    int programUpdates = 0;

private:
    LoggingNode(Log* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void record(const char* call) { m_log->push_back(m_name + "." + call); }

    Log* m_log;
    std::string m_name;
};

// An action that never ends and counts its steps.
class Endless : public GxActionInterval {
public:
    static Endless* create() {
        auto* action = new Endless();
        // The duration is far beyond the few steps of 0.1 a test makes, so the action cannot
        // finish by itself.
        action->initWithDuration(1000.0f);
        action->autorelease();
        return action;
    }
    void update(float) override { ++updates; }
    int updates = 0;
};

class GxNodeTest : public GxPooledTest {
protected:
    LoggingNode* node(const std::string& name) { return LoggingNode::create(&m_log, name); }
    // Returns what was logged so far and leaves the log empty, so each check starts from nothing.
    // Calling it without using the result just discards the entries.
    Log take() { return std::exchange(m_log, {}); }

    // Puts a node into the running state the director gives a scene.
    static void enter(GxNode* node) {
        // The order matters: a node that has entered but not finished its transition passes no
        // transition call to children added later.
        node->onEnter();
        node->onEnterTransitionDidFinish();
    }

    Log m_log;
};

GxPoint mapped(GxNode* node, const GxPoint& local) {
    return GxPointApplyAffineTransform(local, node->nodeToParentTransform());
}

// setUp is applied to a fresh node, after which the point local in the node's space has to land on
// parent in the parent's space.
struct TransformCase {
    const char* name;
    std::function<void(GxNode*)> setUp;
    GxPoint local;
    GxPoint parent;
};

// Derives from GxPooledTest rather than GxNodeTest because these cases need no log.
class GxNodeTransformTest : public GxPooledTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(GxNodeTransformTest, MapsALocalPointIntoTheParent) {
    const TransformCase& c = GetParam();
    GxNode* node = GxNode::create();
    c.setUp(node);
    const GxPoint p = mapped(node, c.local);
    EXPECT_NEAR(p.x, c.parent.x, 1e-4f);
    EXPECT_NEAR(p.y, c.parent.y, 1e-4f);
    // The inverse takes it back.
    const GxPoint back = GxPointApplyAffineTransform(p, node->parentToNodeTransform());
    // The tolerance is ten times wider than on the way out, since the rounding of both transforms
    // adds up here.
    EXPECT_NEAR(back.x, c.local.x, 1e-3f);
    EXPECT_NEAR(back.y, c.local.y, 1e-3f);
}

// In content points the anchor lies at (50, 25), half of 100 by 50, and that is the point the
// position (200, 100) refers to.
void centredBox(GxNode* node) {
    node->setAnchorPoint(GxPoint(0.5f, 0.5f));
    node->setContentSize(GxSize(100.0f, 50.0f));
    node->setPosition(GxPoint(200.0f, 100.0f));
}

// Positive angles turn clockwise with y pointing up, so 90 degrees take (10, 0) to (0, -10). The x
// and y rotations each turn one axis: the x rotation moves the y axis, the y rotation moves the x
// axis, and setRotation sets both. A skew of 45 degrees shifts a point by its other coordinate, as
// tan 45 is 1: (0, 10) becomes (10, 10).
INSTANTIATE_TEST_SUITE_P(
    Cases, GxNodeTransformTest,
    ::testing::Values(
        TransformCase{"Identity", [](GxNode*) {}, {3, 4}, {3, 4}},
        TransformCase{
            "Rotation90TurnsClockwise", [](GxNode* n) { n->setRotation(90.0f); }, {10, 0}, {0, -10}},
        TransformCase{"RotationXTurnsTheYAxis", [](GxNode* n) { n->setRotationX(90.0f); }, {0, 10}, {10, 0}},
        TransformCase{"RotationYTurnsTheXAxis", [](GxNode* n) { n->setRotationY(90.0f); }, {10, 0}, {0, -10}},
        TransformCase{"ScaleThenPosition",
                      [](GxNode* n) {
                          // Scaling comes before the move: (1, 1) becomes (2, 3), and adding (5,
                          // 5) gives (7, 8). The other order would give (12, 18).
                          n->setScale(2.0f, 3.0f);
                          n->setPosition(5.0f, 5.0f);
                      },
                      {1, 1},
                      {7, 8}},
        TransformCase{"AnchorLandsOnThePosition", &centredBox, {50, 25}, {200, 100}},
        TransformCase{"IgnoringTheAnchorPlacesTheOrigin",
                      [](GxNode* n) {
                          centredBox(n);
                          // The position now places the content's origin, so (50, 25) lands at
                          // (200 + 50, 100 + 25) = (250, 125) instead of on the position itself.
                          n->ignoreAnchorPointForPosition(true);
                      },
                      {50, 25},
                      {250, 125}},
        TransformCase{"AnchorAndRotation",
                      [](GxNode* n) {
                          centredBox(n);
                          // The turn is about the anchor: (60, 25) lies (10, 0) from it, which
                          // turns into (0, -10), and adding the position gives (200, 90).
                          n->setRotation(90.0f);
                      },
                      {60, 25},
                      {200, 90}},
        TransformCase{"SkewX", [](GxNode* n) { n->setSkewX(45.0f); }, {0, 10}, {10, 10}},
        TransformCase{"SkewY", [](GxNode* n) { n->setSkewY(45.0f); }, {10, 0}, {10, 10}},
        TransformCase{"SkewAboutTheAnchor",
                      [](GxNode* n) {
                          n->setAnchorPoint(GxPoint(0.5f, 0.5f));
                          n->setContentSize(GxSize(20.0f, 20.0f));
                          n->setPosition(100.0f, 100.0f);
                          // The anchor is at (10, 10), so (10, 20) lies (0, 10) from it. The skew
                          // makes that (10, 10), and the position brings it to (110, 110).
                          n->setSkewX(45.0f);
                      },
                      {10, 20},
                      {110, 110}},
        TransformCase{"VertexZIsNotPartOf2D",
                      [](GxNode* n) {
                          n->setPosition(1.0f, 2.0f);
                          // The depth enters the matrix used for drawing, not the affine
                          // transform, so the point is still moved by (1, 2) alone.
                          n->setVertexZ(40.0f);
                      },
                      {0, 0},
                      {1, 2}}),
    [](const ::testing::TestParamInfo<TransformCase>& info) { return std::string(info.param.name); });

TEST_F(GxNodeTest, TransformsAreCachedUntilASetterChangesThem) {
    GxNode* n = GxNode::create();
    n->setPosition(10.0f, 0.0f);
    // Reading the transform here fills the cache; without this read the setters below would have
    // nothing stale to invalidate.
    EXPECT_NEAR(mapped(n, GxPointZero).x, 10.0f, 1e-6f);
    n->setPositionY(7.0f);
    n->setScaleX(2.0f);
    // x is 1 * 2 + 10 = 12, which needs both the new scale and the position set before the first
    // read.
    EXPECT_NEAR(mapped(n, GxPoint(1.0f, 0.0f)).x, 12.0f, 1e-6f);
    EXPECT_NEAR(mapped(n, GxPoint(1.0f, 0.0f)).y, 7.0f, 1e-6f);
    EXPECT_NEAR(GxPointApplyAffineTransform(GxPoint(12.0f, 7.0f), n->parentToNodeTransform()).x, 1.0f, 1e-6f);
    n->setScale(2.0f);
    n->setScaleY(3.0f);
    // With different scales on the two axes, getScale reports the x scale, 2 and not 3.
    // getRotation below likewise reports the x rotation, 30 and not 40.
    EXPECT_FLOAT_EQ(n->getScale(), 2.0f);
    n->setRotation(30.0f);
    n->setRotationY(40.0f);
    EXPECT_FLOAT_EQ(n->getRotation(), 30.0f);
}

TEST_F(GxNodeTest, WorldTransformsChainTheAncestors) {
    GxNode* root = GxNode::create();
    GxNode* child = GxNode::create();
    root->addChild(child);
    root->setPosition(100.0f, 50.0f);
    root->setScale(2.0f);
    child->setPosition(10.0f, 0.0f);
    child->setRotation(90.0f);
    // Innermost first: the child turns (5, 0) into (0, -5) and moves it to (10, -5); the root
    // doubles that to (20, -10) and moves it to (120, 40).
    const GxPoint world = child->convertToWorldSpace(GxPoint(5.0f, 0.0f));
    EXPECT_NEAR(world.x, 120.0f, 1e-3f);
    EXPECT_NEAR(world.y, 40.0f, 1e-3f);
    const GxPoint local = child->convertToNodeSpace(world);
    EXPECT_NEAR(local.x, 5.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);

    child->setContentSize(GxSize(4.0f, 2.0f));
    child->setAnchorPoint(GxPoint(0.5f, 0.5f));
    // The anchor is at (2, 1) in a content of 4 by 2. The trip to the world and back returns (2,
    // 1), and measured from the anchor that is (0, 0).
    const GxPoint ar = child->convertToNodeSpaceAR(child->convertToWorldSpace(GxPoint(2.0f, 1.0f)));
    EXPECT_NEAR(ar.x, 0.0f, 1e-3f);
    EXPECT_NEAR(ar.y, 0.0f, 1e-3f);
}

TEST_F(GxNodeTest, TheBoundingBoxBoundsTheTransformedContent) {
    GxNode* n = GxNode::create();
    n->setContentSize(GxSize(40.0f, 20.0f));
    n->setPosition(100.0f, 100.0f);
    n->setRotation(90.0f);
    // The anchor is still the origin, so the content turns about its lower left corner at (100,
    // 100). The corner (40, 0) goes to (100, 60) and (0, 20) goes to (120, 100), which makes a box
    // from (100, 60) that is 20 wide and 40 high.
    const GxRect box = n->boundingBox();
    EXPECT_NEAR(box.origin.x, 100.0f, 1e-3f);
    EXPECT_NEAR(box.origin.y, 60.0f, 1e-3f);
    EXPECT_NEAR(box.size.width, 20.0f, 1e-3f);
    EXPECT_NEAR(box.size.height, 40.0f, 1e-3f);
}

TEST_F(GxNodeTest, TheVisitMultipliesTheTransformWithTheVertexZ) {
    // Drops whatever earlier drawing left on the matrix stacks, so the numbers read below come
    // from this node alone.
    gxGLFreeAll();
    LoggingNode* n = node("n");
    n->setPosition(3.0f, 4.0f);
    n->setVertexZ(-7.0f);
    GxMat4 seen;
    // The matrix can only be seen from inside the draw, because the visit pops it before
    // returning.
    n->onDraw = [&] { gxGLGetMatrix(GX_GL_MODELVIEW, &seen); };
    n->visit();
    // The matrix is stored column by column, so elements 12, 13 and 14 hold the translation in x,
    // y and z.
    EXPECT_FLOAT_EQ(seen.m[12], 3.0f);
    EXPECT_FLOAT_EQ(seen.m[13], 4.0f);
    EXPECT_FLOAT_EQ(seen.m[14], -7.0f);
    GxMat4 after;
    gxGLGetMatrix(GX_GL_MODELVIEW, &after);
    EXPECT_FLOAT_EQ(after.m[12], 0.0f) << "the visit pops what it pushed";
}

TEST_F(GxNodeTest, TheCameraLooksAtTheNodeAboutItsAnchor) {
    gxGLFreeAll();
    LoggingNode* n = node("n");
    n->setContentSize(GxSize(40.0f, 20.0f));
    n->setAnchorPoint(GxPoint(0.5f, 0.5f));
    // The anchor is (20, 10) in content points, so the content's origin is drawn at (100 - 20, 50
    // - 10) = (80, 40), the translation expected below.
    n->setPosition(100.0f, 50.0f);
    n->getCamera()->setEye(0.0f, 0.0f, 5.0f);
    GxMat4 seen;
    n->onDraw = [&] { gxGLGetMatrix(GX_GL_MODELVIEW, &seen); };
    n->visit();
    // The eye 5 in front of the anchor pushes the drawing 5 back; x and y stay the node's.
    EXPECT_FLOAT_EQ(seen.m[12], 80.0f);
    EXPECT_FLOAT_EQ(seen.m[13], 40.0f);
    EXPECT_FLOAT_EQ(seen.m[14], -5.0f);
    float x = 0.0f;
    float y = 0.0f;
    n->getPosition(&x, &y);
    // Null out-pointers are accepted, so a caller may ask for one coordinate or neither.
    n->getPosition(nullptr, nullptr);
    EXPECT_FLOAT_EQ(x, 100.0f);
    EXPECT_FLOAT_EQ(y, 50.0f);
}

TEST_F(GxNodeTest, ChildrenDrawByZOrderThenArrival) {
    LoggingNode* root = node("root");
    root->addChild(node("a"), 0);
    root->addChild(node("b"), 0);
    root->addChild(node("under"), -1);
    root->addChild(node("over"), 1);
    // Children below zero are drawn before their parent and the rest after it. Among equal z
    // orders the one added first is drawn first.
    root->visit();
    EXPECT_EQ(take(), (Log{"under", "root", "a", "b", "over"}));

    // Added after a frame: after every drawn sibling of its z order.
    root->addChild(node("c"), 0);
    // This visit also sorts the child array, which puts "under" at its front. None of the children
    // was given a tag, so the lookup of the default tag -1 below finds that first entry.
    root->visit();
    EXPECT_EQ(take(), (Log{"under", "root", "a", "b", "c", "over"}));

    // Reordered to the same z order: last among them.
    root->reorderChild(root->getChildByTag(-1), 0);
    root->visit();
    EXPECT_EQ(take(), (Log{"root", "a", "b", "c", "under", "over"}));

    // Index 1 is "b" because the last visit left the array as a, b, c, under, over. Its new z
    // order moves it ahead of the root's own draw.
    static_cast<GxNode*>(root->getChildren()->objectAtIndex(1))->setZOrder(-5);
    root->visit();
    EXPECT_EQ(take(), (Log{"b", "root", "a", "c", "under", "over"}));
}

TEST_F(GxNodeTest, ANullEntryEndsTheNegativePassOnly) {
    LoggingNode* root = node("root");
    root->addChild(node("first"), -2);
    root->addChild(node("second"), -1);
    root->addChild(node("zero"), 0);
    // Sorts the children, so that index 1 below is the gap between "first" and "second".
    root->visit();
    take();
    root->getChildren()->insertObject(nullptr, 1);
    root->visit();
    // The negative pass draws "first" and stops at the null. The root then draws, and the
    // remaining pass steps over the null, so "second" appears after its parent despite its z order
    // of -1.
    EXPECT_EQ(take(), (Log{"first", "root", "second", "zero"}));
    // The null goes out again before the root is torn down, so teardown walks an array of real
    // nodes.
    root->getChildren()->removeObjectAtIndex(1);
}

TEST_F(GxNodeTest, AnInvisibleNodeSkipsItsSubtreeAndKeepsTheOrders) {
    LoggingNode* root = node("root");
    LoggingNode* hidden = node("hidden");
    LoggingNode* inner = node("inner");
    root->addChild(hidden);
    hidden->addChild(inner);
    hidden->setVisible(false);
    // Adding a child stamps it with an arrival number above zero, and a visit sets it back to 0.
    // An unchanged number therefore shows that the visit never reached this node.
    const std::uint32_t arrival = inner->getOrderOfArrival();
    EXPECT_GT(arrival, 0u);
    root->visit();
    EXPECT_EQ(take(), (Log{"root"}));
    EXPECT_EQ(inner->getOrderOfArrival(), arrival);
    hidden->setVisible(true);
    root->visit();
    EXPECT_EQ(take(), (Log{"root", "hidden", "inner"}));
    EXPECT_EQ(inner->getOrderOfArrival(), 0u);
}

TEST_F(GxNodeTest, TheLifeCycleReachesEveryNodeOfASubtree) {
    LoggingNode* root = node("root");
    LoggingNode* child = node("child");
    child->addChild(node("grand"));
    EXPECT_EQ(take(), Log{}) << "a detached tree gets no calls";

    // The root has to be running first, because only then does addChild bring the new subtree into
    // the running state.
    enter(root);
    take();
    root->addChild(child);
    // Each call goes through the whole subtree, parent before child, before the next kind of call
    // starts.
    EXPECT_EQ(take(), (Log{"child.onEnter", "grand.onEnter", "child.onEnterTransitionDidFinish",
                           "grand.onEnterTransitionDidFinish"}));
    EXPECT_TRUE(child->isRunning());

    // Removal drops the parent's reference, and the child is still read afterwards.
    GxRetainRef keep(child);
    root->removeChild(child, true);
    // Leaving keeps the same pattern in three rounds: transition start, exit, then cleanup. The
    // last round comes from passing true to removeChild.
    EXPECT_EQ(take(), (Log{"child.onExitTransitionDidStart", "grand.onExitTransitionDidStart", "child.onExit",
                           "grand.onExit", "child.cleanup", "grand.cleanup"}));
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);

    // A node that entered without its transition finishing passes on no transition call.
    LoggingNode* other = node("other");
    other->onEnter();
    take();
    other->addChild(node("late"));
    EXPECT_EQ(take(), (Log{"late.onEnter"}));
    // Both roots exit here so that neither is still running when it is released.
    other->onExit();
    root->onExit();
}

TEST_F(GxNodeTest, RemovingAllChildrenExitsAndDetachesEachOne) {
    LoggingNode* root = node("root");
    LoggingNode* a = node("a");
    LoggingNode* b = node("b");
    root->addChild(a);
    root->addChild(b);
    enter(root);
    take();
    GxRetainRef keepA(a);
    GxRetainRef keepB(b);
    root->removeAllChildrenWithCleanup(false);
    // Unlike the calls within a subtree, siblings go one at a time: "a" has left completely before
    // "b" starts. With false passed, no cleanup appears.
    EXPECT_EQ(take(),
              (Log{"a.onExitTransitionDidStart", "a.onExit", "b.onExitTransitionDidStart", "b.onExit"}));
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(a->getParent(), nullptr);
    root->onExit();
}

TEST_F(GxNodeTest, ChildrenAreFoundAndRemovedByTag) {
    GxNode* root = GxNode::create();
    EXPECT_EQ(root->getChildByTag(3), nullptr);
    // The child array is made with the first child, so code that walks getChildren() has to expect
    // null on a childless node.
    EXPECT_EQ(root->getChildren(), nullptr);
    GxNode* first = GxNode::create();
    GxNode* second = GxNode::create();
    root->addChild(first, 0, 3);
    root->addChild(second, 0, 3);
    EXPECT_EQ(first->getTag(), 3);
    EXPECT_EQ(root->getChildByTag(3), first);
    // With a duplicate tag only the first match goes, which leaves the second to be found by the
    // same tag.
    root->removeChildByTag(3);
    EXPECT_EQ(root->getChildByTag(3), second);
    // An unknown tag is ignored, as is removing a node that is no longer a child, at the end of
    // this test.
    root->removeChildByTag(99);
    second->removeFromParent();
    EXPECT_EQ(root->getChildrenCount(), 0u);
    root->removeChild(second);
}

TEST_F(GxNodeTest, ANodeCannotBeAddedTwiceOrBelowItself) {
    GxNode* root = GxNode::create();
    GxNode* child = GxNode::create();
    GxNode* other = GxNode::create();
    root->addChild(child);
    // A node that has a parent is refused and stays where it was; it has to be removed before it
    // can move.
    other->addChild(child);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), root);
    // The root is the child's own parent, so accepting this would close a loop and a visit would
    // never end. Adding a node to itself is refused for the same reason.
    child->addChild(root);
    root->addChild(root);
    root->addChild(nullptr);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(GxNodeTest, TheDestroyCallbackRunsOnceAfterTheNodeLetGo) {
    int calls = 0;
    GxNode* child = GxNode::create();
    GxRetainRef keepChild(child);
    // Made with new and not autoreleased, so the test holds the one reference and decides exactly
    // when the node dies.
    auto* n = new GxNode();
    n->addChild(child);
    // Runs inside the last release(), so the locals it captures by reference are still there. The
    // child outlives its parent through keepChild, which lets the callback look at it.
    n->setDestroyCallback([&] {
        ++calls;
        EXPECT_EQ(child->getParent(), nullptr) << "the children are detached first";
    });
    EXPECT_TRUE(static_cast<bool>(n->getDestroyCallback()));
    n->retain();
    n->release();
    // The count went from 1 to 2 and back to 1, so nothing is destroyed yet.
    EXPECT_EQ(calls, 0);
    n->release();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(child->isRunning());
}

TEST_F(GxNodeTest, AScheduledNodeLivesUntilItIsCleanedUp) {
    int destroyed = 0;
    auto* n = new GxNode();
    n->setDestroyCallback([&] { ++destroyed; });
    n->scheduleUpdate();
    n->runAction(Endless::create());
    // Gives up the test's own reference; from here the pointer is good only while the scheduler or
    // the action manager holds the node.
    n->release();
    EXPECT_EQ(destroyed, 0) << "the scheduler and the action manager hold it";
    // Unscheduling and stopping the actions drops the last references, so the node dies within
    // this call and must not be used afterwards.
    n->cleanup();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(GxNodeTest, TimersAndUpdatesRunOnlyWhileTheNodeRuns) {
    auto* scheduler = new GxScheduler();
    LoggingNode* n = node("n");
    // With a scheduler of its own the node advances only when the test calls update.
    n->setScheduler(scheduler);
    n->scheduleUpdate();
    n->schedule(gxSelector(&LoggingNode::tick));
    scheduler->update(0.1f);
    EXPECT_EQ(take(), Log{}) << "not running: paused";
    enter(n);
    take();
    // A timer's first step only starts its clock.
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    // The frame update runs in both steps, while the timer uses the first to start its clock and
    // fires in the second.
    EXPECT_EQ(take(), (Log{"n.update", "n.update", "n.tick"}));
    n->unscheduleUpdate();
    // A null selector is ignored, so the tick timer is still there for the next step.
    n->unschedule(nullptr);
    scheduler->update(0.1f);
    EXPECT_EQ(take(), (Log{"n.tick"}));
    n->onExit();
    scheduler->update(0.1f);
    // Exit pauses the timer without removing it, so the step adds nothing after the exit itself.
    EXPECT_EQ(take(), (Log{"n.onExit"}));
    n->onEnter();
    n->unschedule(gxSelector(&LoggingNode::tick));
    // Five steps of 0.1 follow. The first starts the clock, and the delay of 0.25 is passed at
    // 0.3, in the fourth. The fifth shows that it fires just once.
    n->scheduleOnce(gxSelector(&LoggingNode::tick), 0.25f);
    take();
    for (int i = 0; i < 5; ++i) {
        scheduler->update(0.1f);
    }
    EXPECT_EQ(take(), (Log{"n.tick"}));
    n->schedule(gxSelector(&LoggingNode::tick), 0.0f);
    // The node is still running here, so the silence in the next step comes from the timer being
    // removed and not from a pause.
    n->cleanup();
    scheduler->update(0.1f);
    EXPECT_EQ(take(), (Log{"n.cleanup"}));
    n->onExit();
    scheduler->release();
}

TEST_F(GxNodeTest, ActionsPauseWithTheNodeAndSurviveARemovalWithoutCleanup) {
    auto* manager = new GxActionManager();
    GxNode* root = GxNode::create();
    GxNode* child = GxNode::create();
    root->setActionManager(manager);
    child->setActionManager(manager);
    root->addChild(child);
    Endless* action = Endless::create();
    action->setTag(5);
    child->runAction(action);
    EXPECT_EQ(child->getActionByTag(5), action);
    manager->update(0.1f);
    EXPECT_EQ(action->updates, 0) << "not running yet";
    enter(root);
    manager->update(0.1f);
    EXPECT_EQ(action->updates, 1);

    GxRetainRef keep(child);
    // Without cleanup the action stays with the manager, paused, and goes on from where it was
    // when the child is added again below.
    root->removeChild(child, false);
    manager->update(0.1f);
    EXPECT_EQ(action->updates, 1) << "exited: paused, not removed";
    EXPECT_EQ(child->getActionByTag(5), action);
    root->addChild(child);
    manager->update(0.1f);
    EXPECT_EQ(action->updates, 2);

    child->stopAction(action);
    EXPECT_EQ(child->getActionByTag(5), nullptr);
    child->runAction(Endless::create());
    // Switching managers leaves nothing behind in the old one.
    auto* other = new GxActionManager();
    child->setActionManager(other);
    // An action without a tag carries -1, which the lookup takes as an unsigned value. Finding
    // none shows that the change of manager stopped the untagged action just started.
    EXPECT_EQ(manager->getActionByTag(static_cast<unsigned int>(-1), child), nullptr);
    // Null is ignored, so a node cannot be left without a manager this way.
    child->setActionManager(nullptr);
    EXPECT_EQ(child->getActionManager(), other);
    child->stopAllActions();
    root->onExit();
    root->cleanup();
    other->release();
    manager->release();
}

// Pairs a setter with the getter of the value the shader gets, so that one test body serves the
// hue, saturation and value shifts.
struct ShiftCase {
    void (GxNode::*setter)(float);
    float (GxNode::*shaderValue)() const;
    float input;
    float expected;
};

class GxNodeColorShiftTest : public GxPooledTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(GxNodeColorShiftTest, ShaderValuesKeepTheSignAndDropWholeTurns) {
    const ShiftCase& c = GetParam();
    GxNode* n = GxNode::create();
    (n->*c.setter)(c.input);
    EXPECT_FLOAT_EQ((n->*c.shaderValue)(), c.expected);
}

// Hue is divided by 360: -90 gives -0.25, and 450 is one turn plus 90, giving 0.25. Saturation and
// value are divided by 100: 250 gives 2.5 and keeps 0.5, while -150 keeps -0.5. The sign survives,
// so a negative shift is not wrapped to a positive one.
INSTANTIATE_TEST_SUITE_P(
    Cases, GxNodeColorShiftTest,
    ::testing::Values(ShiftCase{&GxNode::setHueShift, &GxNode::getHueShaderValue, -90.0f, -0.25f},
                      ShiftCase{&GxNode::setHueShift, &GxNode::getHueShaderValue, 450.0f, 0.25f},
                      ShiftCase{&GxNode::setHueShift, &GxNode::getHueShaderValue, 720.0f, 0.0f},
                      ShiftCase{&GxNode::setValueShift, &GxNode::getValueShaderValue, 250.0f, 0.5f},
                      ShiftCase{&GxNode::setSaturationShift, &GxNode::getSaturationShaderValue, -150.0f,
                                -0.5f}));

TEST_F(GxNodeTest, OnlyAChangeOfTheColorShiftFlagChoosesTheProgramAgain) {
    LoggingNode* n = node("n");
    n->setHueShift(-90.0f);
    n->setValueShift(250.0f);
    EXPECT_FLOAT_EQ(n->getHueShift(), -90.0f);
    // Changing the amounts alone asks for no program; only the flag does.
    EXPECT_EQ(n->programUpdates, 0);
    n->setColorShiftEnabled(true);
    // Setting the flag to the value it already has does nothing, so the count stays at 1.
    n->setColorShiftEnabled(true);
    EXPECT_TRUE(n->isColorShiftEnabled());
    EXPECT_EQ(n->programUpdates, 1);
    n->setColorShiftEnabled(false);
    EXPECT_EQ(n->programUpdates, 2);
}

class Counter : public GxComponent {
public:
    void update(float) override { ++updates; }
    int updates = 0;
};

TEST_F(GxNodeTest, ComponentsUpdateWithTheNodeUntilTheLastOneGoes) {
    auto* scheduler = new GxScheduler();
    GxNode* n = GxNode::create();
    n->setScheduler(scheduler);
    // The test keeps the reference from new, so the counter can still be read after the node has
    // dropped the component.
    auto* part = new Counter();
    part->setName("part");
    EXPECT_TRUE(n->addComponent(part));
    n->onEnter();
    n->scheduleUpdate();
    scheduler->update(0.1f);
    EXPECT_EQ(part->updates, 1);
    n->removeAllComponents();
    // Losing its last component must not leave the node paused in the scheduler.
    EXPECT_FALSE(scheduler->isTargetPaused(n));
    scheduler->update(0.1f);
    EXPECT_EQ(part->updates, 1);
    EXPECT_FALSE(n->removeComponent("part"));
    n->onExit();
    part->release();
    scheduler->release();
}

TEST_F(GxNodeTest, AVisitWithDirtyTransformsAllocatesNothing) {
    if (!GxAllocationCounter::isAvailable()) {
        GTEST_SKIP() << "allocations are counted through the sanitizer runtime";
    }
    GxNode* root = GxNode::create();
    std::vector<GxNode*> nodes;
    for (int i = 0; i < 20; ++i) {
        GxNode* branch = GxNode::create();
        // The z orders run through -1, 0 and 1, so the branches use both the pass before the
        // root's draw and the one after it.
        root->addChild(branch, i % 3 - 1);
        for (int j = 0; j < 10; ++j) {
            GxNode* leaf = GxNode::create();
            branch->addChild(leaf, j % 2);
            nodes.push_back(leaf);
        }
    }
    // A first visit outside the counter lets buffers that are made or grown once reach their size,
    // so that only the cost of a repeated frame is counted.
    root->visit();
    std::size_t allocations = 0;
    {
        GxAllocationCounter counter;
        for (int frame = 0; frame < 5; ++frame) {
            // The 200 leaves lie in groups of ten per branch, so a step of 10 dirties one leaf in
            // each of the 20 branches, a different one each frame.
            for (std::size_t i = static_cast<std::size_t>(frame); i < nodes.size(); i += 10) {
                nodes[i]->setPosition(static_cast<float>(frame), 1.0f);
                nodes[i]->setRotation(static_cast<float>(i));
            }
            // Reordering makes the first branch sort its children again, so the sorting is
            // measured as well.
            nodes[static_cast<std::size_t>(frame)]->getParent()->reorderChild(nodes[frame], 1);
            root->visit();
        }
        // Read before the counter goes out of scope, and checked outside it, so the work of the
        // assertion is not counted.
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace gx::test
