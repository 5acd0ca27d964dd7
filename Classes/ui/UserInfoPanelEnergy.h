#pragma once

#include "Classes/ui/PlaceholderLabel.h"

// The top bar's stamina panel, which refreshes itself. A stand-in until it is built: its caption.
class UserInfoPanelEnergy : public PlaceholderLabel<UserInfoPanelEnergy> {
public:
    static constexpr const char* kCaption = "体力";
};
