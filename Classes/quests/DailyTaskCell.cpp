/*
 * Builds a daily task's row, reacts to its hand-in and sends the player to the place where the
 * task is done. setTask turns the task into a progress text and a button caption and passes both
 * to fill; onGo later reads the held task back through getTask and picks a destination by its
 * type. goCaptionOf and the switch in onGo follow the same type numbers, so a new type needs an
 * entry in both. Destinations are pushed over the task window at once, except two that replace it
 * and therefore wait until the button's handler has ended.
 */
#include "Classes/quests/DailyTaskCell.h"

#include <algorithm>
#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/PVEManager.h"
#include "Classes/data/QuestTable.h"
#include "Classes/data/SystemOpenTable.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/FeatureGate.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainPtr.h"
#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

namespace {

constexpr const char* kRechargeCaption = "续费";

// The window whose layer holds node, when it is the top one; null otherwise.
gx::GxNode* topWindowHolding(gx::GxNode* node) {
    // The walk starts at the node itself and climbs through its parents, so a node that is the top
    // window is its own answer.
    for (gx::GxNode* at = node; at; at = at->getParent()) {
        if (CommonUtils::isTopWindow(at)) {
            return at;
        }
    }
    return nullptr;
}

}  // namespace

DailyTaskCell* DailyTaskCell::create(BaseTaskInfo* task, int touchPriority) {
    auto* cell = new DailyTaskCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(task, touchPriority));
}

// Type 1 has its own caption and types 3 to 12 share the common one. Type 2 and numbers outside 1
// to 12 give "", the same types for which onGo does nothing.
const char* DailyTaskCell::goCaptionOf(int type) {
    if (type == 1) {
        return kRechargeCaption;
    }
    return type >= 3 && type <= 12 ? kGoCaption : "";
}

void DailyTaskCell::setTask(BaseTaskInfo* task, int rowIndex) {
    // Without a task the row keeps what it showed before.
    if (!task) {
        return;
    }
    const QuestConfigRecord* row = QuestTable::getInstance()->findDailyQuest(task->id);
    std::string progress = kTimeNotCome;
    // Type 2 has no count to show and keeps the waiting text. For the others the count stops at
    // the target: a value of 7 with a target of 5 reads "5/5".
    if (task->type != 2) {
        const TaskManager* tasks = TaskManager::getInstance();
        const int target = tasks->getTaskTarget(task->id);
        progress = intToString(std::min(tasks->getTaskValue(task->id), target)) + "/" + intToString(target);
    }
    fill(task, row, rowIndex, progress, goCaptionOf(task->type));
}

void DailyTaskCell::postSelect() {
    handIn(&DailyTaskCell::onAnswered);
}

void DailyTaskCell::onAnswered(TaskCell*, int, TaskErrorType result) {
    // Other results pass without a message from this handler.
    if (result == TASK_POWER_TOO_HIGH) {
        WindowManager::getInstance()->showToast(kTooMuchStamina);
    }
}

void DailyTaskCell::onGo(gx::GxObject*, unsigned int) {
    BaseTaskInfo* task = getTask();
    if (!task) {
        return;
    }
    WindowManager* windows = WindowManager::getInstance();
    PVEManager* stages = PVEManager::getInstance();
    // Types 3, 6, 11 and 12 all lead to the first uncompleted ordinary stage, while type 4 asks
    // for the elite one.
    switch (task->type) {
        case 1:
            toast(WindowManager::kRechargeClosedText);
            return;
        case 4:
            openEliteStage(stages->firstUncompletedEliteStage());
            return;
        case 5:
            windows->pushWindowHidingTop(WindowManager::factoryOf(GameWindow::Legion), nullptr);
            return;
        case 7:
            if (FeatureGate::isOpen(SystemOpenTable::kGranaryRaid)) {
                // The day's battle is also the argument of the selection window, so on a day
                // without one nothing is pushed, even with the feature open.
                if (gx::GxInteger* day = FeatureGate::todaysWeekBattle()) {
                    windows->pushWindowHidingTop(WindowManager::factoryOf(GameWindow::WeekBattleSelect), day);
                }
            }
            return;
        case 8:
            if (FeatureGate::isOpen(SystemOpenTable::kPursuitBattle)) {
                replaceWindowLater(GameWindow::EventMainPageAndSelector);
            }
            return;
        case 9:
            if (FeatureGate::isOpen(SystemOpenTable::kGeneralsTrial)) {
                replaceWindowLater(GameWindow::Challenge);
            }
            return;
        case 10:
            windows->pushWindow(WindowManager::factoryOf(GameWindow::GoldMint), nullptr);
            return;
        case 3:
        case 6:
        case 11:
        case 12:
            openStage(stages->firstUncompletedStage());
            return;
        default:
            return;
    }
}

// The window is looked up while the capture is made, at the tap, and not when the delayed call
// runs. The captures retain both the row and that window, so neither is destroyed in between, even
// if the list is rebuilt.
void DailyTaskCell::replaceWindowLater(GameWindow screen) {
    // Replacing now would take this row and its button down inside the button's own handler.
    gx::GxDirector::sharedDirector()->getScheduler()->performAfterDelay(
        [held = gx::GxRetainRef(this), window = gx::GxRetainPtr<gx::GxNode>(topWindowHolding(this)), screen] {
            // The window is null when the row was in no top window at the tap. The second check
            // covers a window opened or closed since then: replacing would otherwise remove a
            // window that is not the task window.
            if (!window || !CommonUtils::isTopWindow(window.get())) {
                gx::GxLog("DailyTaskCell: the task window is no longer on top; window %d does not open",
                          static_cast<int>(screen));
                return;
            }
            WindowManager::getInstance()->replaceTopWindow(WindowManager::factoryOf(screen), nullptr);
        },
        0.0f);
}
