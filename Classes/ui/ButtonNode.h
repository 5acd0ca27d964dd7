#pragma once

#include <functional>

#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxGeometry.h"
#include "engine/input/GxTouchDelegate.h"
#include "engine/nodes/GxNode.h"

// An invisible touchable node: it claims the touches that begin within its touch size centred on its
// position (in its parent's space) and reports their moves and ends. By default it does not swallow, so
// handlers behind it (a scroll view) see the same touches; the base of list cells and buttons. Each phase
// has a handler, which replaces the default processing, and a callback told whether the touch is inside;
// a handler, when set, is called instead of the callback. Registered with the touch dispatcher while on
// stage. Main thread only.
class CommonUtils::ButtonNode : public gx::GxNode, public gx::GxTargetedTouchDelegate {
public:
    using Handler = std::function<void(ButtonNode*, gx::GxTouch*, gx::GxEvent*)>;
    using BeganHandler = std::function<bool(ButtonNode*, gx::GxTouch*, gx::GxEvent*)>;
    using Callback = std::function<void(bool inside)>;

    // Autoreleased, null when initialisation fails.
    static ButtonNode* create(const gx::GxSize& touchSize);
    virtual bool initWithTouchSize(const gx::GxSize& touchSize);

    void onEnter() override;
    void onExit() override;

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override;

    virtual const gx::GxSize& getTouchSize() const { return m_touchSize; }
    virtual void setTouchSize(const gx::GxSize& size) { m_touchSize = size; }
    virtual bool isTouchEnabled() const { return m_touchEnabled; }
    virtual bool isSwallowTouches() const { return m_swallowTouches; }
    virtual int getTouchPriority() const { return m_touchPriority; }

    virtual BeganHandler getTouchBeganHandler() const { return m_beganHandler; }
    virtual void setTouchBeganHandler(BeganHandler handler) { m_beganHandler = std::move(handler); }
    virtual Handler getTouchMovedHandler() const { return m_movedHandler; }
    virtual void setTouchMovedHandler(Handler handler) { m_movedHandler = std::move(handler); }
    virtual Handler getTouchEndedHandler() const { return m_endedHandler; }
    virtual void setTouchEndedHandler(Handler handler) { m_endedHandler = std::move(handler); }
    virtual Handler getTouchCancelledHandler() const { return m_cancelledHandler; }
    virtual void setTouchCancelledHandler(Handler handler) { m_cancelledHandler = std::move(handler); }
    virtual Callback getBeganCallback() const { return m_beganCallback; }
    virtual void setBeganCallback(Callback callback) { m_beganCallback = std::move(callback); }
    virtual Callback getMovedCallback() const { return m_movedCallback; }
    virtual void setMovedCallback(Callback callback) { m_movedCallback = std::move(callback); }
    virtual Callback getEndedCallback() const { return m_endedCallback; }
    virtual void setEndedCallback(Callback callback) { m_endedCallback = std::move(callback); }
    virtual Callback getCancelledCallback() const { return m_cancelledCallback; }
    virtual void setCancelledCallback(Callback callback) { m_cancelledCallback = std::move(callback); }

    // Checked by every event: a disabled node claims nothing.
    void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    // Takes effect at once when registered.
    void setTouchPriority(int priority);
    // Takes effect at the next registration.
    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    // Whether the touch's current point lies strictly within the touch size centred on the node's position,
    // in the parent's space; false without a parent.
    bool isTouchInside(gx::GxTouch* touch);

private:
    void report(const Handler& handler, const Callback& callback, gx::GxTouch* touch, gx::GxEvent* event);

    gx::GxSize m_touchSize;
    bool m_touchEnabled = true;
    bool m_swallowTouches = false;
    int m_touchPriority = 1;
    BeganHandler m_beganHandler;
    Handler m_movedHandler;
    Handler m_endedHandler;
    Handler m_cancelledHandler;
    Callback m_beganCallback;
    Callback m_movedCallback;
    Callback m_endedCallback;
    Callback m_cancelledCallback;
};
