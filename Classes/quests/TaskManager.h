#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/quests/BaseTaskInfo.h"
#include "engine/base/GxRetainPtr.h"

struct WebResponseInfo;

// The result a hand-in's callback receives with the quest id.
enum TaskErrorType : int {
    TASK_OK = 0,
    // The progress is below the target, or the server says so.
    TASK_NOT_COMPLETED = 1,
    // The server refused with code 2 or 3 and dropped the task.
    TASK_SERVER_CODE_2 = 2,
    TASK_SERVER_CODE_3 = 3,
    // The task is not listed, or left before the reply came.
    TASK_NOT_FOUND = 4,
    // A hand-in of the task is on the way.
    TASK_ALREADY_SENT = 5,
    // Any other refusal, or a failed request.
    TASK_FAILED = 6,
    // The player holds too much stamina for a task that grants stamina (the daily task cells' own check).
    TASK_POWER_TOO_HIGH = 7,
};

// The player's main and daily tasks: which are open, how far each has come and whether it can be handed
// in, and the hand-in requests ("user/questcompleted", "user/dayquestcompleted"). The definitions are the
// rows of QuestTable; the manager keeps the player's state only, filled by the login's task field and kept
// current by the push key "1" (a daily task's count), by the clock's timers that open and close the
// daily tasks of an hour window, and by the hand-ins' replies, which name the task that follows. Most
// progress is computed from the player's state; only daily tasks carry a count of the server's. Rewards
// are credited by the task cells, not here.
//
// Hours are the server's wall clock (TimeManager's fields), whatever the device's zone. Every change a
// screen must show is posted as NOTICE_TASK_SINGLE_UPDATE with a GxInteger of the quest id. Main thread
// only.
class TaskManager : public ConfigSingleton<TaskManager> {
public:
    using FinishCallback = std::function<void(int, TaskErrorType)>;
    using TaskList = std::vector<gx::GxRetainPtr<BaseTaskInfo>>;

    static constexpr const char* kDailyAction = "user/dayquestcompleted";
    static constexpr const char* kMainAction = "user/questcompleted";
    // The lists hasCompletableTask looks at; any other value looks at both.
    static constexpr int kDailyList = 1;
    static constexpr int kMainList = 2;

    TaskManager() = default;

    // The login's task field, "ids;id,value#id,value": the ids listed with the count 0, then the items
    // with theirs. Each call (another login of the run) replaces the lists and cancels their timers; the
    // push observer is registered once.
    void init(const std::string& taskField);
    bool isInitialised() const { return m_initialised; }

    // Lists the task of that id afresh (replacing one listed), when its table has a row for it: a daily
    // task of an hour window only until the window closes.
    void createTask(int id, int value);
    // The progress: -2 before init or for an invalid id, -1 for a task not listed or a type without a rule.
    int getTaskValue(int id) const;
    // The target: -1 before init or for an invalid id, 0 for a task not listed.
    int getTaskTarget(int id) const;
    bool canFinishTask(int id) const;
    // Kind 1 the daily tasks, 2 the main ones, any other both.
    bool hasCompletableTask(int kind) const;

    // Hands the task in, when it is listed, not on its way already and done; the callback hears a local
    // refusal at once, else the server's answer (each hand-in's callback hears its own reply, even after
    // another login replaced the lists).
    void finishTask(int id, FinishCallback callback);
    // The request alone, without the checks or a callback.
    void doFinishTask(int id);

    // A listed daily task's count.
    void setTaskValue(int id, int value);
    void removeTask(int id);

    // The tasks that can be handed in first, then the others, each group by ascending id. The list keeps
    // its tasks alive after they leave the manager.
    TaskList getDailyTaskList() const;
    TaskList getMainTaskList() const;

    BaseTaskInfo* findTask(int id) const;
    void postTaskUpdate(int id) const;

    // The handlers of a push of key "1" and of a hand-in's reply. sent: the record handed in, null when
    // none was listed; a reply about a record that left meanwhile touches no other record of its id.
    void onTaskPush(const std::string& payload);
    void onFinishReply(int id, const gx::GxRetainPtr<BaseTaskInfo>& sent, const FinishCallback& callback,
                       const WebResponseInfo& info);

private:
    void clearTasks();
    // The daily task opened by its window's timer; the timer found it by id.
    void openTask(int id);
    void closeTask(int id);
    int addHourTimer(int hour, void (TaskManager::*onTime)(int), int id);
    void sendFinish(int id, FinishCallback callback);
    int mainTaskValue(const MainTaskInfo& task) const;
    int dailyTaskValue(const DailyTaskInfo& task) const;
    TaskList sorted(const TaskList& tasks) const;

    bool m_initialised = false;
    bool m_pushObserved = false;
    TaskList m_dailyTasks;
    TaskList m_mainTasks;
};
