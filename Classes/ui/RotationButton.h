#pragma once

#include "Classes/ui/PlaceholderLabel.h"

// The main-menu wheel in the town's lower right corner, with its own touches and reminders. A stand-in until
// it is built: its caption.
class RotationButton : public PlaceholderLabel<RotationButton> {
public:
    static constexpr const char* kCaption = "菜单";
};
