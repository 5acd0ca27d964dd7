#pragma once

#include <string>
#include <vector>

#include "Classes/data/_ItemInfo.h"
#include "engine/base/GxSelectors.h"
#include "engine/nodes/GxLayer.h"

class CItemAvatar;
namespace CommonControls {
class ButtonNormal;
}
namespace gx {
class GxLabelBMFont;
class GxLabelTTF;
namespace extension {
class GxScrollView;
}
}  // namespace gx

// The result of an event battle, opened by the victory window from the answer's "6" record
// ("6#_#merit won#speed score#hand score#kills#new rank", kills "enemy,count;..."). As it is made it adds
// the merit to the account's total for the current event, stores the new rank (which the account keeps only
// with merit) and grants every merit reward of the event ("CreditLoot") whose threshold the new total reaches
// and the old one did not (reachMeritRewards, by which the local server credits them too).
//
// Then it plays its panel: the merit won counting up, the merit total and the rank before and after, and
// the rewards just reached one by one (reward state 2), or the merit still missing for the next (state 1),
// or that the best is taken (state 0). At the end it calls the finish operation it was given, once. "详细"
// opens the score's breakdown; "确定" closes it. It swallows every touch but its buttons' and the reward
// icons'.
//
// A record of fewer than seven fields reads the missing ones as 0; reward entries of fewer than three
// numbers, and an event the table lacks, give no rewards. Main thread only.
class CLayerNewEventBattleEnd : public gx::GxLayer {
public:
    static constexpr int kTouchPriority = -10001;
    static constexpr int kButtonPriority = -10002;
    static constexpr int kRewardIconPriority = -1073741822;
    static constexpr float kCellStep = 390.0f;

    // finish runs on finishTarget, which the screen keeps until it goes.
    static CLayerNewEventBattleEnd* create(const std::string& record, gx::GxObject* finishTarget,
                                           gx::GxCallFuncSelector finish);

    ~CLayerNewEventBattleEnd() override;

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override { return true; }
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override {}
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override {}

    // Counts the label from start up by amount over duration seconds (an update node in the container),
    // never below 0; nothing for no amount from 0.
    void updateScoreLabel(gx::GxLabelBMFont* label, unsigned int start, int amount, float duration);

    // The buttons' actions.
    void onDetail();
    void onConfirm();

    int getMeritGained() const { return m_meritGained; }
    int getSpeedScore() const { return m_speedScore; }
    int getHandScore() const { return m_handScore; }
    const std::string& getKillText() const { return m_killText; }
    int getOldTotal() const { return m_oldTotal; }
    int getNewTotal() const { return m_newTotal; }
    int getOldRank() const { return m_oldRank; }
    int getNewRank() const { return m_newRank; }
    int getRewardState() const { return m_rewardState; }
    int getNextThreshold() const { return m_nextThreshold; }
    const std::vector<_ItemInfo>& getReachedRewards() const { return m_reached; }
    const std::vector<int>& getReachedThresholds() const { return m_reachedThresholds; }
    gx::GxLabelBMFont* getMeritLabel() const { return m_meritLabel; }
    // The reward cells (state 2), in order.
    const std::vector<gx::GxNode*>& getCells() const { return m_cells; }
    gx::extension::GxScrollView* getRewardView() const { return m_rewardView; }
    // The plate of states 0 and 1 with its texts, else null.
    gx::GxNode* getPlate() const { return m_plate; }
    CommonControls::ButtonNormal* getDetailButton() const { return m_detailButton; }
    CommonControls::ButtonNormal* getConfirmButton() const { return m_confirmButton; }
    gx::GxNode* getTotalBar() const { return m_totalBar; }
    gx::GxNode* getRankBar() const { return m_rankBar; }
    bool isFinished() const { return m_finished; }

    // The intro's steps.
    void showMerit();
    void showDetailButton();
    void showBars();
    void showRankBar();
    void showRewards();
    void showConfirm();
    void nextCell();
    void advanceCell();

private:
    CLayerNewEventBattleEnd() = default;

    bool initWithRecord(const std::string& record, gx::GxObject* finishTarget, gx::GxCallFuncSelector finish);
    void creditMerit();
    void buildLayout();
    gx::GxNode* addBar(const char* caption, int oldValue, int newValue, float y);
    void addRewardCells();
    void addPlate();
    void startIntro();
    void after(float seconds, void (CLayerNewEventBattleEnd::*step)());
    void finish();

    gx::GxObject* m_finishTarget = nullptr;  // retained
    gx::GxCallFuncSelector m_finish = nullptr;
    bool m_finished = false;
    int m_meritGained = 0;
    int m_speedScore = 0;
    int m_handScore = 0;
    std::string m_killText;
    int m_newRank = 0;
    int m_oldTotal = 0;
    int m_newTotal = 0;
    int m_oldRank = 0;
    int m_rewardState = 0;
    int m_nextThreshold = 0;
    std::vector<_ItemInfo> m_reached;
    std::vector<int> m_reachedThresholds;
    gx::GxNode* m_container = nullptr;
    gx::GxNode* m_background = nullptr;
    gx::GxNode* m_title = nullptr;
    gx::GxNode* m_flash = nullptr;
    gx::GxNode* m_meritBar = nullptr;
    gx::GxLabelBMFont* m_meritLabel = nullptr;
    gx::GxNode* m_totalBar = nullptr;
    gx::GxNode* m_rankBar = nullptr;
    CommonControls::ButtonNormal* m_detailButton = nullptr;
    CommonControls::ButtonNormal* m_confirmButton = nullptr;
    gx::GxNode* m_confirmNode = nullptr;
    gx::GxNode* m_plate = nullptr;
    gx::extension::GxScrollView* m_rewardView = nullptr;
    std::vector<gx::GxNode*> m_cells;
    size_t m_cellIndex = 0;
};
