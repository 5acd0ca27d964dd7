#pragma once

#include <string>

#include "Classes/quests/BaseTaskInfo.h"
#include "Classes/quests/TaskManager.h"
#include "Classes/ui/ButtonNode.h"
#include "engine/base/GxRetainPtr.h"
#include "engine/textures/GxTexture2D.h"

class QuestConfigRecord;
struct StageState;

namespace gx {
class GxLabelTTF;
class GxNode;
}  // namespace gx

namespace gx::extension {
class GxControlButton;
class GxScale9Sprite;
}  // namespace gx::extension

// One row of the task window: the task's name, description, icon, progress and rewards. A row whose task
// can be handed in shows the gold backgrounds and the claim marker, and a tap hands it in; any other row
// shows the plain backgrounds, "value/target" and, for most types, a go button that leads where the task
// advances. MainTaskCell and DailyTaskCell fill the row and route the go button; the view, the looks, the
// rewards, the touches and the stage openings are shared here. A row keeps its task alive while it shows
// it. Main thread only.
class TaskCell : public CommonUtils::ButtonNode {
public:
    static constexpr float kWidth = 633.0f;
    static constexpr float kHeight = 122.0f;
    // Rows with an index from 0 to this play the entrance movement when they enter.
    static constexpr int kLastAnimatedRow = 4;
    static constexpr const char* kGoCaption = "前往";
    static constexpr const char* kStageNotFound = "未找到副本：%s";
    static constexpr const char* kStageClosed = "该关卡尚未卡开启";
    // The entry kind the stage selection is told: opened from a task.
    static constexpr int kStageSelectEntry = 4;

    // The task itself is shown by setTask.
    virtual bool init(BaseTaskInfo* task, int touchPriority);
    virtual void initView();
    virtual void showCompletable();
    virtual void showInProgress();
    // The loot's icons, each with "X count", left to right.
    virtual void showRewards(const std::string& loot);
    // Shows the task; rowIndex 0 to kLastAnimatedRow plays the entrance movement when the row enters, -1 or
    // a larger index does not.
    virtual void setTask(BaseTaskInfo* task, int rowIndex) = 0;
    // A tap that was no drag: hands the task in when it can be.
    virtual void postSelect() = 0;
    // The go button's touch-up-inside.
    virtual void onGo(gx::GxObject* sender, unsigned int controlEvent) = 0;
    virtual bool isCompletable() const;
    // The stage selection at the stage (normal list), or the toast of a stage not open; nothing for null.
    virtual void openStage(const StageState* state);
    // As openStage, on the elite list.
    virtual void openEliteStage(const StageState* state);

    void onEnter() override;

    BaseTaskInfo* getTask() const { return m_task.get(); }
    int getRowIndex() const { return m_rowIndex; }
    gx::GxLabelTTF* getTitleLabel() const { return m_title; }
    gx::GxLabelTTF* getDescriptionLabel() const { return m_description; }
    gx::GxNode* getIconHolder() const { return m_iconHolder; }
    gx::GxNode* getProgressGroup() const { return m_progressGroup; }
    gx::GxLabelTTF* getProgressLabel() const { return m_progress; }
    gx::extension::GxControlButton* getGoButton() const { return m_goButton; }
    gx::GxLabelTTF* getGoLabel() const { return m_goLabel; }
    gx::GxNode* getRewardRow() const { return m_rewards; }
    gx::GxNode* getClaimMarker() const { return m_claimMarker; }
    // The background's and the name strip's picture names.
    const std::string& getBackgroundName() const { return m_backgroundName; }
    const std::string& getStripName() const { return m_stripName; }

    // Text in "Arial-BoldMT" of the size and fill with a shadow at the offset, as the task window's
    // captions draw it.
    static gx::gxFontDefinition shadowedFont(int size, const gx::gxColor3B& fill, const gx::GxSize& offset);

    // What an accepted hand-in does, whether or not its row is still shown: the task's loot credited and
    // shown under "完成：" and its name, then the level-up popup when one is pending.
    static void onHandInAccepted(const QuestConfigRecord* row);

protected:
    // What both rows show of a task: its row's texts, icon and rewards, the progress text, the go
    // button's caption (hidden when empty) and the look by whether it can be handed in.
    void fill(BaseTaskInfo* task, const QuestConfigRecord* row, int rowIndex, const std::string& progress,
              const std::string& goCaption);
    // Hands the task in; the reply's result goes to answered with the row, held until then.
    void handIn(void (*answered)(TaskCell* cell, int questId, TaskErrorType result));
    void toast(const std::string& text) const;
    int childPriority() const;

private:
    void setBackgrounds(const char* background, const char* strip);
    void openStageOfList(const StageState* state, int list);

    gx::GxRetainPtr<BaseTaskInfo> m_task;
    int m_rowIndex = -1;
    bool m_moved = false;
    gx::GxLabelTTF* m_title = nullptr;
    gx::GxLabelTTF* m_description = nullptr;
    gx::GxNode* m_iconHolder = nullptr;
    gx::GxNode* m_progressGroup = nullptr;
    gx::GxLabelTTF* m_progress = nullptr;
    gx::extension::GxControlButton* m_goButton = nullptr;
    gx::GxLabelTTF* m_goLabel = nullptr;
    gx::GxNode* m_rewards = nullptr;
    gx::GxNode* m_claimMarker = nullptr;
    gx::extension::GxScale9Sprite* m_background = nullptr;
    gx::extension::GxScale9Sprite* m_strip = nullptr;
    std::string m_backgroundName;
    std::string m_stripName;
};
