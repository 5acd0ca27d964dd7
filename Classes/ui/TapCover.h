#pragma once

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxCallFunc;
}

// A clear cover over the whole screen that waits for one tap, laid over a reveal until the player has
// seen it: it takes every touch before anything else, and from kArmDelay after it was made a touch runs
// its action, once, and the cover goes. The action runs after the touch has been handled, with the cover
// kept alive until then. The screens' own covers are its subclasses. Main thread only.
class TapCover : public gx::GxLayer {
public:
    static constexpr float kArmDelay = 0.25f;
    // The smallest int plus 3: before every window and popup.
    static constexpr int kCoverPriority = -2147483645;

    // touchPriority is kept as the layer's, not the one the cover answers at.
    bool init(int touchPriority, gx::GxCallFunc* action);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override {}
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override {}

    void arm();
    bool isArmed() const { return m_armed; }

protected:
    template <class Cover>
    static Cover* make(int touchPriority, gx::GxCallFunc* action) {
        auto* cover = new Cover();
        return gx::gxAutoreleaseIfInit(cover, cover->init(touchPriority, action));
    }

private:
    void act();

    gx::GxRetainRef m_action;
    bool m_armed = false;
    bool m_tapped = false;
    bool m_registered = false;
};
