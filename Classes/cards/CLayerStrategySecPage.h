#pragma once

#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/data/CStrategyConfig.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxLabelTTF;
class GxNode;
class GxSprite;
namespace extension {
class GxControlButton;
class GxScale9Sprite;
}  // namespace extension
}  // namespace gx

class CItemAvatar;
class CounselorImageBig;

// The counsellor page, a full-screen window of the main page: the current counsellor's picture, his
// exclusive strategy and his four strategy slots (mode 0); the choice of another owned counsellor (mode
// 1); the choice of an owned strategy card for one slot (mode 2). Confirming sends the choice
// ("user/ChangeStaff" in mode 1, "user/EditStaff" in mode 2) and the page changes nothing until the account
// record has applied the server's answer (events 10079, 10080); a refusal leaves it as it was. It keeps
// no state of its own beyond the visit: the setup comes from CStrategyConfig, the owned cards from the
// bag. Main thread only.
class CLayerStrategySecPage : public gx::GxLayer, public GameListener {
public:
    enum Mode { kSlotsView = 0, kCounselorChoice = 1, kStrategyChoice = 2, kLockedSlot = 3 };
    // The tutorial group the page's first visit starts.
    static constexpr int kGuideGroup = 1650;

    // The window factory; args is not used.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    bool initWithPriority(int touchPriority);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch*, gx::GxEvent*) override {}
    void touchEnded(gx::GxTouch*, gx::GxEvent*) override {}
    void onEvent(int eventId, std::string payload) override;

    void onBack(gx::GxObject* sender, unsigned int event);
    void onChangeCounselor(gx::GxObject* sender, unsigned int event);
    void onConfirm(gx::GxObject* sender, unsigned int event);
    void onCancel(gx::GxObject* sender, unsigned int event);
    // The slot is the button's tag.
    void onSlotTouched(gx::GxObject* sender, unsigned int event);
    // index: a GxInteger into the owned counsellors.
    void onCounselorSelected(gx::GxObject* index);

    int getMode() const { return m_mode; }
    int getCounselorId() const { return m_counselorId; }
    int getPendingCounselorId() const { return m_pendingCounselorId; }
    int getPendingStrategyId() const { return m_pendingStrategyId; }
    int getSelectedSlot() const { return m_selectedSlot; }
    const std::vector<int>& getOwnedStrategyIds() const { return m_ownedStrategyIds; }
    const std::vector<int>& getOwnedCounselorIds() const { return m_ownedCounselorIds; }
    bool isConfirmEnabled() const { return m_confirmEnabled; }
    bool isCancelEnabled() const { return m_cancelEnabled; }
    bool isChangeEnabled() const { return m_changeEnabled; }
    gx::extension::GxControlButton* getConfirmButton() const { return m_confirmButton; }
    gx::extension::GxControlButton* getCancelButton() const { return m_cancelButton; }
    gx::extension::GxControlButton* getChangeButton() const { return m_changeButton; }
    gx::extension::GxControlButton* getSlotButton(int slot) const;
    gx::GxNode* getMainContainer() const { return m_mainContainer; }
    gx::GxNode* getHeaderContainer() const { return m_headerContainer; }
    gx::GxNode* getDetailContainer() const { return m_detailContainer; }
    CounselorImageBig* getCounselorImage() const { return m_counselorImage; }
    CItemAvatar* getExclusiveAvatar() const { return m_exclusiveAvatar; }
    gx::GxSprite* getSlotHighlight() const { return m_slotHighlight; }

private:
    void forgetNodes();
    void loadData();
    void initUI();
    void setMode(int mode);
    void showIntroText();
    void showSlots();
    void showCounselorFrame();
    void showCounselorList();
    void showCounselorInfo(int counselorId);
    void showStrategyChoice();
    void showCounselorImage(int counselorId);
    void removeSlotNodes();
    // Empties the three containers; the slot highlight goes with the main one.
    void emptyContainers();
    void emptyHeaderAndDetail();
    void showConfirmAndCancel(bool confirm, bool cancel);
    void setChangeEnabled(bool enabled);

    int m_controlPriority = 0;
    int m_counselorId = 0;
    int m_exclusiveStrategyId = 0;
    CStrategyConfig::Slots m_slotStrategyIds{};
    CStrategyConfig::Slots m_slotTypes{-1, -1, -1, -1};
    std::vector<int> m_ownedStrategyIds;
    std::vector<int> m_ownedCounselorIds;
    int m_pendingCounselorId = 0;
    int m_selectedSlot = -1;
    int m_pendingStrategyId = 0;
    gx::GxLabelTTF* m_cancelLabels[2] = {nullptr, nullptr};
    gx::GxLabelTTF* m_confirmLabels[2] = {nullptr, nullptr};
    gx::GxLabelTTF* m_changeLabels[2] = {nullptr, nullptr};
    gx::extension::GxScale9Sprite* m_choiceBackdrop = nullptr;
    gx::extension::GxControlButton* m_changeButton = nullptr;
    gx::extension::GxControlButton* m_confirmButton = nullptr;
    gx::extension::GxControlButton* m_cancelButton = nullptr;
    gx::GxSprite* m_slotHighlight = nullptr;
    gx::GxNode* m_mainContainer = nullptr;
    gx::GxNode* m_headerContainer = nullptr;
    gx::GxNode* m_detailContainer = nullptr;
    CounselorImageBig* m_counselorImage = nullptr;
    CItemAvatar* m_exclusiveAvatar = nullptr;
    gx::extension::GxControlButton* m_slotButtons[CStrategyConfig::kSlotCount] = {};
    bool m_changeEnabled = false;
    bool m_confirmEnabled = false;
    bool m_cancelEnabled = false;
    int m_mode = kSlotsView;
    int m_touchPriority = 0;
    bool m_registered = false;
};
