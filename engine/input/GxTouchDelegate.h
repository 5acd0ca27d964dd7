#pragma once

namespace gx {

class GxEvent;
class GxSet;
class GxTouch;

// A receiver of touches. Every delegate is also a GxObject: the dispatcher keeps a registered delegate
// alive through that object until its registration ends. The GL view passes no event object (null).
class GxTouchDelegate {
public:
    virtual ~GxTouchDelegate() = default;

    // One touch at a time (targeted registration); answering true claims the touch.
    virtual bool touchBegan(GxTouch* touch, GxEvent* event) = 0;
    virtual void touchMoved(GxTouch* touch, GxEvent* event) = 0;
    virtual void touchEnded(GxTouch* touch, GxEvent* event) = 0;
    virtual void touchCancelled(GxTouch* touch, GxEvent* event) = 0;

    // All touches of a phase at once (standard registration).
    virtual void touchesBegan(GxSet* touches, GxEvent* event) {}
    virtual void touchesMoved(GxSet* touches, GxEvent* event) {}
    virtual void touchesEnded(GxSet* touches, GxEvent* event) {}
    virtual void touchesCancelled(GxSet* touches, GxEvent* event) {}
};

class GxTargetedTouchDelegate : public GxTouchDelegate {};

}  // namespace gx
