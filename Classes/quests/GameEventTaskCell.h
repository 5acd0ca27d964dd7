#pragma once

#include <string>

#include "Classes/quests/GameEventsManager.h"
#include "Classes/ui/ButtonNode.h"

namespace gx {
class GxLabelTTF;
class GxNode;
}  // namespace gx

namespace gx::extension {
class GxControlButton;
}  // namespace gx::extension

// One open task of the selected event in the game events window: its name, its rewards, "progress/target"
// and the claim button (yellow when the task can be handed in, grey otherwise). A claim of a task not
// ready is refused with a toast; otherwise it holds a touch lock while the hand-in is under way, and on
// success grants the task's loot, opens the received-item window and posts kReset. Main thread only.
class GameEventTaskCell : public CommonUtils::ButtonNode {
public:
    static constexpr const char* kReset = "ResetGameEvent";
    static constexpr float kWidth = 563.0f;
    static constexpr float kHeight = 132.0f;
    // Rows with an index from 0 to this slide in when they enter.
    static constexpr int kLastAnimatedRow = 4;

    static GameEventTaskCell* create(int taskId, int touchPriority);
    virtual bool init(int taskId, int touchPriority);
    virtual void buildLayout();
    // The claim button's touch-up-inside.
    virtual void postSelect(gx::GxObject* sender, unsigned int controlEvent);

    void onEnter() override;

    // Shows the task; rowIndex -1 enters in place, 0 to kLastAnimatedRow slide in.
    void refresh(int taskId, int rowIndex);

    int getTaskId() const { return m_taskId; }
    gx::GxLabelTTF* getProgressLabel() const { return m_progress; }
    gx::GxLabelTTF* getNameLabel() const { return m_name; }
    gx::GxNode* getRewardRow() const { return m_rewards; }
    gx::extension::GxControlButton* getClaimButton() const { return m_claimButton; }

    // What a hand-in's reply does, whether or not the row is still on screen.
    static void onClaimAnswered(int taskId, GameEventTaskErrorType error, const std::string& loot);

private:
    void showRewards(const std::string& loot);

    int m_taskId = 0;
    int m_rowIndex = -1;
    bool m_moved = false;
    gx::GxNode* m_rewards = nullptr;
    gx::GxLabelTTF* m_name = nullptr;
    gx::GxLabelTTF* m_progress = nullptr;
    gx::GxLabelTTF* m_claimLabel = nullptr;
    gx::extension::GxControlButton* m_claimButton = nullptr;
};
