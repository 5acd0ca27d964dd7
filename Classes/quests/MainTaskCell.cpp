/*
 * Fills a main task's row and carries out its two actions. setTask writes the progress and the go
 * caption, postSelect hands the task in with onAnswered as the reply's receiver, and onGo leads to
 * a window or a stage. goCaptionOf and onGo switch over the same type numbers, so a type added to
 * one needs its case in the other, or its button has no caption or does nothing.
 */
#include "Classes/quests/MainTaskCell.h"

#include "Classes/base/TextUtils.h"
#include "Classes/battle/PVEManager.h"
#include "Classes/data/QuestTable.h"
#include "Classes/shell/WindowManager.h"
#include "engine/base/GxString.h"

namespace {

void openWindow(GameWindow screen) {
    WindowManager::getInstance()->pushWindowHidingTop(WindowManager::factoryOf(screen), nullptr);
}

}  // namespace

MainTaskCell* MainTaskCell::create(BaseTaskInfo* task, int touchPriority) {
    auto* cell = new MainTaskCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(task, touchPriority));
}

const char* MainTaskCell::goCaptionOf(int type) {
    switch (type) {
        case 1:
        case 2:
        case 3:
        case 6:
        case 7:
        case 8:
        case 9:
            return kGoCaption;
        default:
            return "";
    }
}

void MainTaskCell::setTask(BaseTaskInfo* task, int rowIndex) {
    if (!task) {
        return;
    }
    const QuestConfigRecord* row = QuestTable::getInstance()->findQuest(task->id);
    // Asked of the manager at each fill, so the refill from onAnswered shows the state as it is
    // then.
    const bool done = TaskManager::getInstance()->canFinishTask(task->id);
    fill(task, row, rowIndex, done ? "1/1" : "0/1", goCaptionOf(task->type));
}

void MainTaskCell::postSelect() {
    handIn(&MainTaskCell::onAnswered);
}

void MainTaskCell::onAnswered(TaskCell* cell, int questId, TaskErrorType result) {
    // The list was rebuilt on the manager's notice before this answer: only a row still on stage showing
    // the task needs filling again.
    if (result == TASK_NOT_COMPLETED && cell->isRunning() && cell->getTask() &&
        cell->getTask()->id == questId) {
        cell->setTask(cell->getTask(), 0);
    }
}

void MainTaskCell::onGo(gx::GxObject*, unsigned int) {
    // The cast also fails on a row without a task, and openFoundStage relies on it having passed.
    auto* task = dynamic_cast<MainTaskInfo*>(getTask());
    if (!task) {
        return;
    }
    PVEManager* stages = PVEManager::getInstance();
    switch (task->type) {
        case 1:
            // Types 1 and 2 carry their stage's number as text in info; type 2 opens it as an
            // elite stage.
            openFoundStage(stages->findStageState(stringToInt(task->info)), false);
            return;
        case 2:
            openFoundStage(stages->findStageState(stringToInt(task->info)), true);
            return;
        case 3:
            openWindow(GameWindow::Quest);
            return;
        case 6:
        case 9:
            openFoundStage(stages->firstUncompletedStage(), false);
            return;
        case 7:
            openWindow(GameWindow::Friends);
            return;
        case 8:
            openWindow(GameWindow::Legion);
            return;
        default:
            return;
    }
}

// A null state means the lookup found no stage. The static_cast is valid because onGo has checked
// the task's class; another caller must do so too.
void MainTaskCell::openFoundStage(const StageState* state, bool elite) {
    if (!state) {
        auto* task = static_cast<MainTaskInfo*>(getTask());
        toast(gx::GxString::createWithFormat(kStageNotFound, task->info.c_str())->getString());
        return;
    }
    if (elite) {
        openEliteStage(state);
    } else {
        openStage(state);
    }
}
