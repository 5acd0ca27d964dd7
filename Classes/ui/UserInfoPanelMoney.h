#pragma once

#include "Classes/ui/PlaceholderLabel.h"

// The top bar's silver panel, which refreshes itself. A stand-in until it is built: its caption.
class UserInfoPanelMoney : public PlaceholderLabel<UserInfoPanelMoney> {
public:
    static constexpr const char* kCaption = "银两";
};
