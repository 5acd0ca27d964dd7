#pragma once

#include "engine/base/GxGeometry.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxArray;
}

namespace gx::extension {

class GxScrollViewDelegate;

// The axes a scroll view moves its container along.
enum GxScrollViewDirection : int {
    // Moves on both axes like kGxScrollViewDirectionBoth, but never springs back after a drag.
    kGxScrollViewDirectionNone = -1,
    kGxScrollViewDirectionHorizontal = 0,
    kGxScrollViewDirectionVertical = 1,
    kGxScrollViewDirectionBoth = 2,
};

// A layer that shows a window (the view rectangle, its own content size) onto one child, the container,
// and moves the container under a one-finger drag past a small threshold measured in inches. It clips
// its drawing to the view rectangle (within any enclosing clip), lets the content overshoot by a fifth of
// the view and springs back, glides on after the finger lifts with a per-frame decay, moves to an offset
// over a duration, and zooms the container with two fingers between a minimum and a maximum scale.
//
// The content offset is the container's position: (0, 0) shows the container's bottom-left corner at the
// view's bottom-left corner, and scrolling towards the far end makes it negative. The content size is the
// container's. While on stage the view is a targeted touch delegate at its touch priority that does not
// swallow, so the handlers behind it see the touches it claims. Main thread only.
class GxScrollView : public GxLayer {
public:
    // A view of the given size onto container, or onto a new empty layer when container is null.
    static GxScrollView* create(const GxSize& size, GxNode* container = nullptr);
    // A 200 x 200 view onto a new empty layer.
    static GxScrollView* create();

    GxScrollView();
    ~GxScrollView() override;

    bool init() override;
    virtual bool initWithViewSize(const GxSize& size, GxNode* container);

    // The container's content size; setting it also moves the limits of the bounce.
    void setContentSize(const GxSize& size) override;
    const GxSize& getContentSize() const override;
    // Every child but the container goes into the container. Children take anchor (0, 0) and a
    // position that places it.
    using GxLayer::addChild;
    void addChild(GxNode* child, int zOrder, int tag) override;
    // Clips to the view rectangle when clipping to bounds.
    void visit() override;
    // The touches down on the view are forgotten: their ends will not reach it.
    void onExit() override;

    bool touchBegan(GxTouch* touch, GxEvent* event) override;
    void touchMoved(GxTouch* touch, GxEvent* event) override;
    void touchEnded(GxTouch* touch, GxEvent* event) override;
    void touchCancelled(GxTouch* touch, GxEvent* event) override;
    void registerWithTouchDispatcher() override;
    // Turned off, the touches in progress are forgotten: no drag goes on and no glide starts.
    void setTouchEnabled(bool enabled) override;
    virtual void setDirection(int direction);
    int getDirection() const { return m_direction; }

    void setViewSize(const GxSize& size);
    const GxSize& getViewSize() const { return m_viewSize; }
    // Replaces every child by node, which becomes the container; null is ignored.
    void setContainer(GxNode* node);
    GxNode* getContainer() const { return m_container; }

    // Animated: a 0.15 s move to the offset, as given. Otherwise the offset applies at once, clamped into
    // the container's range when bouncing is off or the clamp switch is on.
    void setContentOffset(const GxPoint& offset, bool animated = false);
    // Moves the container to offset over the given seconds; the offset is not clamped.
    void setContentOffsetInDuration(const GxPoint& offset, float seconds);
    GxPoint getContentOffset() const;
    // (0, 0): the container's bottom-left corner at the view's.
    GxPoint maxContainerOffset() const;
    // The offset that shows the container's top-right corner at the view's; positive on an axis where
    // the container is smaller than the view.
    GxPoint minContainerOffset() const;
    // Brings the content back into the container's range along the scroll direction.
    void relocateContainer(bool animated);
    // Whether the node's bounding box (in container space) meets the part of the container on view.
    bool isNodeVisible(GxNode* node);
    // The view rectangle in world points: the view size scaled by this node's and every ancestor's
    // scales (rotation ignored), always of positive size.
    GxRect getViewRect();

    float getZoomScale();
    // Limited to [minScale, maxScale]; keeps the point under the fingers (or the view's middle) in place.
    void setZoomScale(float scale);
    void setMinScale(float scale) { m_minScale = scale; }
    void setMaxScale(float scale) { m_maxScale = scale; }

    void setDelegate(GxScrollViewDelegate* delegate) { m_delegate = delegate; }
    GxScrollViewDelegate* getDelegate() const { return m_delegate; }
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isBounceable() const { return m_bounceable; }
    void setClippingToBounds(bool clipping) { m_clippingToBounds = clipping; }
    bool isClippingToBounds() const { return m_clippingToBounds; }
    // Clamps every offset set without animation, even while bouncing is on.
    void setClampOffset(bool clamp) { m_clampOffset = clamp; }
    bool isDragging() const { return m_dragging; }
    // The current drag has passed the move threshold.
    bool isTouchMoved() const { return m_touchMoved; }

    // The timers and the end of an animated move.
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(GxNode* node);

    // Works out the highest and lowest offsets reachable while bouncing, from the container's size.
    void updateInset();

protected:
    // Whether touch is one of the fingers down on this view.
    bool isTracking(GxTouch* touch) const;
    // How many fingers are down on this view.
    unsigned int getTouchCount() const;

private:
    GxTouch* touchAt(unsigned int index) const;
    // The distance of the first two fingers, in container space.
    float fingerDistanceInContainer();
    // A drag distance in points as inches on the screen.
    float pointsToInches(float points) const;
    void forgetTouches();
    void tellDidScroll();

    GxScrollViewDelegate* m_delegate = nullptr;
    int m_direction = kGxScrollViewDirectionBoth;
    bool m_dragging = false;
    // Retained besides the child list: a caller that empties the view's children cannot leave the
    // view steering a dead node.
    GxNode* m_container = nullptr;
    bool m_touchMoved = false;
    GxPoint m_maxInset;
    GxPoint m_minInset;
    bool m_bounceable = true;
    bool m_clippingToBounds = true;
    GxPoint m_scrollDistance;
    GxPoint m_touchPoint;
    float m_touchLength = 0.0f;
    GxArray* m_touches = nullptr;  // owned
    GxSize m_viewSize;
    float m_minScale = 1.0f;
    float m_maxScale = 1.0f;
    bool m_clampOffset = false;
};

}  // namespace gx::extension
