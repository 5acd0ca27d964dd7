#pragma once

#include "Classes/ui/UserInfoPanel.h"

// The top bar's stamina panel: the stamina, a slash and the maximum, the stamina in blue above the
// maximum. A finger resting on the frame off the plus shows the stamina popup (CLayerEnergyInfo) until it
// lifts or is cancelled; a touch lifted over the plus offers a purchase. Leaving the stage takes a popup it
// showed down.
class UserInfoPanelEnergy : public UserInfoPanel {
public:
    static UserInfoPanelEnergy* create();

    // Applies the recovery earned meanwhile first.
    void refresh() override;
    void onExit() override;

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override;

    gx::GxLabelBMFont* getCurrentLabel() const { return m_current; }
    gx::GxLabelBMFont* getMaximumLabel() const { return m_maximum; }
    gx::GxLabelBMFont* getSlashLabel() const { return m_slash; }

protected:
    void buildContent() override;
    void onPlusClicked() override;

private:
    void hidePopup();

    gx::GxLabelBMFont* m_maximum = nullptr;
    gx::GxLabelBMFont* m_current = nullptr;
    gx::GxLabelBMFont* m_slash = nullptr;
    // The stamina popup is up for a touch of this panel.
    bool m_showingPopup = false;
};
