/*
 * Keeps the running daily and main tasks and takes them from creation through progress to hand-in.
 * init fills the two lists from a text field; pushes, hour timers and replies change them
 * afterwards, and postTaskUpdate tells observers which id changed. A daily task's value comes from
 * its record, the clock or the user's data, while a main task's value is computed on demand from
 * other managers. finishTask marks a record as submitting and sends it, and onFinishReply removes,
 * replaces or reopens it. Records leave the lists through removeTask or clearTasks, which cancel
 * their timers first.
 */
#include "Classes/quests/TaskManager.h"

#include <algorithm>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/PVEManager.h"
#include "Classes/cards/GeneralInfo.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/QuestTable.h"
#include "Classes/net/NewWeb.h"
#include "Classes/net/PushManager.h"
#include "Classes/net/WebResponseInfo.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/TimeManager.h"
#include "Classes/social/FriendsManage.h"
#include "engine/base/GxInteger.h"
#include "engine/services/GxNotificationCenter.h"

namespace {

// The item types main tasks count: general cards, the items of type 19 and strategies.
constexpr int kGeneralCardType = 11;
constexpr int kType19Items = 19;
constexpr int kStrategyType = 14;

// The numbers of a text, empty pieces left out: "3," holds one.
std::vector<int> numbersOf(std::string_view text) {
    std::vector<int> numbers;
    for (const std::string& piece : splitTrimmed(text, ",")) {
        numbers.push_back(stringToInt(piece));
    }
    return numbers;
}

// Taken from the server's time, so the device's clock does not decide when a task opens or closes.
int currentHour() {
    return TimeManager::toServerFields(DB_User::getInstance()->getServerTime()).hour;
}

// The cast relies on createTask, which stores a DailyTaskInfo under each daily id. Null and main
// tasks give null.
DailyTaskInfo* asDaily(BaseTaskInfo* task) {
    return task && BaseTaskInfo::isDailyId(task->id) ? static_cast<DailyTaskInfo*>(task) : nullptr;
}

// Clearing the ids makes a second call harmless. Main tasks hold no timers and are passed over.
void cancelTimers(BaseTaskInfo* task) {
    if (DailyTaskInfo* daily = asDaily(task)) {
        for (const int timerId : daily->timerIds) {
            TimeManager::getInstance()->removeTimer(timerId);
        }
        daily->timerIds.clear();
    }
}

}  // namespace

// Replaces the whole state, so a repeated call does not merge old and new tasks. "3,7;12,2"
// creates tasks 3 and 7 with value 0 and task 12 with value 2; an item with fewer than two numbers
// is dropped.
void TaskManager::init(const std::string& taskField) {
    clearTasks();
    m_initialised = true;
    const std::vector<std::string> parts = splitString(taskField, ";");
    for (const int id : numbersOf(parts[0])) {
        createTask(id, 0);
    }
    if (parts.size() > 1) {
        for (const std::string& item : splitTrimmed(parts[1], "#")) {
            const std::vector<int> numbers = numbersOf(item);
            if (numbers.size() >= 2) {
                createTask(numbers[0], numbers[1]);
            }
        }
    }
    // Later calls keep the one registration, or each push would be handled several times. A result
    // of 0 leaves the flag false, so the next init tries again.
    if (!m_pushObserved) {
        m_pushObserved = PushManager::getInstance()->addHandler(
                             PUSH_KEY_TASK,
                             [](const PushObserverInfo&, std::string payload) {
                                 TaskManager::getInstance()->onTaskPush(payload);
                             },
                             true) != 0;
    }
}

void TaskManager::clearTasks() {
    for (TaskList* tasks : {&m_dailyTasks, &m_mainTasks}) {
        for (const auto& task : *tasks) {
            cancelTimers(task.get());
        }
        tasks->clear();
    }
}

// Adds a task from its config row, replacing a listed one of the same id together with its timers.
// The old one goes even when the table has no row for the id. The value matters for daily tasks
// alone, since main progress is computed.
void TaskManager::createTask(int id, int value) {
    if (id <= 0) {
        return;
    }
    removeTask(id);
    QuestTable* table = QuestTable::getInstance();
    if (BaseTaskInfo::isMainId(id)) {
        if (const QuestConfigRecord* row = table->findQuest(id)) {
            auto* task = new MainTaskInfo(*row);
            m_mainTasks.emplace_back(task);
            // Drops the reference that came from new, leaving the list as the owner.
            task->release();
        }
        return;
    }
    const QuestConfigRecord* row = table->findDailyQuest(id);
    if (!row) {
        return;
    }
    auto* task = new DailyTaskInfo(*row, value);
    // Holds the record across the release, as it is in no list yet. On the early return below this
    // is the last reference, and the record goes with it.
    const gx::GxRetainPtr<BaseTaskInfo> kept(task);
    task->release();
    // For a window from 12 to 14: at 10 the task gets an opening and a closing timer, at 13 it
    // starts with value 1 and a closing timer, and from 14 on it is not listed. Both hours lie in
    // one day, so starttime has to be below endtime.
    if (task->isTimeLimited()) {
        const int hour = currentHour();
        if (hour >= task->endtime) {
            return;
        }
        if (hour < task->starttime) {
            task->timerIds.push_back(addHourTimer(task->starttime, &TaskManager::openTask, id));
        } else {
            task->value = 1;
        }
        task->timerIds.push_back(addHourTimer(task->endtime, &TaskManager::closeTask, id));
    }
    m_dailyTasks.push_back(kept);
}

int TaskManager::addHourTimer(int hour, void (TaskManager::*onTime)(int), int id) {
    // By id, never the record: a record that left (and cancelled its timers) is not reached.
    return TimeManager::getInstance()->addTimer(
        [onTime, id](TimeFormat) { (TaskManager::getInstance()->*onTime)(id); }, -1, -1, -1, hour, 0, 0,
        TimeManager::kMatch, false);
}

void TaskManager::openTask(int id) {
    if (DailyTaskInfo* task = asDaily(findTask(id))) {
        task->value = 1;
        postTaskUpdate(id);
    }
}

// Removes before posting, so an observer that looks the task up on the notice finds it gone.
void TaskManager::closeTask(int id) {
    removeTask(id);
    postTaskUpdate(id);
}

// The pointer is borrowed from the list: retain it to use it past a removal, as sendFinish does.
BaseTaskInfo* TaskManager::findTask(int id) const {
    if (id <= 0) {
        return nullptr;
    }
    const TaskList& tasks = BaseTaskInfo::isDailyId(id) ? m_dailyTasks : m_mainTasks;
    auto found = std::find_if(tasks.begin(), tasks.end(), [id](const auto& task) { return task->id == id; });
    return found == tasks.end() ? nullptr : found->get();
}

// Negative results are codes: -2 before init or for an id of 0 or less, -1 for a task that is not
// listed.
int TaskManager::getTaskValue(int id) const {
    if (!m_initialised || id <= 0) {
        return -2;
    }
    BaseTaskInfo* task = findTask(id);
    if (!task) {
        return -1;
    }
    if (DailyTaskInfo* daily = asDaily(task)) {
        return dailyTaskValue(*daily);
    }
    return mainTaskValue(*static_cast<MainTaskInfo*>(task));
}

int TaskManager::dailyTaskValue(const DailyTaskInfo& task) const {
    switch (task.type) {
        // Worked out from the clock rather than from the stored value: a window from 12 to 14
        // gives 1 at 13 and 0 at 14.
        case QuestConfigRecord::kTypeHourWindow: {
            const int hour = currentHour();
            return task.starttime <= hour && hour < task.endtime ? 1 : 0;
        }
        case 1:
            return DB_User::getInstance()->getTotalRecharge();
        default:
            return task.value;
    }
}

// What the info text means depends on the type. Types 8 and 9 need a second number: "3,4" for type
// 8 counts the owned generals of grade 4 or higher. A missing second number or an unknown type
// gives -1.
int TaskManager::mainTaskValue(const MainTaskInfo& task) const {
    const std::vector<int> numbers = numbersOf(task.info);
    std::vector<int> owned;
    switch (task.type) {
        case 1:
        case 2:
            return PVEManager::getInstance()->isCompleted(stringToInt(task.info)) ? 1 : 0;
        case 3:
            return BagManager::getInstance()->collectItemsOfType(kGeneralCardType, owned);
        case 4:
            return BagManager::getInstance()->collectItemsOfType(kType19Items, owned);
        case 5:
            return BagManager::getInstance()->collectItemsOfType(kStrategyType, owned);
        case 6:
            return DB_User::getInstance()->getLevel();
        case 7:
            return FriendsManage::getInstance()->getFriendCount();
        case 8: {
            if (numbers.size() < 2) {
                return -1;
            }
            BagManager::getInstance()->collectItemsOfType(kGeneralCardType, owned);
            GeneralInfoManager* generals = GeneralInfoManager::getInstance();
            return static_cast<int>(
                std::count_if(owned.begin(), owned.end(), [generals, &numbers](int general) {
                    const GeneralInfo* info = generals->getInfo(general);
                    return info && info->grade >= numbers[1];
                }));
        }
        case 9:
            return numbers.size() < 2 ? -1 : DB_User::getInstance()->getPokerPatternCount(numbers[1]);
        default:
            return -1;
    }
}

int TaskManager::getTaskTarget(int id) const {
    if (!m_initialised || id <= 0) {
        return -1;
    }
    BaseTaskInfo* task = findTask(id);
    if (!task) {
        return 0;
    }
    if (DailyTaskInfo* daily = asDaily(task)) {
        return daily->info;
    }
    switch (task->type) {
        case 1:
        case 2:
            // For these types info names what has to be completed, not an amount, and the value is
            // 0 or 1.
            return 1;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
            return stringToInt(static_cast<MainTaskInfo*>(task)->info);
        default:
            return 0;
    }
}

// Progress 3 of 3 can be finished, 2 of 3 cannot. A main task of a type outside 1 to 9 compares -1
// with 0 and stays unfinishable.
bool TaskManager::canFinishTask(int id) const {
    return findTask(id) && getTaskValue(id) >= getTaskTarget(id);
}

bool TaskManager::hasCompletableTask(int kind) const {
    const auto completable = [this](const TaskList& tasks) {
        return std::any_of(tasks.begin(), tasks.end(),
                           [this](const auto& task) { return canFinishTask(task->id); });
    };
    if (kind == kDailyList) {
        return completable(m_dailyTasks);
    }
    if (kind == kMainList) {
        return completable(m_mainTasks);
    }
    // A kind other than the two list constants asks about both lists.
    return completable(m_dailyTasks) || completable(m_mainTasks);
}

// Refusals call the callback before this returns; after a send it runs with the reply. The checks
// go from missing to pending to incomplete, so a pending task reports TASK_ALREADY_SENT whatever
// its progress.
void TaskManager::finishTask(int id, FinishCallback callback) {
    const auto answer = [&callback, id](TaskErrorType result) {
        if (callback) {
            callback(id, result);
        }
    };
    BaseTaskInfo* task = findTask(id);
    if (!task) {
        answer(TASK_NOT_FOUND);
    } else if (task->submitting) {
        answer(TASK_ALREADY_SENT);
    } else if (!canFinishTask(id)) {
        answer(TASK_NOT_COMPLETED);
    } else {
        // Set before sending, so that another call during the request is refused. onFinishReply
        // clears it when the hand-in fails.
        task->submitting = true;
        sendFinish(id, std::move(callback));
    }
}

// Skips finishTask's checks and its submitting mark. The reply still updates the lists and posts
// the notices, but no caller hears the result.
void TaskManager::doFinishTask(int id) {
    sendFinish(id, nullptr);
}

void TaskManager::sendFinish(int id, FinishCallback callback) {
    // Keeps the record alive during the request, so onFinishReply can tell by its address whether
    // the same record is still listed. Null when the id is not listed.
    gx::GxRetainPtr<BaseTaskInfo> sent(findTask(id));
    NewWeb::getInstance()->request(
        BaseTaskInfo::isDailyId(id) ? kDailyAction : kMainAction,
        [id, sent, callback = std::move(callback)](const WebResponseInfo& info) {
            TaskManager::getInstance()->onFinishReply(id, sent, callback, info);
        },
        {{"id", intToString(id)}}, true, "");
}

void TaskManager::onFinishReply(int id, const gx::GxRetainPtr<BaseTaskInfo>& sent,
                                const FinishCallback& callback, const WebResponseInfo& info) {
    const auto answer = [&callback, id](TaskErrorType result) {
        if (callback) {
            callback(id, result);
        }
    };
    // Compared by record, not by id: a task created anew under the same id during the request is a
    // different one and is left alone.
    const bool listed = sent && findTask(id) == sent.get();
    const std::vector<int> numbers = numbersOf(info.message);
    if (info.status == kWebSuccess) {
        // The server granted it: the follow-up comes even when the task left meanwhile.
        if (listed) {
            removeTask(id);
            postTaskUpdate(id);
        }
        // The message names the follow-up task: "12" creates task 12 with value 0, while "0" or an
        // empty message brings none.
        if (!numbers.empty() && numbers[0] != 0) {
            createTask(numbers[0], 0);
            postTaskUpdate(numbers[0]);
        }
        // Answered last, so the callback sees the lists already updated.
        answer(TASK_OK);
        return;
    }
    if (!listed) {
        answer(TASK_NOT_FOUND);
        return;
    }
    TaskErrorType result = TASK_FAILED;
    if (info.status == kWebRequestFailed && !numbers.empty()) {
        // With these two codes the task leaves the list, and a second number in the message names
        // the task that replaces it.
        if (numbers[0] == TASK_SERVER_CODE_2 || numbers[0] == TASK_SERVER_CODE_3) {
            result = static_cast<TaskErrorType>(numbers[0]);
            removeTask(id);
            if (numbers.size() > 1) {
                createTask(numbers[1], 0);
                postTaskUpdate(numbers[1]);
            }
        } else if (numbers[0] == TASK_NOT_COMPLETED) {
            if (DailyTaskInfo* daily = asDaily(sent.get())) {
                // The second number replaces the local value, with 0 when it is absent. Main tasks
                // have no stored value to correct.
                daily->value = numbers.size() > 1 ? numbers[1] : 0;
            }
            result = TASK_NOT_COMPLETED;
        }
    }
    // A task the reply leaves listed can be handed in again later in the run.
    sent->submitting = false;
    // Posted for a task removed above as well, so observers learn that it has gone.
    postTaskUpdate(id);
    answer(result);
}

// Has no effect on main tasks, whose values are not stored, or on ids that are not listed; neither
// case posts a notice.
void TaskManager::setTaskValue(int id, int value) {
    if (DailyTaskInfo* task = asDaily(findTask(id))) {
        task->value = value;
        postTaskUpdate(id);
    }
}

// Posts nothing itself; a caller that wants observers to know posts afterwards. The timers are
// cancelled before the erase, which may drop the last reference to the record.
void TaskManager::removeTask(int id) {
    if (id <= 0) {
        return;
    }
    TaskList& tasks = BaseTaskInfo::isDailyId(id) ? m_dailyTasks : m_mainTasks;
    auto found = std::find_if(tasks.begin(), tasks.end(), [id](const auto& task) { return task->id == id; });
    if (found != tasks.end()) {
        cancelTimers(found->get());
        tasks.erase(found);
    }
}

void TaskManager::onTaskPush(const std::string& payload) {
    const std::vector<int> numbers = numbersOf(payload);
    // "12,3" sets task 12 to 3; a payload with more or fewer than two numbers is ignored.
    if (numbers.size() == 2) {
        setTaskValue(numbers[0], numbers[1]);
    }
}

// Returns a sorted copy whose pointers keep the records alive even if the manager drops them.
// Finishable tasks come first, then lower ids: with 5 and 8 finishable and 3 not, the order is 5,
// 8, 3.
TaskManager::TaskList TaskManager::sorted(const TaskList& tasks) const {
    TaskList list = tasks;
    std::stable_sort(list.begin(), list.end(), [this](const auto& a, const auto& b) {
        const bool aDone = canFinishTask(a->id);
        const bool bDone = canFinishTask(b->id);
        return aDone != bDone ? aDone : a->id < b->id;
    });
    return list;
}

TaskManager::TaskList TaskManager::getDailyTaskList() const {
    return sorted(m_dailyTasks);
}

TaskManager::TaskList TaskManager::getMainTaskList() const {
    return sorted(m_mainTasks);
}

// Observers get just the id and have to look the task up themselves; after closeTask the lookup
// gives null.
void TaskManager::postTaskUpdate(int id) const {
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(NOTICE_TASK_SINGLE_UPDATE,
                                                                           gx::GxInteger::create(id));
}
