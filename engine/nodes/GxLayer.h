#pragma once

#include "engine/input/GxAccelerometerDelegate.h"
#include "engine/input/GxKeypadDelegate.h"
#include "engine/input/GxTouchDelegate.h"
#include "engine/nodes/GxNode.h"

namespace gx {

class GxTouchScriptHandlerEntry;

// Touch modes of a layer.
enum GxTouchMode : int {
    // A standard delegate: every touch of a phase at once, at priority 0.
    kGxTouchesAllAtOnce = 0,
    // A targeted delegate at the layer's touch priority, swallowing the touches it claims.
    kGxTouchesOneByOne = 1,
};

// A node that fills the window and can receive touches, accelerometer samples and the keypad's keys.
// Each input is switched on by a flag; the layer is registered for it only while it is running
// (registered when it enters, before its children; unregistered when it exits). A layer's position
// places its bottom-left corner.
class GxLayer : public GxNode,
                public GxTouchDelegate,
                public GxAccelerometerDelegate,
                public GxKeypadDelegate {
public:
    static GxLayer* create();

    GxLayer();
    ~GxLayer() override;

    // The window's size; touch off.
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Claims every touch it is offered.
    bool touchBegan(GxTouch* touch, GxEvent* event) override;
    void touchMoved(GxTouch* touch, GxEvent* event) override;
    void touchEnded(GxTouch* touch, GxEvent* event) override;
    void touchCancelled(GxTouch* touch, GxEvent* event) override;
    void touchesBegan(GxSet* touches, GxEvent* event) override;
    void touchesMoved(GxSet* touches, GxEvent* event) override;
    void touchesEnded(GxSet* touches, GxEvent* event) override;
    void touchesCancelled(GxSet* touches, GxEvent* event) override;
    void didAccelerate(const GxAcceleration& acceleration) override;

    // Registers with the director's touch dispatcher as the touch mode (or a script touch entry) asks.
    virtual void registerWithTouchDispatcher();
    virtual void registerScriptTouchHandler(int handler, bool multiTouches, int priority,
                                            bool swallowsTouches);
    virtual void unregisterScriptTouchHandler();
    virtual bool isTouchEnabled() const;
    virtual void setTouchEnabled(bool enabled);
    // A change re-registers a touch-enabled layer.
    virtual void setTouchMode(int mode);
    virtual int getTouchMode() const;
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority() const;
    virtual bool isAccelerometerEnabled() const;
    virtual void setAccelerometerEnabled(bool enabled);
    // Reaches the accelerometer only while the layer is running with the accelerometer on.
    virtual void setAccelerometerInterval(double seconds);
    virtual bool isKeypadEnabled() const;
    virtual void setKeypadEnabled(bool enabled);
    void onBackKey() override;
    void onMenuKey() override;

private:
    bool m_touchEnabled = false;
    bool m_accelerometerEnabled = false;
    bool m_keypadEnabled = false;
    GxTouchScriptHandlerEntry* m_scriptTouchHandlerEntry = nullptr;  // retained
    int m_touchPriority = 0;
    int m_touchMode = kGxTouchesAllAtOnce;
};

}  // namespace gx
