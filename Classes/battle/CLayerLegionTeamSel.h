#pragma once

#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxArray;
class GxMenu;
class GxNode;
namespace extension {
class GxControlButton;
class GxScale9Sprite;
}  // namespace extension
}  // namespace gx

// The popup in which the player picks which of the first three legions becomes the selected one: a button
// per legion ("第一军团" to "第三军团", the selected one in gold) followed by the general icons of its stored
// string. A tap only tells the caller (its GxCallFuncO, given the index as a GxInteger); the popup stays
// open and closes itself 0.1 s after the server has taken a selection (event 5), by its close button or by
// a touch outside its panel. Modal at its priority, its legion buttons 100 steps before it. Main thread
// only.
class CLayerLegionTeamSel : public gx::GxLayer, public GameListener {
public:
    static constexpr float kCloseDelay = 0.1f;

    // The window factory. args: a GxArray whose first element is the caller's GxCallFuncO; without one
    // nothing is called back. Null for arguments that are not an array.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    bool init(gx::GxObject* args, int touchPriority);
    ~CLayerLegionTeamSel() override;

    void onEnter() override;
    void onExit() override;
    // Offers the touch to the close button and the legion buttons; a touch that none takes and that falls
    // outside the panel closes the popup. Every touch is claimed.
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override;
    void onEvent(int eventId, std::string payload) override;

    // "click_02" and the popup's window closes (when it is the top one).
    void onClose();
    // A legion button's action: "click_normal", then the caller hears the button's legion.
    void onLegionChosen(gx::GxObject* sender, unsigned int controlEvent);

    const std::vector<std::string>& getLegionNames() const { return m_legionNames; }
    // The legion buttons, in legion order.
    gx::GxArray* getLegionButtons() const { return m_legionButtons; }
    gx::GxNode* getPanel() const { return m_panel; }
    bool hasCallbackTarget() const { return static_cast<bool>(m_callback); }

private:
    void loadLegionNames();
    void buildLayout();
    void onCloseItem(gx::GxObject* sender);

    // The caller's GxCallFuncO, held so that its target lives as long as the popup.
    gx::GxRetainRef m_callback;
    gx::GxArray* m_legionButtons = nullptr;  // retained
    std::vector<std::string> m_legionNames;
    gx::extension::GxControlButton* m_trackedButton = nullptr;
    gx::GxMenu* m_closeMenu = nullptr;
    bool m_menuTookTouch = false;
    gx::extension::GxScale9Sprite* m_background = nullptr;
    gx::GxNode* m_panel = nullptr;
    int m_touchPriority = 0;
};
