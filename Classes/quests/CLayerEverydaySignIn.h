#pragma once

#include <vector>

#include "Classes/quests/EveryDay.h"
#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

class CItemAvatar;

namespace gx {
class GxLabelTTF;
class GxSprite;
namespace extension {
class GxControlButton;
class GxScrollView;
}  // namespace extension
}  // namespace gx

// The monthly sign-in calendar, opened without arguments: the month's rewards in sign-in order, five to a
// row, the past ones ticked, today's framed (yellow while claimable, purple while its double part waits
// for a higher VIP level), doubled days marked with their VIP level, and this month's sign-ins. A tap on
// today's cell claims through EveryDay and shows what came, a general card first through its reveal,
// which a tap on the cover closes; the counters are EveryDay's, read back after each claim. It takes every
// touch its controls leave (they take P - 2, the calendar P - 100, the rewards' tooltips P - 12). Main
// thread only.
class CLayerEverydaySignIn : public gx::GxLayer {
public:
    static constexpr float kCellWidth = 123.0f;
    static constexpr float kRowHeight = 120.0f;
    static constexpr int kPerRow = 5;
    static constexpr const char* kReceivedTitle = "每日签到奖励";

    // The window factory; args is not read.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    bool initWithPriority(int touchPriority);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override {}
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override {}

    void onDaySelected(gx::GxObject* sender, unsigned int controlEvent);
    void onRechargeConfirmed();
    void onRechargeSuccess(gx::GxObject* sender);
    void onRewardReceived(gx::GxObject* rewardText);
    void onCardShown(gx::GxObject* closer);
    void onCoverTapped();
    void refreshToday();
    void onClose(gx::GxObject* sender, unsigned int controlEvent);

    // The entry of today, from 0; -1 when the counters point outside the list.
    int getTodayIndex() const { return m_todayIndex; }
    int getSignedDays() const { return m_signedDays; }
    int getReceivedToday() const { return m_receivedToday; }
    gx::GxNode* getMainNode() const { return m_mainNode; }
    gx::GxLabelTTF* getTitleLabel() const { return m_title; }
    gx::GxLabelTTF* getCounterLabel() const { return m_counter; }
    gx::extension::GxScrollView* getCalendar() const { return m_calendar; }
    gx::extension::GxControlButton* getCloseButton() const { return m_closeButton; }
    gx::extension::GxControlButton* getDayButton(int index) const;
    gx::GxSprite* getTodayFrame() const { return m_frame; }
    gx::GxSprite* getTodayOverlay() const { return m_overlay; }
    gx::GxSprite* getTodayTick() const { return m_tick; }
    CItemAvatar* getTodayReward() const { return m_rewardAvatar; }
    bool isHoldingTouchLock() const { return m_lockHeld; }

private:
    void buildLayout();
    void buildCalendar();
    void addTodayParts(gx::extension::GxControlButton* cell);
    void showTodayFrame(const char* picture);
    void sendRequest();
    void showReceivedItem(int itemId, int count);
    void giveLockBack();
    bool todayFullyClaimed() const;
    bool earnsDouble() const;

    int m_touchPriority = 0;
    int m_childPriority = 0;
    std::vector<EveryDayItem> m_itemList;
    int m_signedDays = 0;
    int m_receivedToday = 0;
    int m_todayIndex = -1;
    // The entries before today's, ticked: every one when the counters are past the list's end.
    int m_doneCount = 0;
    int m_vipLevel = 0;
    EveryDayItem m_todayItem;
    gx::GxNode* m_mainNode = nullptr;
    gx::GxLabelTTF* m_title = nullptr;
    gx::GxLabelTTF* m_counter = nullptr;
    gx::extension::GxScrollView* m_calendar = nullptr;
    gx::extension::GxControlButton* m_closeButton = nullptr;
    std::vector<gx::extension::GxControlButton*> m_dayButtons;
    gx::GxNode* m_frameNode = nullptr;
    gx::GxNode* m_rewardNode = nullptr;
    gx::GxSprite* m_frame = nullptr;
    gx::GxSprite* m_overlay = nullptr;
    gx::GxSprite* m_tick = nullptr;
    CItemAvatar* m_rewardAvatar = nullptr;
    int m_pendingCard = 0;
    // What the new-card reveal hands over to close it; held until run or the window leaves.
    gx::GxRetainRef m_cardCloser;
    // The lock taken for a claim, until the reward is shown (or the reveal hands over).
    bool m_lockHeld = false;
    // A claim's reply has not come yet; its failure gives the lock back itself.
    bool m_claimPending = false;
    bool m_registered = false;
};
