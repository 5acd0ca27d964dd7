#pragma once

#include "engine/nodes/GxNode.h"

// The main-menu wheel in the town's lower right corner, with its own touches and reminders. A stand-in until
// it is built: its caption over a touch area of 120 x 120 points, which keeps its touches from the town; a
// tap opens the legion editor, as the wheel's legion button does. Main thread only.
class RotationButton : public gx::GxNode {
public:
    static constexpr const char* kCaption = "菜单";
    static constexpr float kTouchSide = 120.0f;
    // The main page's widgets'.
    static constexpr int kTouchPriority = -129;

    static RotationButton* create();
    bool init() override;

    // Pushes the legion editor.
    void openLegion();
};
