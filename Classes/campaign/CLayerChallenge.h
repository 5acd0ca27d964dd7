#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxArray;
class GxLabelTTF;
class GxNode;
class GxObject;
namespace extension {
class GxControlButton;
}
}  // namespace gx

struct WebResponseInfo;

// The famous-generals trial ("名将试炼"), the daily challenge window: today's challenge stages in a row of
// boss portraits (completed ones grey), the battles left today against the VIP level's daily limit, a gem
// refresh of the whole row and a close button. Opened without arguments; it asks the server for today's list
// at once ("user/Getchallenge") and holds every touch of the game until the answer, whatever it is; a failed
// answer is told in a toast and the window closes. The row holds kMostCells bosses, as many as the screen
// shows: stages of a list or a reset past them are left out, with a log line. Choosing a boss opens its
// information popup, or says why not. Resets ("ResetChallenge") and recharges ("SYSTEM_RECHARGE_SUCCESS")
// arriving before the panel stands are kept and shown once it does. Modal. Main thread only.
class CLayerChallenge : public gx::GxLayer {
public:
    static constexpr const char* kListAction = "user/Getchallenge";
    static constexpr const char* kResetNotice = "ResetChallenge";
    static constexpr const char* kRechargeNotice = "SYSTEM_RECHARGE_SUCCESS";
    static constexpr const char* kPriceKey = "dailyChallengeRefreshPrice";
    // The VIP level whose limit is the game's top.
    static constexpr int kTopVipLevel = 15;
    static constexpr float kCellSpacing = 177.0f;
    static constexpr float kFirstCellX = -200.0f;
    static constexpr float kCellY = -31.5f;
    // The fifth boss would stand past the screen's right edge.
    static constexpr size_t kMostCells = 4;
    static constexpr int kGuideGroup = 17;
    static constexpr int kPanelGuideGroup = 1750;

    // The window factory; the arguments are not read.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    ~CLayerChallenge() override;

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;

    // A boss cell's select action: the boss popup, the VIP offer or the day's-end toast.
    void onBossChosen(gx::GxObject* stageId);
    // The refresh button: the gems and the day's battles are checked here before the server is asked.
    void onRefresh(gx::GxObject* sender = nullptr, unsigned int event = 0);
    void onClose(gx::GxObject* sender = nullptr, unsigned int event = 0);
    // "ResetChallenge": the reset reply's whole text (a GxString).
    void onReset(gx::GxObject* reply);
    // "SYSTEM_RECHARGE_SUCCESS": the limit follows the VIP level.
    void onRecharge(gx::GxObject* unused);

    int getUsedCount() const { return m_usedCount; }
    int getDailyLimit() const { return m_dailyLimit; }
    int getRefreshPrice() const { return m_refreshPrice; }
    // Today's stages as the row shows them.
    const std::vector<int>& getStageIds() const { return m_stageIds; }
    const std::vector<int>& getCompletedIds() const { return m_completedIds; }
    // The cells on show, in reply order; null before the list has come.
    gx::GxArray* getCells() const { return m_cells; }
    // Null until the panel stands.
    gx::GxNode* getRoot() const { return m_root; }
    gx::GxNode* getCellContainer() const { return m_cellContainer; }
    gx::GxLabelTTF* getRemainingLabel() const { return m_remainingLabel; }
    gx::GxLabelTTF* getLimitLabel() const { return m_limitLabel; }
    gx::extension::GxControlButton* getRefreshButton() const { return m_refreshButton; }
    gx::extension::GxControlButton* getCloseButton() const { return m_closeButton; }
    // Whether the list's answer has come.
    bool isAnswered() const { return m_answered; }

private:
    CLayerChallenge() = default;
    bool init(int touchPriority);
    void onListReply(const WebResponseInfo& info);
    void buildPanel();
    void buildCells();
    // The cells of the stage ids, in the container and the array.
    void fillCells();
    void showCounts();
    // The daily limit of a VIP level; 0 for a level without a row.
    static int limitOf(int vipLevel);
    // The confirmation dialog's way to the (closed) recharge.
    void onRechargeOffered();

    int m_touchPriority = 0;
    int m_cellPriority = 0;
    gx::GxArray* m_cells = nullptr;
    gx::GxNode* m_root = nullptr;
    gx::GxNode* m_cellContainer = nullptr;
    gx::GxLabelTTF* m_remainingLabel = nullptr;
    gx::GxLabelTTF* m_limitLabel = nullptr;
    gx::extension::GxControlButton* m_refreshButton = nullptr;
    gx::extension::GxControlButton* m_closeButton = nullptr;
    int m_usedCount = 0;
    int m_dailyLimit = 0;
    int m_refreshPrice = 0;
    std::string m_priceText;
    std::vector<int> m_stageIds;
    std::vector<int> m_completedIds;
    bool m_answered = false;
    // The touch lock taken at creation is still held.
    bool m_locked = false;
};
