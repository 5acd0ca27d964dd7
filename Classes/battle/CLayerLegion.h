#pragma once

#include <string>

#include "Classes/base/GameListener.h"
#include "engine/nodes/GxLayer.h"

class CLayerLegionListSelect;

namespace gx {
class GxLabelBMFont;
class GxLabelTTF;
class GxLayerColor;
namespace extension {
class GxControlButton;
}
}  // namespace gx

// The legion editor: the selected legion's five positions (the legion list, whose taps open the general
// selector), its power, hit-point and defence totals, its title, and the buttons back, auto-form, revert
// and choose legion. Edits stay on the device until the player saves, which happens on leaving or
// switching legions with changes: "User/EditBattleArray" with the legion's index and its five general ids,
// committed when the server answers (event 7). Choosing another legion asks the server first
// ("User/ChangeBattleArray", event 5) and is refused while changes are unsaved. Input is off while a save is
// outstanding; a save given up (event 8) gives it back with the edits still unsaved and the editor open.
// Main thread only.
class CLayerLegion : public gx::GxLayer, public GameListener {
public:
    // What the editor hears: the selector's pick, a troop set by hand, the two server replies, a save
    // given up at its error popup (kWebEventLegionSaveRefused), the training page's general changes and
    // three commands of the tutorial (auto-form, save, the screen's fade).
    static constexpr int kAutoFormEvent = 10033;
    static constexpr int kSaveEvent = 10034;
    static constexpr int kGeneralChosenEvent = 10012;
    static constexpr int kTroopChosenEvent = 10013;
    static constexpr int kSaveRefusedEvent = 8;
    static constexpr int kFadeEvent = 10083;
    static constexpr int kGeneralsChangedEvent = 10084;
    static constexpr const char* kSavedNotice = "SYSTEM_EDIT_BATTLE_ARRAY_SUCCESS";
    static constexpr const char* kChangedText = "军团配置发生变化，是否保存#保存编队";
    static constexpr const char* kAutoText = "是否清空军团配置并自动编成#自动编队";
    static constexpr const char* kRevertText = "是否取消本次对军团编成的改动#还原编队";
    static constexpr const char* kEmptyPositionToast = "军团中尚有空位未编入武将";
    static constexpr const char* kSaveRefusedToast = "军团编成保存失败#保存失败";
    // The switch dialog sits with the toasts, above the team selection.
    static constexpr int kSwitchDialogPriority = -2146483645;

    // The window factory; the arguments are not read.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    bool init(int touchPriority);

    void onEnter() override;
    void onExit() override;
    // Every touch that reaches the window stays with it.
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    void onEvent(int eventId, std::string payload) override;

    // A new legion list, the totals of the current legion, the revert button's state, and the new-content
    // badges of generals, troops and formations cleared.
    void refresh();
    // Ends with "第一军", "第二军" or "第三军" on the title (the first for any other index).
    void showLegionTitle(int index);
    // The screen comes out of 70 % black in half a second.
    void fadeInScreen();

    // The buttons.
    void onBackButton(gx::GxObject* sender, unsigned int controlEvent);
    void onAutoButton(gx::GxObject* sender, unsigned int controlEvent);
    void onRevertButton(gx::GxObject* sender, unsigned int controlEvent);
    void onTeamButton(gx::GxObject* sender, unsigned int controlEvent);

    // Closes the window, or asks to save first when the legion has changes.
    void requestClose();
    // Empties the legion and fills it with the strongest free generals and their troops.
    void autoForm();
    // Drops the edits: the legion is read again from its stored string.
    void revert();
    // The leave dialog's cancel: the edits dropped and the window closed.
    void discardAndClose();
    // Sends the legion when every position holds a general (input off until the answer); otherwise the
    // toast, and the close request is dropped. True when sent.
    bool save();
    // The dialogs' confirm actions, which take no result.
    void onSaveConfirmed();
    // The team selection's answer (a GxInteger legion index): asks the server to select that legion, or,
    // with unsaved changes, offers to save them first.
    void onLegionChosen(gx::GxObject* value);

    int getShownIndex() const { return m_shownIndex; }
    int getPendingIndex() const { return m_pendingIndex; }
    bool isInputEnabled() const { return m_inputEnabled; }
    bool isCloseRequested() const { return m_closeRequested; }
    bool isRevertAvailable() const { return m_revertAvailable; }
    std::string getTitle() const;
    std::string getPowerText() const;
    std::string getHitPointText() const;
    std::string getDefenceText() const;
    gx::extension::GxControlButton* getRevertButton() const { return m_revertButton; }
    CLayerLegionListSelect* getLegionList() const { return m_legionList; }
    // The buttons' centres, in the window's space.
    static gx::GxPoint backButtonCentre();
    static gx::GxPoint autoButtonCentre();
    static gx::GxPoint revertButtonCentre();
    static gx::GxPoint teamButtonCentre();

private:
    void buildLayout();
    gx::extension::GxControlButton* addButton(const char* normal, const char* pressed, const gx::GxSize& size,
                                              const gx::GxPoint& centre, int z,
                                              void (CLayerLegion::*handler)(gx::GxObject*, unsigned int));
    void showRevertState(bool available);
    // The confirmation dialog with the text, the editor's actions (no cancel action for null) and, with a
    // cancel action, when not 0, the dialog's touch priority.
    void showDialog(const char* text, void (CLayerLegion::*onConfirm)(), void (CLayerLegion::*onCancel)(),
                    int priority = 0);
    void onSaved();
    void onSaveRefused();
    void onGeneralChosen(const std::string& payload);
    void onTroopChosen(const std::string& payload);
    void close();

    gx::GxLabelBMFont* m_powerLabel = nullptr;
    gx::GxLabelBMFont* m_hitPointLabel = nullptr;
    gx::GxLabelBMFont* m_defenceLabel = nullptr;
    gx::GxLabelTTF* m_titleLabel = nullptr;
    gx::GxLabelTTF* m_titleShadow = nullptr;
    bool m_revertAvailable = false;
    gx::extension::GxControlButton* m_revertButton = nullptr;
    gx::extension::GxControlButton* m_autoButton = nullptr;
    gx::extension::GxControlButton* m_teamButton = nullptr;
    gx::GxLabelTTF* m_revertShadow = nullptr;
    gx::GxLabelTTF* m_revertLabel = nullptr;
    int m_shownIndex = 0;
    int m_pendingIndex = 0;
    CLayerLegionListSelect* m_legionList = nullptr;
    bool m_inputEnabled = true;
    bool m_closeRequested = false;
    gx::GxLayerColor* m_fade = nullptr;
    int m_touchPriority = 0;
};
