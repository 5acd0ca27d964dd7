/*
 * Moves one child node, the container, behind a clipped window, driven by fingers, timers and
 * direct calls. The touch handlers keep the fingers that are down in m_touches: one finger turns
 * into setContentOffset steps, two into setZoomScale. Lifting a finger that dragged starts a
 * per-frame glide with the last drag step, and the glide ends in relocateContainer, which springs
 * an overshoot back. Animated moves run as an action on the container while a timer reports them
 * to the delegate. m_dragging ties these together: a new single touch sets it, and both timers
 * stop themselves when they see it.
 */
#include "extensions/scrollview/GxScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/GxDirector.h"
#include "engine/actions/GxCallFuncN.h"
#include "engine/actions/GxMoveTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxLog.h"
#include "engine/clipping/GxScissorClip.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/platform/linux/GxDevice.h"
#include "engine/platform/linux/GxEGLView.h"
#include "extensions/scrollview/GxScrollViewDelegate.h"

namespace gx::extension {

namespace {

// A drag shorter than this (7/160 inch) is a tap that wobbled, not a scroll.
constexpr float kMoveInch = 7.0f / 160.0f;
// The spring back into range, and every animated offset change.
constexpr float kBounceDuration = 0.15f;
// How far past each end the content may be pulled, as a part of the view.
constexpr float kBounceInset = 0.2f;
// The glide keeps this part of its step every frame, and stops once a step is this short (points).
constexpr float kDecelerationRate = 0.95f;
constexpr float kGlideEndStep = 1.0f;
constexpr GxPoint kDefaultViewSize{200.0f, 200.0f};

bool movesHorizontally(int direction) {
    return direction == kGxScrollViewDirectionHorizontal || direction == kGxScrollViewDirectionBoth;
}

bool movesVertically(int direction) {
    return direction == kGxScrollViewDirectionVertical || direction == kGxScrollViewDirectionBoth;
}

}  // namespace

GxScrollView* GxScrollView::create(const GxSize& size, GxNode* container) {
    auto* view = new GxScrollView();
    return gxAutoreleaseIfInit(view, view->initWithViewSize(size, container));
}

GxScrollView* GxScrollView::create() {
    auto* view = new GxScrollView();
    return gxAutoreleaseIfInit(view, view->init());
}

GxScrollView::GxScrollView() = default;

GxScrollView::~GxScrollView() {
    gxReleaseNull(m_touches);
    gxReleaseNull(m_container);
}

bool GxScrollView::init() {
    return initWithViewSize(GxSize(kDefaultViewSize), nullptr);
}

// A subclass that wants another direction or a delegate has to set them after this returns,
// because both are reset here.
bool GxScrollView::initWithViewSize(const GxSize& size, GxNode* container) {
    if (!GxLayer::init()) {
        return false;
    }
    if (!container) {
        container = GxLayer::create();
        container->ignoreAnchorPointForPosition(false);
        container->setAnchorPoint(GxPointZero);
    }
    gxAssignRetained(m_container, container);
    setViewSize(size);
    setTouchEnabled(true);
    if (!m_touches) {
        m_touches = new GxArray();
    }
    m_delegate = nullptr;
    m_bounceable = true;
    m_clippingToBounds = true;
    m_direction = kGxScrollViewDirectionBoth;
    m_container->setPosition(GxPointZero);
    m_touchLength = 0.0f;
    addChild(m_container);
    m_minScale = 1.0f;
    m_maxScale = 1.0f;
    return true;
}

void GxScrollView::setContentSize(const GxSize& size) {
    if (m_container) {
        m_container->setContentSize(size);
        updateInset();
    }
}

const GxSize& GxScrollView::getContentSize() const {
    return m_container ? m_container->getContentSize() : GxLayer::getContentSize();
}

void GxScrollView::addChild(GxNode* child, int zOrder, int tag) {
    if (!child) {
        GxLayer::addChild(child, zOrder, tag);  // refused, with the node's log line
        return;
    }
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(GxPointZero);
    // The container itself sits on the view, and so does a child added before there is a
    // container. m_container therefore has to be assigned before it is added, or it would end up
    // inside the old one.
    if (child == m_container || !m_container) {
        GxLayer::addChild(child, zOrder, tag);
    } else {
        m_container->addChild(child, zOrder, tag);
    }
}

void GxScrollView::visit() {
    if (!isVisible()) {
        return;
    }
    GxEGLView* view = GxDirector::sharedDirector()->getOpenGLView();
    if (!m_clippingToBounds || !view) {
        GxLayer::visit();
        return;
    }
    GxScissorClip clip(view, getViewRect());
    GxLayer::visit();
}

// Once a drag has passed the threshold, further fingers are refused until it ends, so a pinch has
// to start before that. A third finger is tracked but steers nothing.
bool GxScrollView::touchBegan(GxTouch* touch, GxEvent*) {
    if (!isVisible() || getTouchCount() > 2 || m_touchMoved ||
        !getViewRect().containsPoint(touch->getLocation())) {
        return false;
    }
    // Adding the same touch twice would make one finger count as two and start a pinch.
    if (!isTracking(touch)) {
        m_touches->addObject(touch);
    }
    const unsigned int count = getTouchCount();
    if (count == 1) {
        m_touchPoint = convertTouchToNodeSpace(touch);
        m_touchMoved = false;
        // This also ends a glide in progress: its next tick finds the flag set and unschedules
        // itself.
        m_dragging = true;
        m_scrollDistance = GxPointZero;
        m_touchLength = 0.0f;
    } else if (count == 2) {
        m_touchPoint = (convertTouchToNodeSpace(touchAt(0)) + convertTouchToNodeSpace(touchAt(1))) * 0.5f;
        m_touchLength = fingerDistanceInContainer();
        // Stays false when one of the two fingers lifts, so the finger left behind does not start
        // to drag the content.
        m_dragging = false;
    }
    return true;
}

void GxScrollView::touchMoved(GxTouch* touch, GxEvent*) {
    if (!isVisible() || !isTracking(touch)) {
        return;
    }
    const unsigned int count = getTouchCount();
    if (count == 1 && m_dragging) {
        const GxPoint newPoint = convertTouchToNodeSpace(touchAt(0));
        GxPoint move = newPoint - m_touchPoint;
        if (!m_touchMoved) {
            float distance = std::hypot(move.x, move.y);
            if (m_direction == kGxScrollViewDirectionVertical) {
                distance = move.y;
            } else if (m_direction == kGxScrollViewDirectionHorizontal) {
                distance = move.x;
            }
            // m_touchPoint is not moved on here, so a slow drag adds up from where the finger came
            // down. At 160 dots per inch and a view scale of 1, the threshold is 7 points.
            if (std::fabs(pointsToInches(distance)) < kMoveInch) {
                return;
            }
            // The finger has only now proved it drags: the way it came so far is not scrolled.
            move = GxPointZero;
        }
        // Moved on even when the finger is outside the view, so that coming back in does not make
        // the content jump by the whole way travelled outside.
        m_touchPoint = newPoint;
        m_touchMoved = true;
        if (getViewRect().containsPoint(convertToWorldSpace(newPoint))) {
            if (m_direction == kGxScrollViewDirectionVertical) {
                move.x = 0.0f;
            } else if (m_direction == kGxScrollViewDirectionHorizontal) {
                move.y = 0.0f;
            }
            m_scrollDistance = move;
            setContentOffset(m_container->getPosition() + move);
        }
    } else if (count == 2 && !m_dragging && m_touchLength > 0.0f) {
        // Two fingers that came down on one point give no distance to zoom by.
        setZoomScale(getZoomScale() * fingerDistanceInContainer() / m_touchLength);
    }
}

// The glide is decided before the touch is removed, since it asks for exactly one finger still
// down. The flags fall after that, once no finger is left; the first tick of the glide needs
// m_dragging to be false or it would stop right away.
void GxScrollView::touchEnded(GxTouch* touch, GxEvent*) {
    if (isTracking(touch)) {
        // A view hidden under the finger still lets go of it, or the stale touch would block the next.
        if (isVisible() && getTouchCount() == 1 && m_touchMoved) {
            schedule(gxSelector(&GxScrollView::deaccelerateScrolling));
        }
        m_touches->removeObject(touch);
    }
    if (getTouchCount() == 0) {
        m_dragging = false;
        m_touchMoved = false;
    }
}

void GxScrollView::touchCancelled(GxTouch* touch, GxEvent*) {
    m_touches->removeObject(touch);
    if (getTouchCount() == 0) {
        m_dragging = false;
        m_touchMoved = false;
    }
}

void GxScrollView::registerWithTouchDispatcher() {
    // Not swallowing: the buttons and cells behind the view still see the touches it drags with.
    GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

void GxScrollView::setTouchEnabled(bool enabled) {
    GxLayer::setTouchEnabled(enabled);
    if (!enabled) {
        forgetTouches();
    }
}

void GxScrollView::onExit() {
    // Leaving the stage ends the registration, so the touches down now never end here.
    forgetTouches();
    GxLayer::onExit();
}

void GxScrollView::setDirection(int direction) {
    m_direction = direction;
}

// Calls the layer's setContentSize by name: the override in this class would resize the container
// instead of the view.
void GxScrollView::setViewSize(const GxSize& size) {
    m_viewSize = size;
    GxLayer::setContentSize(size);
}

void GxScrollView::setContainer(GxNode* node) {
    if (!node) {
        return;
    }
    if (node->getParent() && node->getParent() != this) {
        GxLog("GxScrollView::setContainer: the container already has a parent");
        return;
    }
    // Kept alive through the clean-up: it may be the container already.
    gxAssignRetained(m_container, node);
    removeAllChildrenWithCleanup(true);
    addChild(m_container);
    setViewSize(m_viewSize);
}

void GxScrollView::setContentOffset(const GxPoint& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    if (!m_container) {
        return;
    }
    GxPoint position = offset;
    // With a 200 point view on 500 points of content the least offset is -300, so 50 becomes 0 and
    // -400 becomes -300. Content of 120 points has a least offset of 80, and the outer max then
    // gives 80 whatever was asked.
    if (!m_bounceable || m_clampOffset) {
        const GxPoint least = minContainerOffset();
        position.x = std::max(least.x, std::min(0.0f, position.x));
        position.y = std::max(least.y, std::min(0.0f, position.y));
    }
    m_container->setPosition(position);
    tellDidScroll();
}

void GxScrollView::setContentOffsetInDuration(const GxPoint& offset, float seconds) {
    if (!m_container) {
        return;
    }
    // The action sets the container's position itself, past setContentOffset, so the delegate
    // would hear nothing; the timer scheduled below reports the progress instead, and the callback
    // at the end of the sequence stops it.
    m_container->runAction(
        makeSequence(GxMoveTo::create(seconds, offset),
                     GxCallFuncN::create(this, gxSelector(&GxScrollView::stoppedAnimatedScroll))));
    schedule(gxSelector(&GxScrollView::performedAnimatedScroll));
}

GxPoint GxScrollView::getContentOffset() const {
    return m_container ? m_container->getPosition() : GxPointZero;
}

GxPoint GxScrollView::maxContainerOffset() const {
    return GxPointZero;
}

GxPoint GxScrollView::minContainerOffset() const {
    if (!m_container) {
        return GxPointZero;
    }
    const GxSize& content = m_container->getContentSize();
    return GxPoint(m_viewSize.width - content.width * m_container->getScaleX(),
                   m_viewSize.height - content.height * m_container->getScaleY());
}

void GxScrollView::relocateContainer(bool animated) {
    const GxPoint old = getContentOffset();
    const GxPoint least = minContainerOffset();
    GxPoint fixed = old;
    // The axes take their limits in opposite order: a container smaller than the view goes to the left
    // edge but the top edge.
    if (movesHorizontally(m_direction)) {
        fixed.x = std::min(std::max(old.x, least.x), 0.0f);
    }
    if (movesVertically(m_direction)) {
        // For a 200 point view on a 120 point container the least offset is 80: the x formula ends
        // on 0, this one on 80, which leaves the gap at the bottom.
        fixed.y = std::max(std::min(old.y, 0.0f), least.y);
    }
    if (fixed.x != old.x || fixed.y != old.y) {
        setContentOffset(fixed, animated);
    }
}

bool GxScrollView::isNodeVisible(GxNode* node) {
    const GxPoint offset = getContentOffset();
    const float scale = getZoomScale();
    // A container point p is drawn at offset + p * scale, so the visible part starts at -offset /
    // scale: at offset -300 and scale 2, a 200 point view shows the stretch from 150 to 250.
    const GxRect visible(-offset.x / scale, -offset.y / scale, m_viewSize.width / scale,
                         m_viewSize.height / scale);
    return visible.intersectsRect(node->boundingBox());
}

GxRect GxScrollView::getViewRect() {
    GxPoint origin = convertToWorldSpace(GxPointZero);
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    for (GxNode* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        scaleX *= ancestor->getScaleX();
        scaleY *= ancestor->getScaleY();
    }
    // A mirrored view starts on the other side of its origin.
    if (scaleX < 0.0f) {
        origin.x += m_viewSize.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0.0f) {
        origin.y += m_viewSize.height * scaleY;
        scaleY = -scaleY;
    }
    return GxRect(origin.x, origin.y, m_viewSize.width * scaleX, m_viewSize.height * scaleY);
}

float GxScrollView::getZoomScale() {
    return m_container ? m_container->getScale() : 1.0f;
}

void GxScrollView::setZoomScale(float scale) {
    if (!m_container || m_container->getScale() == scale) {
        return;
    }
    // The point that stays put: the view's middle, or the middle of the pinching fingers.
    const GxPoint center =
        convertToWorldSpace(m_touchLength == 0.0f ? GxPoint(m_viewSize * 0.5f) : m_touchPoint);
    // The pinned point is noted in container coordinates before the scale changes; where it lands
    // afterwards shows how far the container has to shift back. From offset 0 and scale 1,
    // doubling around 100 sends the point to 200, so the offset becomes -100.
    const GxPoint oldCenter = m_container->convertToNodeSpace(center);
    m_container->setScale(std::max(m_minScale, std::min(m_maxScale, scale)));
    const GxPoint newCenter = m_container->convertToWorldSpace(oldCenter);
    if (m_delegate) {
        m_delegate->scrollViewDidZoom(this);
    }
    setContentOffset(m_container->getPosition() + (center - newCenter));
}

// Runs once a frame and ignores the elapsed time, so the length of a glide in seconds depends on
// the frame rate.
void GxScrollView::deaccelerateScrolling(float) {
    if (m_dragging) {
        unschedule(gxSelector(&GxScrollView::deaccelerateScrolling));
        return;
    }
    m_container->setPosition(m_container->getPosition() + m_scrollDistance);
    const GxPoint highest = m_bounceable ? m_maxInset : maxContainerOffset();
    const GxPoint lowest = m_bounceable ? m_minInset : minContainerOffset();
    // Read before setContentOffset, which may clamp the position: the limit test below works on
    // the unclamped one.
    const GxPoint reached = m_container->getPosition();
    // A step of 10 points falls below 1 after 45 frames.
    m_scrollDistance = m_scrollDistance * kDecelerationRate;
    setContentOffset(reached);
    const bool slow =
        std::fabs(m_scrollDistance.x) <= kGlideEndStep && std::fabs(m_scrollDistance.y) <= kGlideEndStep;
    const bool atLimit =
        reached.x >= highest.x || reached.x <= lowest.x || reached.y >= highest.y || reached.y <= lowest.y;
    if (slow || atLimit) {
        unschedule(gxSelector(&GxScrollView::deaccelerateScrolling));
        relocateContainer(true);
    }
}

void GxScrollView::performedAnimatedScroll(float) {
    if (m_dragging) {
        unschedule(gxSelector(&GxScrollView::performedAnimatedScroll));
        return;
    }
    tellDidScroll();
}

void GxScrollView::stoppedAnimatedScroll(GxNode*) {
    unschedule(gxSelector(&GxScrollView::performedAnimatedScroll));
    tellDidScroll();
}

void GxScrollView::updateInset() {
    if (!m_container) {
        return;
    }
    // A 200 point view on 500 points of content bounces by 40, so a glide may run from 40 down to
    // -340.
    const GxPoint bounce(m_viewSize.width * kBounceInset, m_viewSize.height * kBounceInset);
    m_maxInset = maxContainerOffset() + bounce;
    m_minInset = minContainerOffset() - bounce;
}

bool GxScrollView::isTracking(GxTouch* touch) const {
    return m_touches && m_touches->containsObject(touch);
}

unsigned int GxScrollView::getTouchCount() const {
    return m_touches ? m_touches->count() : 0;
}

GxTouch* GxScrollView::touchAt(unsigned int index) const {
    return static_cast<GxTouch*>(m_touches->objectAtIndex(index));
}

// Container distances shrink as the container grows, which cancels the current scale in
// touchMoved. Fingers 100 points apart at scale 1 that spread to 150 measure 125 once the scale is
// 1.2, and 1.2 * 125 / 100 asks for 1.5, whatever steps led there.
float GxScrollView::fingerDistanceInContainer() {
    return gxpDistance(m_container->convertTouchToNodeSpace(touchAt(0)),
                       m_container->convertTouchToNodeSpace(touchAt(1)));
}

float GxScrollView::pointsToInches(float points) const {
    const GxEGLView* view = GxDirector::sharedDirector()->getOpenGLView();
    const float scale = view ? (view->getScaleX() + view->getScaleY()) / 2.0f : 1.0f;
    return points * scale / static_cast<float>(std::max(GxDevice::getDPI(), 1));
}

// Both flags fall together with the list: a leftover m_touchMoved would make touchBegan refuse
// each new finger.
void GxScrollView::forgetTouches() {
    m_dragging = false;
    m_touchMoved = false;
    if (m_touches) {
        m_touches->removeAllObjects();
    }
}

void GxScrollView::tellDidScroll() {
    if (m_delegate) {
        m_delegate->scrollViewDidScroll(this);
    }
}

}  // namespace gx::extension
