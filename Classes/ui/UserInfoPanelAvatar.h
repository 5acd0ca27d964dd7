#pragma once

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxNode.h"

namespace gx {
class GxCallFunc;
}

// The top bar's avatar panel: a tap runs the action it was made with. A stand-in until it is built: its
// caption over a touch area of 150 x 100 points, which does not swallow. Main thread only.
class UserInfoPanelAvatar : public gx::GxNode {
public:
    static constexpr float kTouchWidth = 150.0f;
    static constexpr float kTouchHeight = 100.0f;

    // The action is kept and may be null.
    static UserInfoPanelAvatar* create(gx::GxCallFunc* onTap, int touchPriority);
    bool initWithAction(gx::GxCallFunc* onTap, int touchPriority);
    // Lets the action go: its target is usually the screen that holds the panel, which the action keeps
    // alive, so holding it beyond the clean-up would keep both forever.
    void cleanup() override;

private:
    gx::GxRetainRef m_onTap;
};
