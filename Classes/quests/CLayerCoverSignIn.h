#pragma once

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxCallFunc;
}

// A clear cover over the whole screen that waits for one tap: it takes every touch before anything else,
// and from 0.25 s after it was made a touch runs its action, once, and the cover goes. The action runs
// after the touch has been handled, with the cover kept alive until then. Main thread only.
class CLayerCoverSignIn : public gx::GxLayer {
public:
    static constexpr float kArmDelay = 0.25f;
    static constexpr int kCoverPriority = -2147483645;

    static CLayerCoverSignIn* create(int touchPriority, gx::GxCallFunc* action);
    bool init(int touchPriority, gx::GxCallFunc* action);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override {}
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override {}

    void arm();
    bool isArmed() const { return m_armed; }

private:
    void act();

    gx::GxRetainRef m_action;
    bool m_armed = false;
    bool m_tapped = false;
    bool m_registered = false;
};
