#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/GxSelectors.h"
#include "engine/nodes/GxLayer.h"

class CItemAvatar;
namespace gx {
class GxLabelTTF;
}  // namespace gx

// The victory window over the battle screen, made from the server's answer to the end of a won battle
// ("0|id#amount#value|..." after the status; record 0 is not the window's). As it is made it credits the
// answer to the account: experience (id 20) and money (id 10) summed, every other record granted to the bag
// as it came, a "6" record kept for the event result. Then it plays: light and flash, the caption, the
// panel with the level and the gains, and the drops one icon per item id (counts summed), 0.08 s apart.
// The row holds kMostIcons, as many as the screen's width takes; further drops are credited all the same,
// and a line under the row, coming with its last icon, tells how many there are ("另有N件物品").
//
// When the last icon is shown it runs its finish once: it opens the event result when the answer held a
// "6" record (which then owns the finish), and otherwise calls the finish operation on the finish target
// (the battle lets one of its touch locks go). A tap after that closes the window, unless a finger holds
// an icon's tooltip: "SYSTEM_BATTLE_REWARD_WINDOW_CLOSE" is posted and the level-up window opens, or, with
// no new level, the battle is left.
//
// Records are read leniently: a missing amount or value reads 0, a record whose id is no number is
// skipped, and sums stop at the limits of int. Main thread only.
class CLayerBattleEndRewardShow : public gx::GxLayer {
public:
    // Ahead of the battle's controls; the battle screen's own lock still comes first.
    static constexpr int kTouchPriority = -10000;
    static constexpr int kIconPriority = -10001;
    static constexpr const char* kCloseNotification = "SYSTEM_BATTLE_REWARD_WINDOW_CLOSE";
    // The grants' source.
    static constexpr const char* kDropSource = "战斗掉落";
    static constexpr int kEventRecordKind = 6;
    // The row of drop icons: from the first's centre, a step to the right for each next one.
    static constexpr float kFirstIconX = 245.0f;
    static constexpr float kIconStep = 118.0f;
    static constexpr float kIconY = 130.0f;
    static constexpr size_t kMostIcons = 6;

    struct Drop {
        int itemId = 0;
        int count = 0;
    };

    // finish runs on finishTarget, which the window keeps until it goes (the battle's factory hands over a
    // call that nothing else holds). credit: the rewards go to the account as the window is made (the battle
    // always asks for it). The annotation has no effect.
    static CLayerBattleEndRewardShow* create(const std::string& reward, gx::GxObject* finishTarget,
                                             gx::GxCallFuncSelector finish, const std::string& annotation,
                                             bool credit);

    ~CLayerBattleEndRewardShow() override;

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override {}
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override {}
    void onExit() override;

    const std::string& getReward() const { return m_reward; }
    int getMoneyTotal() const { return m_moneyTotal; }
    int getExpTotal() const { return m_expTotal; }
    const std::vector<Drop>& getDrops() const { return m_drops; }
    bool isLevelledUp() const { return m_levelledUp; }
    bool hasEventRecord() const { return m_hasEventRecord; }
    const std::string& getEventRecord() const { return m_eventRecord; }
    bool isAnimating() const { return m_animating; }
    bool isClosable() const { return m_closable; }
    const std::vector<CItemAvatar*>& getIcons() const { return m_icons; }
    // The line telling of the drops without an icon; null until it is shown, and when every drop has one.
    gx::GxLabelTTF* getMoreLabel() const { return m_moreLabel; }
    // The panel's level, experience and money labels once shown, else empty.
    const std::vector<gx::GxLabelTTF*>& getPanelLabels() const { return m_panelLabels; }

    // The icons' touch target: a GxBool, false while a finger holds an icon.
    void onIconTouch(gx::GxObject* released);

private:
    CLayerBattleEndRewardShow() = default;

    bool initWithReward(const std::string& reward, gx::GxObject* finishTarget, gx::GxCallFuncSelector finish,
                        const std::string& annotation, bool credit);
    void readRecords();
    void credit();
    // The timeline.
    void showLights(float);
    void showCaption(float);
    void showPanel(float);
    void startDrops(float);
    void dropStep(float);
    void showUnshownCount();
    void finish();

    std::string m_reward;
    std::string m_annotation;
    gx::GxObject* m_finishTarget = nullptr;  // retained
    gx::GxCallFuncSelector m_finish = nullptr;
    bool m_animating = true;
    bool m_closable = true;
    bool m_finished = false;
    bool m_closed = false;
    bool m_hasEventRecord = false;
    std::string m_eventRecord;
    int m_moneyTotal = 0;
    int m_expTotal = 0;
    std::vector<Drop> m_drops;
    // The records the bag is given, in the answer's order.
    struct Grant {
        int itemId = 0;
        int amount = 0;
        int value = 0;
    };
    std::vector<Grant> m_grants;
    int64_t m_levelBefore = 0;
    int64_t m_levelAfter = 0;
    bool m_levelledUp = false;
    size_t m_nextDrop = 0;
    gx::GxNode* m_panel = nullptr;
    std::vector<CItemAvatar*> m_icons;
    std::vector<gx::GxLabelTTF*> m_panelLabels;
    gx::GxLabelTTF* m_moreLabel = nullptr;
};
