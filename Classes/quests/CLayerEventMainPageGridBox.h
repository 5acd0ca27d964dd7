#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxLabelTTF;
namespace extension {
class GxControlButton;
class GxScale9Sprite;
}  // namespace extension
}  // namespace gx

namespace CommonControls {
class ButtonNormal;
}

class EventBattlefieldRecord;
struct TimeFormat;
class bgAreaCell;
struct WebResponseInfo;

// The card of the current pursuit event ("追击战"), the scrolling content of the event main page: a header
// with the event's time window and the time left, the favoured kingdoms, the credit and rank panels and the
// way to the event's details, then one row per stage with its drops, stars, today's attempts left and the
// fight button. With no attempt left the fight button offers one more for gems ("user/BuyWeekBattle").
//
// It reads the account record and the tables once, when built; afterwards it only counts down (the rank
// panel's time to the daily reset every 0.2 s, the event's time left every eleventh tick) and, after a
// purchase, shows the attempts the account record holds. The purchase's reply is applied and the touch lock
// given back by the request's own handler, so a card gone before the reply leaves nothing locked. Main
// thread only.
class CLayerEventMainPageGridBox : public gx::GxLayer {
public:
    static constexpr const char* kBuyAction = "user/BuyWeekBattle";
    // Posted, with the whole reply as a GxString, once a purchase's reply has been applied.
    static constexpr const char* kBuySucceeded = "buyEventSuccess";
    static constexpr int kCardWidth = 775;
    static constexpr int kHeaderHeight = 465;
    static constexpr int kRowHeight = 130;
    static constexpr int kRowGap = 10;
    // The VIP level above which no more purchases come.
    static constexpr int kTopVipLevel = 15;
    static constexpr float kTickInterval = 0.2f;
    // The time left is written again at every this many ticks plus one.
    static constexpr int kTicksPerRefresh = 10;

    // Autoreleased; null when init fails.
    static CLayerEventMainPageGridBox* create(int touchPriority);
    bool init(int touchPriority);

    void onEnter() override;
    void onExit() override;
    // Lets go of the details button's action, which holds the card: a card cleaned up without having been
    // on stage would otherwise keep itself.
    void cleanup() override;
    // Claims every touch without swallowing it.
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch*, gx::GxEvent*) override {}
    void touchEnded(gx::GxTouch*, gx::GxEvent*) override {}

    // The header's actions: the credit rewards, today's ranking and the event's details. Without an event
    // they open nothing.
    void onCreditPanel(gx::GxObject* sender);
    void onRankPanel(gx::GxObject* sender);
    void onEventDetail();
    // The rank panel's time to the next daily reset.
    void updateRankCountdown();
    void onTick(float dt);
    // The row is the sender's tag: the locked stage's toast, the legion choice while attempts are left, or
    // the purchase: its question, the top VIP level's toast or the recharge question.
    void onFight(gx::GxObject* sender, unsigned int event);
    // The purchase question's confirmation: the gems' check, then the request with touches locked.
    void buyEventTimesAction();
    // The recharge questions' confirmation: recharging is not offered here.
    void onRecharge();
    // Shows the attempts left the account record holds now in every row.
    void onBuyEventSuccess(gx::GxObject* reply);

    // The time left as a number and its unit: "" (over) below 1 s, whole days from a day on, whole hours
    // from an hour on, else whole minutes (at least 1).
    static std::string formatRemainingTime(int seconds, int& number);
    // The rank bound of the next better rank reward of number_Loot's entries, for a rank of 2 or more.
    static int rankTargetOf(const std::string& numberLoot, int rank);
    // Applies a purchase's success reply ("1#attempts used#gems#attempts bought") to the account record;
    // false, with nothing changed, for a reply of fewer than four fields or with a field that is no number.
    static bool applyPurchase(const std::string& body);

    int getTotalHeight() const { return m_totalHeight; }
    int getRowCount() const { return m_rowCount; }
    int getEventId() const { return m_eventId; }
    const std::vector<int>& getStageIds() const { return m_stageIds; }
    bool isStageUnlocked(int row) const;
    int getAttemptsLeft() const { return m_attemptsLeft; }
    const std::vector<gx::GxLabelTTF*>& getAttemptLabels() const { return m_attemptLabels; }
    gx::extension::GxControlButton* getFightButton(int row) const;
    CommonControls::ButtonNormal* getDetailButton() const { return m_detailButton; }
    int getNextCreditTarget() const { return m_nextCreditTarget; }
    int getNextCreditReward() const { return m_nextCreditReward; }
    bool hasNextCreditReward() const { return m_hasNextCreditReward; }
    int getRankTarget() const { return m_rankTarget; }
    int getPurchasePrice() const { return m_purchasePrice; }
    int64_t getEndTime() const { return m_endTime; }
    const std::vector<int>& getAdvantageNations() const { return m_advantageNations; }
    gx::GxNode* getHeader() const { return m_header; }
    bgAreaCell* getCreditPanel() const { return m_creditPanel; }
    bgAreaCell* getRankPanel() const { return m_rankPanel; }
    gx::GxLabelTTF* getRemainingStatus() const { return m_remainingStatus; }
    gx::GxLabelTTF* getRemainingNumber() const { return m_remainingNumber; }
    gx::GxLabelTTF* getRemainingUnit() const { return m_remainingUnit; }
    // The labels of the two time lines, left to right.
    const std::vector<gx::GxLabelTTF*>& getOpeningLine() const { return m_openingLine; }
    const std::vector<gx::GxLabelTTF*>& getClosingLine() const { return m_closingLine; }

private:
    CLayerEventMainPageGridBox() = default;
    void initLayout();
    void loadEventData();
    void loadStages();
    void initHeader();
    void initTimeWindow();
    // A time line from x 173: the date, its weekday, the time of day and the ending.
    void addTimeLine(const TimeFormat& moment, const std::string& ending, float y,
                     std::vector<gx::GxLabelTTF*>& line);
    void initAdvantages();
    void initPanels();
    void initDetailButton();
    void addStageRow(int index);
    // Writes the time left now: "活动已结束" in red once the event is over (or there is none).
    void refreshRemainingTime();
    // A confirmation window with the message and title whose confirm button runs action.
    void ask(const std::string& message, const std::string& title,
             void (CLayerEventMainPageGridBox::*action)());
    void showAttemptsLeft();
    // The purchase's reply, which may come after the card is gone: it captures nothing of the card.
    static void onPurchaseReply(const WebResponseInfo& info, bool& lockHeld);

    int m_touchPriority = 0;
    int m_cellPriority = 0;
    int m_buttonPriority = 0;
    gx::extension::GxScale9Sprite* m_headerBackground = nullptr;
    gx::GxNode* m_header = nullptr;
    bgAreaCell* m_creditPanel = nullptr;
    bgAreaCell* m_rankPanel = nullptr;
    CommonControls::ButtonNormal* m_detailButton = nullptr;
    int m_rowCount = 0;
    int m_totalHeight = kHeaderHeight;
    int m_credit = 0;
    int m_myRank = 0;
    int m_eventId = 0;
    const EventBattlefieldRecord* m_event = nullptr;
    std::vector<int> m_advantageColours;
    std::vector<int> m_advantageNations;
    std::vector<int> m_stageIds;
    std::vector<int> m_stageUnlocked;
    std::vector<gx::GxLabelTTF*> m_attemptLabels;
    std::vector<gx::extension::GxControlButton*> m_fightButtons;
    int m_nextCreditTarget = 0;
    int m_nextCreditReward = 0;
    int m_rankTarget = 0;
    bool m_hasNextCreditReward = false;
    int m_attemptsLeft = 0;
    bool m_hasEndTime = false;
    int64_t m_endTime = 0;
    gx::GxLabelTTF* m_remainingNumber = nullptr;
    gx::GxLabelTTF* m_remainingUnit = nullptr;
    gx::GxLabelTTF* m_remainingStatus = nullptr;
    std::vector<gx::GxLabelTTF*> m_openingLine;
    std::vector<gx::GxLabelTTF*> m_closingLine;
    int m_tickCount = 0;
    int m_purchasePrice = 0;
    std::string m_fontName = "HelveticaNeue-Medium";
    bool m_registered = false;
};
