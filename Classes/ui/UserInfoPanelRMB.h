#pragma once

#include "Classes/ui/PlaceholderLabel.h"

// The top bar's gem panel, which refreshes itself. A stand-in until it is built: its caption.
class UserInfoPanelRMB : public PlaceholderLabel<UserInfoPanelRMB> {
public:
    static constexpr const char* kCaption = "元宝";
};
