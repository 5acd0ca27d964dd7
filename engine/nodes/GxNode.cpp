/*
 * Keeps a tree of drawable nodes, each drawing itself between its children of negative z and the
 * rest. A parent holds its children in a retained array, while the link back up is a plain pointer
 * that is cleared when the two part. Running state travels down the tree: entering resumes a
 * node's scheduled calls and actions, exiting pauses them, and cleanup drops them. A changed scale
 * or z order only marks something stale: the matrix is rebuilt when next asked for, the children
 * sorted at the next visit.
 */
#include "engine/nodes/GxNode.h"

#include <cmath>
#include <utility>

#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/actions/GxActionManager.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxRenderer.h"
#include "engine/input/GxTouch.h"
#include "engine/math/GxMat4.h"
#include "engine/math/GxMatrixStack.h"
#include "engine/math/TransformUtils.h"
#include "engine/nodes/GxCamera.h"
#include "engine/nodes/GxComponentContainer.h"
#include "engine/nodes/GxGridBase.h"
#include "engine/services/GxScriptEngineManager.h"

namespace gx {

namespace {

constexpr unsigned int kChildrenCapacity = 4;
// Pi / 180, so 180 degrees times this gives about 3.1415926 radians.
constexpr float kRadiansPerDegree = 0.017453292f;

// Children lie scattered over the heap, so a walk over thousands of them (moving sprites) waits on memory
// at every child; asking for the one a few places ahead while this one is worked on hides most of that.
// The lines asked for hold what a visit and a transform update read: the node's first fields and, for a
// sprite, its quad.
constexpr unsigned int kPrefetchAhead = 4;
constexpr unsigned int kPrefetchBytes = 512;

// An index past the end is ignored, so callers can add kPrefetchAhead without checking how many
// children are left.
void prefetchChild(const GxArray* children, unsigned int index) {
    if (index < children->count()) {
        const auto* at = reinterpret_cast<const char*>(children->objectAtIndex(index));
        // Eight requests, 64 bytes apart. A prefetch is only a hint and does not fault on a bad
        // address, so an object shorter than 512 bytes needs no check.
        for (unsigned int offset = 0; at != nullptr && offset < kPrefetchBytes; offset += 64) {
            __builtin_prefetch(at + offset);
        }
    }
}

// Process-wide: a child added or reordered takes the next value, so among siblings of equal z order it
// sorts after every one that was drawn since (drawing resets a node's value to 0).
std::uint32_t s_globalOrderOfArrival = 1;

// Children by z order, then by order of arrival; null slots sort last.
bool childComesBefore(const GxObject* a, const GxObject* b) {
    // Two nulls compare as equal (false both ways), which keeps this a strict ordering as a sort
    // requires.
    if (!b) {
        return a != nullptr;
    }
    if (!a) {
        return false;
    }
    const auto* left = static_cast<const GxNode*>(a);
    const auto* right = static_cast<const GxNode*>(b);
    const int leftZ = left->getZOrder();
    const int rightZ = right->getZOrder();
    // With z 0 and arrivals 0, 0 and 7, the child with 7 goes last. The two zeros compare as
    // equal, so they keep their places only because the sort is stable.
    return leftZ < rightZ || (leftZ == rightZ && left->getOrderOfArrival() < right->getOrderOfArrival());
}

void removeScriptHandler(int handler) {
    if (GxScriptEngineProtocol* engine = GxScriptEngineManager::sharedManager()->getScriptEngine()) {
        engine->removeScriptHandler(handler);
    }
}

}  // namespace

GxNode* GxNode::create() {
    auto* node = new GxNode();
    return gxAutoreleaseIfInit(node, node->init());
}

// Both managers are set from the start and their setters refuse null, so the rest of the class
// calls them without a check.
GxNode::GxNode() {
    GxDirector* director = GxDirector::sharedDirector();
    gxAssignRetained(m_scheduler, director->getScheduler());
    gxAssignRetained(m_actionManager, director->getActionManager());
}

GxNode::~GxNode() {
    unregisterScriptHandler();
    // The scheduler and the action manager retain what they hold, so a node being destroyed is in
    // neither; dropping it anyway keeps that true whatever a subclass did.
    m_scheduler->unscheduleAllForTarget(this);
    m_actionManager->removeAllActionsFromTarget(this);
    // Before the scheduler goes: removing the last component stops the node's update through it.
    if (m_componentContainer) {
        m_componentContainer->removeAll();
        delete m_componentContainer;
        m_componentContainer = nullptr;
    }

    gxReleaseNull(m_actionManager);
    gxReleaseNull(m_scheduler);
    gxReleaseNull(m_camera);
    gxReleaseNull(m_grid);
    gxReleaseNull(m_shaderProgram);
    gxReleaseNull(m_userObject);
    if (m_children) {
        // A child may outlive this node if someone else retains it, and its parent pointer is not
        // a retained one: cleared here, it cannot dangle.
        for (auto* child : GxArrayOf<GxNode>(m_children)) {
            child->setParent(nullptr);
        }
        gxReleaseNull(m_children);
    }
    if (m_destroyCallback) {
        // Moved to a local first, so the member is already empty while the callback runs. The
        // callback comes last: by then the children, the scheduler and the action manager are
        // released, and it must not use them through this node.
        const std::function<void()> callback = std::move(m_destroyCallback);
        m_destroyCallback = nullptr;
        callback();
    }
}

void GxNode::update(float dt) {
    if (m_componentContainer && !m_componentContainer->isEmpty()) {
        m_componentContainer->visit(dt);
    }
}

bool GxNode::init() {
    return true;
}

std::function<void()> GxNode::getDestroyCallback() const {
    return m_destroyCallback;
}

void GxNode::setDestroyCallback(const std::function<void()>& callback) {
    m_destroyCallback = callback;
}

void GxNode::setZOrder(int z) {
    // The parent hears of it first: sprites and batch nodes ignore a reorder to the z a child already
    // has, and every reorderChild stores the z itself.
    if (m_parent) {
        m_parent->reorderChild(this, z);
    }
    setZOrderValue(z);
}

void GxNode::setZOrderValue(int z) {
    m_zOrder = z;
}

int GxNode::getZOrder() const {
    return m_zOrder;
}

void GxNode::setVertexZ(float z) {
    m_vertexZ = z;
}

float GxNode::getVertexZ() const {
    return m_vertexZ;
}

void GxNode::setScaleX(float scaleX) {
    m_scaleX = scaleX;
    markTransformDirty();
}

float GxNode::getScaleX() const {
    return m_scaleX;
}

void GxNode::setScaleY(float scaleY) {
    m_scaleY = scaleY;
    markTransformDirty();
}

float GxNode::getScaleY() const {
    return m_scaleY;
}

void GxNode::setScale(float scale) {
    m_scaleX = m_scaleY = scale;
    markTransformDirty();
}

// Gives the x scale only: after setScale(2, 3) it returns 2.
float GxNode::getScale() const {
    return m_scaleX;
}

void GxNode::setScale(float scaleX, float scaleY) {
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    markTransformDirty();
}

const GxPoint& GxNode::getPosition() const {
    return m_position;
}

void GxNode::setPosition(float x, float y) {
    setPosition(GxPoint(x, y));
}

void GxNode::getPosition(float* x, float* y) const {
    if (x) {
        *x = m_position.x;
    }
    if (y) {
        *y = m_position.y;
    }
}

void GxNode::setPositionX(float x) {
    setPosition(GxPoint(x, m_position.y));
}

float GxNode::getPositionX() const {
    return m_position.x;
}

void GxNode::setPositionY(float y) {
    setPosition(GxPoint(m_position.x, y));
}

float GxNode::getPositionY() const {
    return m_position.y;
}

void GxNode::setSkewX(float skewX) {
    m_skewX = skewX;
    markTransformDirty();
}

float GxNode::getSkewX() const {
    return m_skewX;
}

void GxNode::setSkewY(float skewY) {
    m_skewY = skewY;
    markTransformDirty();
}

float GxNode::getSkewY() const {
    return m_skewY;
}

void GxNode::setAnchorPoint(const GxPoint& anchorPoint) {
    if (anchorPoint.equals(m_anchorPoint)) {
        return;
    }
    // The anchor in points is derived from the anchor and the content size, so both setters work
    // it out again: a 100 by 40 node with anchor (0.5, 0.5) has (50, 20).
    m_anchorPoint = anchorPoint;
    m_anchorPointInPoints =
        GxPoint(m_contentSize.width * m_anchorPoint.x, m_contentSize.height * m_anchorPoint.y);
    markTransformDirty();
}

const GxPoint& GxNode::getAnchorPoint() const {
    return m_anchorPoint;
}

const GxPoint& GxNode::getAnchorPointInPoints() const {
    return m_anchorPointInPoints;
}

void GxNode::setContentSize(const GxSize& size) {
    // An unchanged size leaves the cached transform valid, so setting the same size every frame
    // costs no matrix rebuild.
    if (size.equals(m_contentSize)) {
        return;
    }
    m_contentSize = size;
    m_anchorPointInPoints =
        GxPoint(m_contentSize.width * m_anchorPoint.x, m_contentSize.height * m_anchorPoint.y);
    markTransformDirty();
}

const GxSize& GxNode::getContentSize() const {
    return m_contentSize;
}

void GxNode::setVisible(bool visible) {
    m_visible = visible;
}

bool GxNode::isVisible() const {
    return m_visible;
}

void GxNode::setRotation(float rotation) {
    m_rotationX = m_rotationY = rotation;
    markTransformDirty();
}

// Gives the x angle only; the y angle differs from it once setRotationX or setRotationY has been
// used alone.
float GxNode::getRotation() const {
    return m_rotationX;
}

void GxNode::setRotationX(float rotationX) {
    m_rotationX = rotationX;
    markTransformDirty();
}

float GxNode::getRotationX() const {
    return m_rotationX;
}

void GxNode::setRotationY(float rotationY) {
    m_rotationY = rotationY;
    markTransformDirty();
}

float GxNode::getRotationY() const {
    return m_rotationY;
}

void GxNode::setOrderOfArrival(std::uint32_t orderOfArrival) {
    m_orderOfArrival = orderOfArrival;
}

std::uint32_t GxNode::getOrderOfArrival() const {
    return m_orderOfArrival;
}

void GxNode::setGLServerState(int state) {
    m_glServerState = state;
}

int GxNode::getGLServerState() const {
    return m_glServerState;
}

void GxNode::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore != m_ignoreAnchorPointForPosition) {
        m_ignoreAnchorPointForPosition = ignore;
        markTransformDirty();
    }
}

bool GxNode::isIgnoreAnchorPointForPosition() const {
    return m_ignoreAnchorPointForPosition;
}

void GxNode::addChild(GxNode* child) {
    if (child) {
        addChild(child, child->m_zOrder, child->m_tag);
    } else {
        // Null is still passed on, so that the full overload logs it in one place.
        addChild(child, 0, -1);
    }
}

void GxNode::addChild(GxNode* child, int zOrder) {
    addChild(child, zOrder, child ? child->m_tag : -1);
}

// A child in two arrays, or a node above itself, would corrupt the tree (and loop in every walk).
bool GxNode::canAddChild(GxNode* child) {
    if (!child) {
        GxLog("GxNode::addChild: the child is null");
        return false;
    }
    if (child->m_parent) {
        GxLog("GxNode::addChild: the child already has a parent");
        return false;
    }
    for (GxNode* ancestor = this; ancestor; ancestor = ancestor->m_parent) {
        if (ancestor == child) {
            GxLog("GxNode::addChild: a node cannot be added below itself");
            return false;
        }
    }
    return true;
}

void GxNode::addChild(GxNode* child, int zOrder, int tag) {
    if (!canAddChild(child)) {
        return;
    }
    if (!m_children) {
        gxAssignRetained(m_children, GxArray::createWithCapacity(kChildrenCapacity));
    }
    // Only marks the order stale. The sort waits for the next visit, so adding a hundred children
    // costs one sort and not a hundred.
    m_reorderChildDirty = true;
    m_children->addObject(child);
    child->setZOrderValue(zOrder);
    child->m_tag = tag;
    child->setParent(this);
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    // A child that joins a running parent has missed the parent's onEnter, so it is caught up
    // here. Its parent, tag and z are set by now and can be used from its onEnter. The second
    // callback follows only if this node's own transition has already finished; otherwise it
    // arrives with the parent's.
    if (m_running) {
        child->onEnter();
        if (m_transitionFinished) {
            child->onEnterTransitionDidFinish();
        }
    }
}

// Looks at direct children only and returns the first match in array order. When siblings share a
// tag, a sort can change which one that is.
GxNode* GxNode::getChildByTag(int tag) {
    if (!m_children) {
        return nullptr;
    }
    for (auto* child : GxArrayOf<GxNode>(m_children)) {
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

GxArray* GxNode::getChildren() {
    return m_children;
}

unsigned int GxNode::getChildrenCount() const {
    return m_children ? m_children->count() : 0;
}

// Only stores the pointer. Retaining the parent would make a cycle with the child array, and
// neither would ever be freed.
void GxNode::setParent(GxNode* parent) {
    m_parent = parent;
}

GxNode* GxNode::getParent() {
    return m_parent;
}

void GxNode::removeFromParent() {
    removeFromParentAndCleanup(true);
}

// Does nothing without a parent. The parent's array may hold the last reference, so a caller that
// goes on using the node must retain it first.
void GxNode::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) {
        m_parent->removeChild(this, cleanup);
    }
}

void GxNode::removeChild(GxNode* child) {
    removeChild(child, true);
}

// A null or a node that is not a direct child is ignored. With cleanup false the child keeps its
// scheduled calls and actions, paused by onExit if the parent was running, so it can be added
// again and carry on.
void GxNode::removeChild(GxNode* child, bool cleanup) {
    if (!m_children || !child || !m_children->containsObject(child)) {
        return;
    }
    // The child's own exit may drop the last other reference to it.
    GxRetainRef keep(child);
    // Exit comes before cleanup, and both come before the parent pointer is cleared, so the
    // child's overrides can still reach its parent.
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->setParent(nullptr);
    m_children->removeObject(child);
}

void GxNode::removeChildByTag(int tag) {
    removeChildByTag(tag, true);
}

void GxNode::removeChildByTag(int tag, bool cleanup) {
    if (GxNode* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void GxNode::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void GxNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (!m_children || m_children->count() == 0) {
        return;
    }
    forEachChild([this, cleanup](GxNode* child) {
        if (m_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
        child->setParent(nullptr);
    });
    // Emptied in one go after the walk; taking children out one by one inside it would shift the
    // array under the iteration.
    m_children->removeAllObjects();
}

// Gives the child a fresh arrival number even when its z stays the same, so it moves behind its
// equals in the array and is drawn after them.
void GxNode::reorderChild(GxNode* child, int zOrder) {
    if (!child) {
        return;
    }
    m_reorderChildDirty = true;
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->setZOrderValue(zOrder);
}

// Cheap to call on every visit: without an add or a reorder since the last sort, it only tests the
// flag.
void GxNode::sortAllChildren() {
    if (m_reorderChildDirty) {
        if (m_children) {
            m_children->sortStable(&childComesBefore);
        }
        m_reorderChildDirty = false;
    }
}

GxGridBase* GxNode::getGrid() {
    return m_grid;
}

void GxNode::setGrid(GxGridBase* grid) {
    gxAssignRetained(m_grid, grid);
}

int GxNode::getTag() const {
    return m_tag;
}

void GxNode::setTag(int tag) {
    m_tag = tag;
}

void* GxNode::getUserData() {
    return m_userData;
}

// A raw pointer that the node neither retains nor frees, so the caller must keep it alive;
// setUserObject is the retained counterpart.
void GxNode::setUserData(void* userData) {
    m_userData = userData;
}

GxObject* GxNode::getUserObject() {
    return m_userObject;
}

void GxNode::setUserObject(GxObject* userObject) {
    gxAssignRetained(m_userObject, userObject);
}

GxGLProgram* GxNode::getShaderProgram() {
    return m_shaderProgram;
}

void GxNode::setShaderProgram(GxGLProgram* program) {
    gxAssignRetained(m_shaderProgram, program);
}

// Made on first use, so a node that never asks for a camera pays nothing in transform. Merely
// calling this getter creates one, which then takes part in every later transform.
GxCamera* GxNode::getCamera() {
    if (!m_camera) {
        m_camera = new GxCamera();
    }
    return m_camera;
}

bool GxNode::isRunning() const {
    return m_running;
}

void GxNode::registerScriptHandler(int handler) {
    unregisterScriptHandler();
    m_scriptHandler = handler;
}

void GxNode::unregisterScriptHandler() {
    // 0 stands for no handler, which makes a second call, such as the destructor's, do nothing.
    if (m_scriptHandler) {
        removeScriptHandler(m_scriptHandler);
        m_scriptHandler = 0;
    }
}

void GxNode::onEnter() {
    m_transitionFinished = false;
    // Set before the children are walked, so a child added by another child's onEnter is entered
    // at once by addChild.
    m_running = true;
    forEachChild([](GxNode* child) {
        // Keeps a child that addChild has already entered during this walk from being entered
        // twice.
        if (!child->isRunning()) {
            child->onEnter();
        }
    });
    // Calls scheduled and actions run before the node was running were added paused; they start
    // here, after the children have entered.
    m_scheduler->resumeTarget(this);
    m_actionManager->resumeTarget(this);
}

void GxNode::onEnterTransitionDidFinish() {
    // Remembered for children added later: addChild reads it to decide whether they get this
    // callback at once. onEnter clears it again.
    m_transitionFinished = true;
    forEachChild([](GxNode* child) { child->onEnterTransitionDidFinish(); });
}

// Pauses instead of removing, so a node that enters again resumes where it stopped. Dropping the
// registrations is left to cleanup.
void GxNode::onExit() {
    m_scheduler->pauseTarget(this);
    m_actionManager->pauseTarget(this);
    m_running = false;
    forEachChild([](GxNode* child) { child->onExit(); });
}

void GxNode::onExitTransitionDidStart() {
    forEachChild([](GxNode* child) { child->onExitTransitionDidStart(); });
}

// Covers the whole subtree. It does not touch the running flag or the parent link, which belong to
// onExit and removeChild.
void GxNode::cleanup() {
    // The node's registrations may hold its last references.
    GxRetainRef keepAlive(this);
    // Stopped, not only removed: an action kept elsewhere must not point at this node once it is gone.
    m_actionManager->stopAndRemoveAllActionsFromTarget(this);
    unscheduleAllSelectors();
    forEachChild([](GxNode* child) { child->cleanup(); });
}

void GxNode::draw() {}

void GxNode::visit() {
    // Skips the whole subtree, but hiding pauses nothing: scheduled calls and actions go on while
    // the node is invisible.
    if (!m_visible) {
        return;
    }
    gxGLPushMatrix();
    const bool gridActive = m_grid && m_grid->isActive();
    // The grid's beforeDraw comes ahead of transform, so it runs before this node's own matrix is
    // multiplied in.
    if (gridActive) {
        m_grid->beforeDraw();
    }
    transform();
    if (m_children && m_children->count() > 0) {
        sortAllChildren();
        // By index with the count read again: a visit may add children.
        unsigned int i = 0;
        for (; i < m_children->count(); ++i) {
            prefetchChild(m_children, i + kPrefetchAhead);
            auto* child = static_cast<GxNode*>(m_children->objectAtIndex(i));
            // Children with z below 0 go behind the node. With z orders -1, 0 and 2 this loop
            // visits the first and stops at index 1, where the second loop takes over. Nulls sort
            // last, so none with a negative z can follow one.
            if (!child || child->getZOrder() >= 0) {
                break;
            }
            child->visit();
        }
        draw();
        GxRenderer::sharedRenderer()->endNode();
        for (; i < m_children->count(); ++i) {
            prefetchChild(m_children, i + kPrefetchAhead);
            if (auto* child = static_cast<GxNode*>(m_children->objectAtIndex(i))) {
                child->visit();
            }
        }
    } else {
        draw();
        GxRenderer::sharedRenderer()->endNode();
    }
    // Drawn, so its place in the sorted array now holds its rank. The stable sort keeps it among
    // its equals, and any sibling added later has a number above 0.
    m_orderOfArrival = 0;
    // Tested again because the visits and the draw in between may have removed the grid or
    // switched it off.
    if (gridActive && m_grid && m_grid->isActive()) {
        m_grid->afterDraw(this);
    }
    gxGLPopMatrix();
}

// The first half of a visit for a node that draws in its own way. It pushes a matrix, so each call
// needs one endVisitDrawing, given the value returned here, to pop it.
bool GxNode::beginVisitDrawing() {
    gxGLPushMatrix();
    const bool gridActive = m_grid && m_grid->isActive();
    if (gridActive) {
        m_grid->beforeDraw();
        transformAncestors();
    }
    transform();
    return gridActive;
}

// Takes the flag from beginVisitDrawing instead of asking the grid again, so afterDraw pairs with
// beforeDraw. A grid that was active must therefore still be set here.
void GxNode::endVisitDrawing(bool gridActive) {
    GxRenderer::sharedRenderer()->endNode();
    if (gridActive) {
        m_grid->afterDraw(this);
    }
    gxGLPopMatrix();
    m_orderOfArrival = 0;
}

// The node's own content rectangle in its parent's space; children that reach outside it are not
// counted.
GxRect GxNode::boundingBox() {
    const GxRect rect(0.0f, 0.0f, m_contentSize.width, m_contentSize.height);
    return GxRectApplyAffineTransform(rect, nodeToParentTransform());
}

void GxNode::setActionManager(GxActionManager* actionManager) {
    if (actionManager == m_actionManager) {
        return;
    }
    if (!actionManager) {
        GxLog("GxNode::setActionManager: a node needs an action manager");
        return;
    }
    // Removed while the old manager is still at hand. The actions are not carried over, so any
    // that should go on must be run again.
    m_actionManager->removeAllActionsFromTarget(this);
    gxAssignRetained(m_actionManager, actionManager);
}

GxActionManager* GxNode::getActionManager() {
    return m_actionManager;
}

void GxNode::setScheduler(GxScheduler* scheduler) {
    if (scheduler == m_scheduler) {
        return;
    }
    if (!scheduler) {
        GxLog("GxNode::setScheduler: a node needs a scheduler");
        return;
    }
    // As with the action manager, what was scheduled on the old scheduler, the update included, is
    // dropped and not moved.
    m_scheduler->unscheduleAllForTarget(this);
    gxAssignRetained(m_scheduler, scheduler);
}

GxScheduler* GxNode::getScheduler() {
    return m_scheduler;
}

void GxNode::updateTransform() {
    forEachChild([](GxNode* child) { child->updateTransform(); });
}

// Maps a point in this node's space to its parent's. The result is cached until a setter marks it
// dirty, so a node that stands still costs one test per call.
GxAffineTransform GxNode::nodeToParentTransform() {
    if (!m_transformDirty) {
        return m_transform;
    }
    float x = m_position.x;
    float y = m_position.y;
    const float apx = m_anchorPointInPoints.x;
    const float apy = m_anchorPointInPoints.y;
    // Makes the position place the bottom-left corner, at scale 1 and without rotation or skew.
    // The shift is unscaled, so scaling still happens about the anchor: with an anchor 50 points
    // in and position 200, the anchor stays at x = 250 whatever the scale.
    if (m_ignoreAnchorPointForPosition) {
        x += apx;
        y += apy;
    }

    float cx = 1.0f;
    float sx = 0.0f;
    float cy = 1.0f;
    float sy = 0.0f;
    if (m_rotationX != 0.0f || m_rotationY != 0.0f) {
        // The sine and cosine of one angle come from one sincos call, and a plain rotation (both angles
        // alike) needs only one: this runs for every moving sprite in every frame.
        const float radiansX = m_rotationX * kRadiansPerDegree;
        cx = std::cos(radiansX);
        // The sine is negated so that positive angles turn clockwise with y pointing up: at 90
        // degrees and scale 1, the point (1, 0) goes to (0, -1).
        sx = -std::sin(radiansX);
        if (m_rotationY == m_rotationX) {
            cy = cx;
            sy = sx;
        } else {
            const float radiansY = m_rotationY * kRadiansPerDegree;
            cy = std::cos(radiansY);
            sy = -std::sin(radiansY);
        }
    }

    const bool needsSkew = m_skewX != 0.0f || m_skewY != 0.0f;
    const bool hasAnchor = !m_anchorPointInPoints.equals(GxPointZero);
    // Without skew the anchor folds into the translation: the anchor lands on (x, y).
    if (!needsSkew && hasAnchor) {
        // With position (200, 100), anchor (50, 25) in points, scale 2 and no rotation, the
        // translation becomes (100, 50). The anchor then lands on 50 * 2 + 100 = 200 and 25 * 2 +
        // 50 = 100, the position.
        x += -cy * apx * m_scaleX + sx * apy * m_scaleY;
        y += -sy * apx * m_scaleX - cx * apy * m_scaleY;
    }
    m_transform = GxAffineTransformMake(cy * m_scaleX, sy * m_scaleX, -sx * m_scaleY, cx * m_scaleY, x, y);

    if (needsSkew) {
        const GxAffineTransform skew =
            GxAffineTransformMake(1.0f, std::tan(m_skewY * kRadiansPerDegree),
                                  std::tan(m_skewX * kRadiansPerDegree), 1.0f, 0.0f, 0.0f);
        // Concatenation applies its first argument first, so points are skewed before they are
        // scaled and rotated. The order matters: the other way round would skew along the parent's
        // axes.
        m_transform = GxAffineTransformConcat(skew, m_transform);
        if (hasAnchor) {
            // The anchor could not be folded in above because the skew moves it too. Translating
            // here acts before everything else: the anchor goes to the origin, which skew, scale
            // and rotation leave in place, and from there to (x, y).
            m_transform = GxAffineTransformTranslate(m_transform, -apx, -apy);
        }
    }
    m_transformDirty = false;
    return m_transform;
}

GxAffineTransform GxNode::parentToNodeTransform() {
    // Has its own flag, since the inverse is wanted far less often than the transform and is
    // worked out only when asked for.
    if (m_inverseDirty) {
        m_inverse = GxAffineTransformInvert(nodeToParentTransform());
        m_inverseDirty = false;
    }
    return m_inverse;
}

// Goes from the node outwards: each step applies one more ancestor's transform after those below
// it, up to the root.
GxAffineTransform GxNode::nodeToWorldTransform() {
    GxAffineTransform t = nodeToParentTransform();
    for (GxNode* p = m_parent; p; p = p->getParent()) {
        t = GxAffineTransformConcat(t, p->nodeToParentTransform());
    }
    return t;
}

// Not cached, because a change in any ancestor would make it stale. Each call walks to the root
// and inverts, so code converting many points should fetch it once.
GxAffineTransform GxNode::worldToNodeTransform() {
    return GxAffineTransformInvert(nodeToWorldTransform());
}

bool GxNode::addComponent(GxComponent* component) {
    // Made at the first component: few nodes ever have one, and every node would pay an allocation.
    if (!m_componentContainer) {
        if (!component) {
            return false;
        }
        // The container calls back into this node to stop its update. It may capture this because
        // the destructor deletes the container before the node is gone.
        m_componentContainer = new GxComponentContainer(this, [this] { unscheduleUpdate(); });
    }
    return m_componentContainer->add(component);
}

bool GxNode::removeComponent(const char* name) {
    return m_componentContainer && m_componentContainer->remove(name);
}

bool GxNode::removeComponent(GxComponent* component) {
    return m_componentContainer && m_componentContainer->remove(component);
}

void GxNode::removeAllComponents() {
    if (m_componentContainer) {
        m_componentContainer->removeAll();
    }
}

float GxNode::getHueShift() const {
    return m_hueShift;
}

// Keeps the degrees for the getter and derives the shader's value once here, so drawing need not
// convert it each time.
void GxNode::setHueShift(float degrees) {
    m_hueShift = degrees;
    m_hueShaderValue = gxColorShiftUniformValue(degrees, 360.0f);
}

float GxNode::getSaturationShift() const {
    return m_saturationShift;
}

void GxNode::setSaturationShift(float percent) {
    m_saturationShift = percent;
    m_saturationShaderValue = gxColorShiftUniformValue(percent, 100.0f);
}

float GxNode::getValueShift() const {
    return m_valueShift;
}

void GxNode::setValueShift(float percent) {
    m_valueShift = percent;
    m_valueShaderValue = gxColorShiftUniformValue(percent, 100.0f);
}

bool GxNode::isColorShiftEnabled() const {
    return m_colorShiftEnabled;
}

void GxNode::setColorShiftEnabled(bool enabled) {
    // Only a real change reaches updateShaderProgram, which does nothing here and is there for
    // subclasses to choose another program.
    if (enabled != m_colorShiftEnabled) {
        m_colorShiftEnabled = enabled;
        updateShaderProgram();
    }
}

void GxNode::updateShaderProgram() {}

void GxNode::reservedHook() {}

void GxNode::onResume(GxObject*) {}

GxAction* GxNode::runAction(GxAction* action) {
    if (!action) {
        return nullptr;
    }
    // Added paused while the node is not running; onEnter resumes it. An action can thus be given
    // to a node before it joins the scene without losing any of its time.
    m_actionManager->addAction(action, this, !m_running);
    return action;
}

void GxNode::stopAllActions() {
    m_actionManager->removeAllActionsFromTarget(this);
}

void GxNode::stopAction(GxAction* action) {
    m_actionManager->removeAction(action);
}

GxAction* GxNode::getActionByTag(int tag) {
    // The cast wraps negative tags: -1 is looked up as 4294967295.
    return m_actionManager->getActionByTag(static_cast<unsigned int>(tag), this);
}

void GxNode::scheduleUpdate() {
    m_scheduler->scheduleUpdateForTarget(this, 0, !m_running);
}

void GxNode::unscheduleUpdate() {
    m_scheduler->unscheduleUpdateForTarget(this);
}

void GxNode::schedule(GxSchedulerSelector selector) {
    schedule(selector, 0.0f);
}

void GxNode::schedule(GxSchedulerSelector selector, float interval) {
    // Paused until onEnter when the node is not running, as with actions; the same goes for
    // scheduleUpdate and scheduleOnce.
    m_scheduler->scheduleSelector(selector, this, interval, kGxRepeatForever, 0.0f, !m_running);
}

void GxNode::scheduleOnce(GxSchedulerSelector selector, float delay) {
    m_scheduler->scheduleSelector(selector, this, 0.0f, 0, delay, !m_running);
}

void GxNode::unschedule(GxSchedulerSelector selector) {
    if (selector) {
        m_scheduler->unscheduleSelector(selector, this);
    }
}

void GxNode::unscheduleAllSelectors() {
    m_scheduler->unscheduleAllForTarget(this);
}

GxPoint GxNode::convertToNodeSpace(const GxPoint& worldPoint) {
    return GxPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

GxPoint GxNode::convertToWorldSpace(const GxPoint& nodePoint) {
    return GxPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

// Measured from the anchor instead of the bottom-left corner: a point at (60, 30) in node space
// with the anchor at (50, 20) gives (10, 10).
GxPoint GxNode::convertToNodeSpaceAR(const GxPoint& worldPoint) {
    return convertToNodeSpace(worldPoint) - m_anchorPointInPoints;
}

// The touch is read without a check, so it must not be null.
GxPoint GxNode::convertTouchToNodeSpace(GxTouch* touch) {
    return GxPointApplyAffineTransform(touch->getLocation(), worldToNodeTransform());
}

// Multiplies onto the current matrix, so the caller must have pushed one and must pop it after
// drawing.
void GxNode::transform() {
    GxMat4 matrix;
    CGAffineToGL(nodeToParentTransform(), matrix.m);
    // Index 14 is the z translation in GL's column-major order; the 2D affine transform has no
    // depth of its own to put there.
    matrix.m[14] = m_vertexZ;
    gxGLMultMatrix(matrix);

    // The camera works about the anchor: the origin is moved there, the camera applied, and the
    // origin moved back. While a grid is active the node's camera is left out here.
    if (m_camera && !(m_grid && m_grid->isActive())) {
        const float apx = m_anchorPointInPoints.x;
        const float apy = m_anchorPointInPoints.y;
        const bool translate = apx != 0.0f || apy != 0.0f;
        if (translate) {
            gxGLTranslatef(apx, apy, 0.0f);
        }
        m_camera->locate();
        if (translate) {
            gxGLTranslatef(-apx, -apy, 0.0f);
        }
    }
}

// Recurses before it multiplies, so the root's transform goes in first and the direct parent's
// last. This node's own is left to the caller.
void GxNode::transformAncestors() {
    if (m_parent) {
        m_parent->transformAncestors();
        m_parent->transform();
    }
}

template <class F>
void GxNode::forEachChild(F f) {
    if (!m_children) {
        return;
    }
    unsigned int i = 0;
    for (GxObject* object : *m_children) {
        prefetchChild(m_children, i++ + kPrefetchAhead);
        // The callback may take the child out of the tree; this reference keeps it alive until the
        // callback returns.
        GxRetainRef keep(object);
        f(static_cast<GxNode*>(object));
    }
}

}  // namespace gx
