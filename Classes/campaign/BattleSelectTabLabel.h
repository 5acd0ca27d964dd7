#pragma once

#include "engine/base/GxRetainRef.h"
#include "engine/base/GxTypes.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxCallFuncO;
class GxLabelTTF;
class GxSprite;
}  // namespace gx

namespace gx::extension {
class GxControlButton;
}  // namespace gx::extension

// The stage selection's two tabs, normal ("普通", index 0) and elite ("精英", index 1): the current one
// gold on the yellow plate with the marker under it. Asking for the elite tab before the chapter has an
// open elite stage only says so. The change callback gets a GxInteger with the new index. Main thread only.
class BattleSelectTabLabel : public gx::GxLayer {
public:
    static constexpr const char* kEliteLocked = "精英关卡未解锁";
    static constexpr gx::gxColor3B kCurrentColour{235, 195, 23};
    static constexpr gx::gxColor3B kOtherColour{255, 255, 255};

    static BattleSelectTabLabel* create();
    bool init() override;
    // Lets the callback go: it holds the window that gave it.
    void onExit() override;
    // A label made and closed without being shown lets its opener go too.
    void cleanup() override;

    // Shows tab index as the current one and tells the callback, if any.
    void select(int index);
    // Retained until the label leaves the stage; null for none.
    void setCallback(gx::GxCallFuncO* callback);
    void setTabsTouchPriority(int priority);
    void setEliteUnlocked(bool unlocked) { m_eliteUnlocked = unlocked; }
    bool isEliteUnlocked() const { return m_eliteUnlocked; }
    int getCurrentIndex() const { return m_currentIndex; }
    gx::extension::GxControlButton* getTab(int index) const { return m_tabs[index]; }
    gx::GxLabelTTF* getLabel(int index) const { return m_labels[index]; }
    gx::GxSprite* getMarker() const { return m_marker; }

    // A tab's touch-up: index as the player asks for it.
    void press(int index);

private:
    void onTabPressed(gx::GxObject* sender, unsigned int event);

    gx::extension::GxControlButton* m_tabs[2] = {};
    gx::GxLabelTTF* m_labels[2] = {};
    gx::GxSprite* m_marker = nullptr;
    gx::GxRetainRef m_callback;
    int m_currentIndex = 0;
    bool m_eliteUnlocked = false;
};
