#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"

struct WebResponseInfo;

// A hand-in's result; the texts the window shows are ACTIVITY_ERROR_TEXT's (GameConstants).
enum GameEventTaskErrorType : int {
    GAME_EVENT_TASK_OK = 0,
    // The server's "2".
    GAME_EVENT_TASK_NOT_COMPLETED = 1,
    GAME_EVENT_TASK_NOT_STARTED = 2,
    // The server's "1".
    GAME_EVENT_TASK_ALREADY_SUBMITTED = 3,
    // No record of the task.
    GAME_EVENT_TASK_NOT_FOUND = 4,
    // Handed in already.
    GAME_EVENT_TASK_EXPIRED = 5,
    GAME_EVENT_TASK_SERVER_ERROR = 6,
    // Any other failure, the transport's included.
    GAME_EVENT_TASK_UNKNOWN = 7,
};

// One unfinished task of an open event.
struct GameEventTaskInfo {
    int taskId = 0;
    int progress = 0;
    int target = 0;
    int eventId = 0;
};

// The player's timed game events: which are open, their tasks not handed in yet with their progress, and
// the tasks handed in. The login's event field fills it ("open events;task,progress#…;handed-in tasks");
// the push key "3" ("task,progress") moves a task's progress, and a hand-in ("user/eventcompleted") marks
// its task finished. The events and tasks themselves are EventConfigTable's rows: events and tasks the
// tables lack, and progress for tasks without record, are skipped (logged).
//
// Main thread only.
class GameEventsManager : public ConfigSingleton<GameEventsManager> {
public:
    // The task id, the result and, on success, the task's loot.
    using FinishCallback = std::function<void(int, GameEventTaskErrorType, std::string)>;

    static constexpr const char* kFinishAction = "user/eventcompleted";
    // Posted with a GxInteger of the task when a push brings it to its target.
    static constexpr const char* kTaskCanFinish = "GameEventTaskCanFinish";
    // The target of a task the table lacks: never reached.
    static constexpr int kUnreachable = 2147483647;
    // The task types whose progress is the player's: the level, the event score, the VIP level.
    static constexpr int kLevelType = 8;
    static constexpr int kEventScoreType = 4;
    static constexpr int kVipType = 3;

    // Replaces the lists with the field's; the push handler is registered once per run.
    void init(const std::string& eventField);
    void parseEventInfo(const std::string& eventField);

    bool hasCompletableTask() const;
    // False for a task handed in or without record.
    bool canFinishTask(int taskId) const;
    int getTaskProgress(int taskId) const;
    int getTaskTarget(int taskId) const;
    // The open events, in the server's order, that still have a task to hand in.
    std::vector<int> getEventsWithOpenTasks() const;
    // The event's tasks, in its list's order, not handed in yet.
    std::vector<int> getOpenTasksOfEvent(int eventId) const;
    // The callback hears a local refusal at once, else the server's answer.
    void finishTask(int taskId, FinishCallback callback);

    void onEventPush(const std::string& payload);
    void onFinishReply(int taskId, const FinishCallback& callback, const WebResponseInfo& info);

    const std::vector<int>& getOpenEvents() const { return m_openEvents; }
    const std::vector<GameEventTaskInfo>& getTasks() const { return m_tasks; }
    bool isFinished(int taskId) const;

private:
    GameEventTaskInfo* findRecord(int taskId);
    const GameEventTaskInfo* findRecord(int taskId) const;

    std::vector<int> m_openEvents;
    std::vector<GameEventTaskInfo> m_tasks;
    std::vector<int> m_finishedTasks;
    bool m_pushObserved = false;
};
