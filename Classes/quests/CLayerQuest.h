#pragma once

#include <vector>

#include "engine/nodes/GxLayer.h"

class QuestSelectPanel;

namespace gx::extension {
class GxControlButton;
}

// The explore page (the tavern), opened without arguments: one panel per draw kind (the general draw's
// only at the VIP levels that open it), the top bar's copper, stamina and gem panels and a back button.
// It is built once the explore data is in (at once when it is); until then it shows nothing and still
// takes every touch, and when the player gives the data up at its error popup, it closes. The music is
// "tavrel_03" while it is on stage, "tavrel_02" again after going back. Main thread only.
class CLayerQuest : public gx::GxLayer {
public:
    // The window factory; args is not read.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    bool init(gx::GxObject* args, int touchPriority);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void onBack(gx::GxObject* sender, unsigned int controlEvent);

    bool isBuilt() const { return m_built; }
    const std::vector<QuestSelectPanel*>& getPanels() const { return m_panels; }
    gx::extension::GxControlButton* getBackButton() const { return m_backButton; }

private:
    void buildContent();
    // Closes the page when it is the top window, as its back button does.
    void leave();

    int m_touchPriority = 0;
    int m_controlPriority = 0;
    std::vector<QuestSelectPanel*> m_panels;
    gx::extension::GxControlButton* m_backButton = nullptr;
    bool m_built = false;
    bool m_left = false;
    bool m_registered = false;
};
