#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/GxSelectors.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxLabelTTF;
}  // namespace gx

class MintResultWindow;

// The gold mint ("铸币坊"), a window of the main page opened without arguments: gems turned into copper by
// the server ("user/GoldToCash"), one mint or a batch of up to ten. It shows today's mints left of the VIP
// level's limit (the table's "BuyCash"; 0 for a level without row), the next mint's price and yield, asks
// before anything costs or cannot be done, locks touches while a request is out, plays each mint's copper
// (and its critical bonus of 2, 5 or 10) 0.28 s apart and lists the results below the panel. A lock it
// holds is given back when the reply is an error (a mint given up at its error popup counts as one), when
// the list has shown the last result, or when the window leaves the stage. Main thread only.
class CLayerGoldMint : public gx::GxLayer {
public:
    // Posted when the player's gems were recharged; the counts are read again.
    static constexpr const char* kRechargeSucceeded = "SYSTEM_RECHARGE_SUCCESS";
    static constexpr const char* kMintSucceeded = "GoldToCashSucess";
    static constexpr const char* kMintRefused = "GoldToCashError";
    // How long each mint's gain stands before the next one plays.
    static constexpr float kGainDelay = 0.28f;

    // The window factory; the arguments are not used.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    ~CLayerGoldMint() override;

    void onEnter() override;
    // Stops observing and gives back the touch lock the window holds.
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;

    // The buttons. One mint, or the batch's question ("使用 G命石 换取 C金钱,是否确认"); with no mint left,
    // or (for one mint) too few gems, the recharge question instead.
    void onMintOnce();
    void onMintBatch();
    // The batch question's confirmation: sends the batch, or asks to recharge when the gems do not pay it.
    void onConfirmBatch();
    // Scales the panel away, then closes the window.
    void onClose();
    // The recharge questions' confirmation: recharging is not offered here.
    void onRecharge();

    // The replies. Success: "copper#gems#mints today#records", the records "copper,gems,multiplier" joined
    // by "%", of which those past the mints asked for are left out; a payload under four fields or with a
    // total that is no number changes nothing and gives the lock back. Refusal: 2 no mint left, 1 too few
    // gems, anything else a failure.
    void onMintSuccess(gx::GxObject* payload);
    void onMintError(gx::GxObject* payload);
    void onRechargeSuccess(gx::GxObject* object);

    // Reads today's mints and the limit again and shows them, the next mint or the exhausted display.
    void refreshCount();

    int getUsedCount() const { return m_usedCount; }
    int getDailyLimit() const { return m_dailyLimit; }
    int getNextCost() const { return m_nextCost; }
    // The size of a batch: the mints left, at most ten.
    int getBatchCount() const { return m_batchCount; }
    // "使用N次" for a batch of 1 to 9, else "使用10次".
    static std::string batchCaption(int count);
    gx::GxLabelTTF* getRemainLabel() const { return m_remainLabel; }
    gx::GxLabelTTF* getLimitLabel() const { return m_limitLabel; }
    gx::GxLabelTTF* getBatchLabel() const { return m_batchLabel; }
    gx::GxNode* getContainer() const { return m_container; }
    gx::GxNode* getInfoNode() const { return m_infoNode; }
    MintResultWindow* getResultWindow() const { return m_resultWindow; }
    // Locks the window holds now (0 or 1).
    int getHeldLocks() const { return m_heldLocks; }

private:
    CLayerGoldMint() = default;
    bool init(int touchPriority);
    void initUI();
    struct BatchTotals;

    void addButton(const char* normal, const char* pressed, const gx::GxSize& size, const gx::GxPoint& at,
                   gx::GxControlSelector action);
    void showNextMint();
    void showExhausted();
    void updateBatchCaption();
    void playNextGain();
    // The gems and the copper of the batch's mints.
    BatchTotals batchTotals() const;
    // The end of the closing shrink.
    void closeNow();
    // A confirmation window with the text whose confirm button runs action.
    void ask(const std::string& text, void (CLayerGoldMint::*action)());
    void send(int count);
    void takeLock();
    void giveLockBack();
    // Control buttons' touch-up-inside handlers.
    void onMintOnceButton(gx::GxObject* sender, unsigned int event);
    void onMintBatchButton(gx::GxObject* sender, unsigned int event);
    void onCloseButton(gx::GxObject* sender, unsigned int event);

    int m_touchPriority = 0;
    gx::GxNode* m_container = nullptr;
    gx::GxNode* m_infoNode = nullptr;
    MintResultWindow* m_resultWindow = nullptr;
    gx::GxLabelTTF* m_remainLabel = nullptr;
    gx::GxLabelTTF* m_limitLabel = nullptr;
    gx::GxLabelTTF* m_batchShadowLabel = nullptr;
    gx::GxLabelTTF* m_batchLabel = nullptr;
    int m_usedCount = 0;
    int m_vipLevel = 0;
    int m_dailyLimit = 0;
    int m_nextCost = 0;
    int m_batchCount = 0;
    // The mints the request out asked for: its reply lists no more.
    int m_askedCount = 0;
    std::vector<std::string> m_gainQueue;
    size_t m_gainIndex = 0;
    int m_heldLocks = 0;
    bool m_registered = false;
};
