#pragma once

#include <functional>

#include "Classes/ui/ButtonNode.h"
#include "engine/base/GxGeometry.h"
#include "engine/nodes/GxNode.h"

class BattleStageRecord;
class CVipLevel;
class VipLevelTable;

// The panel under a row of stage cards, shared by the stage selection and the week battle windows: a
// strip with the chosen stage's final enemy (its troop type and nation springing in), the first clear's
// rewards and the possible drops (the first three of each fading in one after the other), and the sweep
// button, shown by the window for a won stage. The window adds it at its own origin, so the panel's
// places are the window's. Main thread only.
class StagePanel : public gx::GxNode {
public:
    static constexpr const char* kFont = "Arial-BoldMT";
    static constexpr float kFontSize = 24.0f;
    static constexpr float kFrameInset = 12.0f;
    // The sweep button's size, which the week battle's battle button shares.
    static constexpr float kButtonWidth = 170.0f;
    static constexpr float kButtonHeight = 70.0f;
    // The end of the recharge prompt of a VIP level without the sweep, after the lowest level with it.
    static constexpr const char* kSweepVipTail = "，提升VIP等级可获得更多特权，是否充值？";

    // The strip, the four holders (the troop holder's x given, the others where both windows have them),
    // the two captions and the hidden sweep button; autoreleased. The sweep button calls onSweep only
    // while it is shown.
    static StagePanel* create(float troopX, int buttonPriority, std::function<void()> onSweep);
    // Empties the holders and hides the sweep button.
    void clear();
    // The troop type's and the nation's name (a number without a name shows the type or nation "none",
    // without a picture; logged with owner), with the troop type's and the nation's pictures.
    void showEnemy(int troop, int nation, const char* owner) const;
    // The first rewards of the stage's first clear and drops, their avatars touched at avatarPriority.
    void showRewards(const BattleStageRecord& stage, int avatarPriority) const;

    gx::GxNode* getTroopHolder() const { return m_troopHolder; }
    gx::GxNode* getNationHolder() const { return m_nationHolder; }
    gx::GxNode* getFirstClearHolder() const { return m_firstClearHolder; }
    gx::GxNode* getDropHolder() const { return m_dropHolder; }
    CommonUtils::ButtonNode* getSweepButton() const { return m_sweepButton; }

    // A button of the two pictures with a title on them (none when null), swallowing at priority.
    static CommonUtils::ButtonNode* addButton(gx::GxNode* parent, gx::GxNode* normal, gx::GxNode* pressed,
                                              const char* title, const gx::GxPoint& position, int priority,
                                              std::function<void()> onClick);
    // The panel's framed button of kButtonWidth x kButtonHeight with its title.
    static CommonUtils::ButtonNode* addFramedButton(gx::GxNode* parent, const char* title,
                                                    const gx::GxPoint& position, int priority,
                                                    std::function<void()> onClick);

    // The sweep button's action for a stage: the sweep window for it when the player's VIP level has the
    // privilege (a level the VIP table lacks has none), sweeping held while it opens; otherwise the
    // recharge prompt: head, the lowest level with the privilege, kSweepVipTail.
    static void sweepOrOfferVip(int stageId, bool (CVipLevel::*privilege)() const,
                                int (VipLevelTable::*lowestLevel)() const, const char* head, bool& sweeping);

protected:
    StagePanel() = default;
    bool init(float troopX, int buttonPriority, std::function<void()> onSweep);

private:
    gx::GxNode* m_troopHolder = nullptr;
    gx::GxNode* m_nationHolder = nullptr;
    gx::GxNode* m_firstClearHolder = nullptr;
    gx::GxNode* m_dropHolder = nullptr;
    CommonUtils::ButtonNode* m_sweepButton = nullptr;
};
