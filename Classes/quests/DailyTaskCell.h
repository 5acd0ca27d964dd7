#pragma once

#include "Classes/quests/TaskCell.h"
#include "Classes/shell/GameWindow.h"

// A daily task's row: "count/target" with the count held to the target, or "时间未到" for a task of an hour
// window; its go button leads to the stages, the legion, the day's week battle, the pursuit event, the
// generals' trial or the gold mint, the gated ones only from their level. The pursuit event and the trial
// take the task window's place. Main thread only.
class DailyTaskCell : public TaskCell {
public:
    static constexpr const char* kTooMuchStamina = "体力过多不可以交付一个领取体力的任务";
    static constexpr const char* kTimeNotCome = "时间未到";

    static DailyTaskCell* create(BaseTaskInfo* task, int touchPriority);

    void setTask(BaseTaskInfo* task, int rowIndex) override;
    void postSelect() override;
    void onGo(gx::GxObject* sender, unsigned int controlEvent) override;

    // The go button's caption of a daily task's type ("" hides it).
    static const char* goCaptionOf(int type);

    // What the row does with a hand-in's result (the loot of an accepted one is granted by then): too much
    // stamina is told.
    static void onAnswered(TaskCell* cell, int questId, TaskErrorType result);

private:
    // Once the button's handler has returned, the window that shows this row gives its place to the
    // screen, when it is still the top window.
    void replaceWindowLater(GameWindow screen);
};
