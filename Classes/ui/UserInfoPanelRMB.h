#pragma once

#include "Classes/ui/UserInfoPanel.h"

// The top bar's gem panel: the account's gems; a tap anywhere on it says that recharging is not offered.
class UserInfoPanelRMB : public UserInfoPanel {
public:
    static UserInfoPanelRMB* create();

    void refresh() override;

    gx::GxLabelBMFont* getValueLabel() const { return m_value; }

protected:
    void buildContent() override;
    void onPlusClicked() override;

private:
    gx::GxLabelBMFont* m_value = nullptr;
};
