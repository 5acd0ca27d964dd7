#pragma once

#include "Classes/quests/TaskCell.h"

// A main task's row: "1/1" once it can be handed in, else "0/1"; its go button leads to the stage to clear
// (types 1 and 2, and the first stage not won for types 6 and 9), the explore page (3), the friends (7) or
// the legion (8). A hand-in the server finds short refills the row if it is still shown. Main thread only.
class MainTaskCell : public TaskCell {
public:
    static MainTaskCell* create(BaseTaskInfo* task, int touchPriority);

    void setTask(BaseTaskInfo* task, int rowIndex) override;
    void postSelect() override;
    void onGo(gx::GxObject* sender, unsigned int controlEvent) override;

    // The go button's caption of a main task's type ("" hides it).
    static const char* goCaptionOf(int type);

private:
    static void onAnswered(TaskCell* cell, int questId, TaskErrorType result);
    // The stage selection at the state, or the toast that no stage was found.
    void openFoundStage(const StageState* state, bool elite);
};
