#pragma once

#include "Classes/ui/UserInfoPanel.h"

// The top bar's copper panel: the account's copper; a tap anywhere on it opens the gold mint.
class UserInfoPanelMoney : public UserInfoPanel {
public:
    static UserInfoPanelMoney* create();

    void refresh() override;

    gx::GxLabelBMFont* getValueLabel() const { return m_value; }

protected:
    void buildContent() override;
    void onPlusClicked() override;

private:
    gx::GxLabelBMFont* m_value = nullptr;
};
