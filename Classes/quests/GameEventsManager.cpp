/*
 * Holds the open events, a record per unfinished task and the ids of tasks handed in, all parsed
 * from one text field. init replaces that state; afterwards pushes change a record's progress, and
 * a successful hand-in adds to the finished list. The record itself stays until the next parse, so
 * canFinishTask and getOpenTasksOfEvent check the finished list as well. Task types, loot and each
 * event's task list are looked up in EventConfigTable when needed.
 */
#include "Classes/quests/GameEventsManager.h"

#include <algorithm>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/EventConfigRecord.h"
#include "Classes/data/EventConfigTable.h"
#include "Classes/data/EventQuestRecord.h"
#include "Classes/net/NewWeb.h"
#include "Classes/net/PushManager.h"
#include "Classes/net/WebOutcome.h"
#include "Classes/shell/GameConstants.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/services/GxNotificationCenter.h"

namespace {

// The numbers of a ","-list, empty pieces left out.
std::vector<int> numbersOf(const std::string& text) {
    std::vector<int> numbers;
    for (const std::string& piece : splitTrimmed(text, ",")) {
        numbers.push_back(stringToInt(piece));
    }
    return numbers;
}

bool contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

void GameEventsManager::init(const std::string& eventField) {
    parseEventInfo(eventField);
    // Once a run, however many logins: a second handler would apply every push twice.
    if (!m_pushObserved) {
        // A result of 0 leaves the flag false, so the next init tries to register again.
        m_pushObserved = PushManager::getInstance()->addHandler(
                             PUSH_KEY_GAME_EVENT,
                             [](const PushObserverInfo&, std::string payload) {
                                 GameEventsManager::getInstance()->onEventPush(payload);
                             },
                             true) != 0;
    }
}

// Reads "1,2;10,3#11,0;12" as events 1 and 2 open, task 10 at progress 3, task 11 at 0 and task 12
// handed in. The old state is cleared first, so an empty field leaves no events and no tasks.
void GameEventsManager::parseEventInfo(const std::string& eventField) {
    m_openEvents.clear();
    m_tasks.clear();
    m_finishedTasks.clear();
    if (eventField.empty()) {
        return;
    }
    const std::vector<std::string> parts = splitString(eventField, ";");
    // A field with fewer than three parts is accepted; a part that is absent reads as empty.
    const auto part = [&parts](size_t index) { return index < parts.size() ? parts[index] : std::string(); };
    m_openEvents = numbersOf(part(0));
    // Read ahead of the middle part because the loop below asks isFinished to decide which tasks
    // get a record.
    m_finishedTasks = numbersOf(part(2));
    EventConfigTable* table = EventConfigTable::getInstance();
    for (const int eventId : m_openEvents) {
        const EventConfigRecord* event = table->findEvent(eventId);
        // The id stays in m_openEvents, but getOpenTasksOfEvent finds no tasks for it, so
        // getEventsWithOpenTasks leaves it out.
        if (!event) {
            gx::GxLog("GameEventsManager: open event %d is not in the event table, skipped", eventId);
            continue;
        }
        for (const int taskId : numbersOf(event->getEventList())) {
            if (isFinished(taskId)) {
                continue;
            }
            if (!table->findEventQuest(taskId)) {
                gx::GxLog("GameEventsManager: task %d of event %d is not in the task table, skipped", taskId,
                          eventId);
                continue;
            }
            // Progress starts at 0 and keeps that value if the field has no entry for the task.
            m_tasks.push_back(GameEventTaskInfo{taskId, 0, getTaskTarget(taskId), event->getEventId()});
        }
    }
    // Comes last, since an entry can only be applied to a record made above. Entries for tasks
    // handed in have no record and are skipped with the unknown ones.
    for (const std::string& entry : splitTrimmed(part(1), "#")) {
        const std::vector<int> numbers = numbersOf(entry);
        // An entry with a single number is treated like an unknown task; numbers after the second
        // are ignored.
        GameEventTaskInfo* record = numbers.size() >= 2 ? findRecord(numbers[0]) : nullptr;
        if (!record) {
            gx::GxLog("GameEventsManager: progress \"%s\" names no listed task, skipped", entry.c_str());
            continue;
        }
        record->progress = numbers[1];
        record->target = getTaskTarget(record->taskId);
    }
}

// The pointer leads into m_tasks, so it must not be kept across parseEventInfo, which clears and
// refills the vector. If an id is listed twice, the first record is the one found.
GameEventTaskInfo* GameEventsManager::findRecord(int taskId) {
    const auto found = std::find_if(m_tasks.begin(), m_tasks.end(), [taskId](const GameEventTaskInfo& task) {
        return task.taskId == taskId;
    });
    return found == m_tasks.end() ? nullptr : &*found;
}

const GameEventTaskInfo* GameEventsManager::findRecord(int taskId) const {
    // Shares the search of the other overload, which changes nothing; the result is handed out as
    // a pointer to const.
    return const_cast<GameEventsManager*>(this)->findRecord(taskId);
}

bool GameEventsManager::isFinished(int taskId) const {
    return contains(m_finishedTasks, taskId);
}

bool GameEventsManager::hasCompletableTask() const {
    return std::any_of(m_tasks.begin(), m_tasks.end(),
                       [this](const GameEventTaskInfo& task) { return canFinishTask(task.taskId); });
}

bool GameEventsManager::canFinishTask(int taskId) const {
    // A task without record is none the server would accept.
    if (isFinished(taskId) || !findRecord(taskId)) {
        return false;
    }
    // Both numbers go through the getters, so a task tied to the player's level, score or VIP
    // level follows the current value without a push. Reaching the target is enough: level 30
    // completes a target of 30.
    return getTaskProgress(taskId) >= getTaskTarget(taskId);
}

int GameEventsManager::getTaskProgress(int taskId) const {
    const EventQuestRecord* row = EventConfigTable::getInstance()->findEventQuest(taskId);
    const DB_User* user = DB_User::getInstance();
    // A task without a table row counts as type 0 and so falls to the default, which reads the
    // record. For the three player types the record's progress is not used.
    switch (row ? row->getType() : 0) {
        case kLevelType:
            return user->getLevel();
        case kEventScoreType:
            return user->getCurEventPoints();
        case kVipType:
            return user->getVipLevel();
        default: {
            const GameEventTaskInfo* record = findRecord(taskId);
            return record ? record->progress : 0;
        }
    }
}

int GameEventsManager::getTaskTarget(int taskId) const {
    const EventQuestRecord* row = EventConfigTable::getInstance()->findEventQuest(taskId);
    // The target is the table row's info text read as a number. Without a row, kUnreachable keeps
    // canFinishTask false for ordinary progress values.
    return row ? stringToInt(row->getInfo()) : kUnreachable;
}

std::vector<int> GameEventsManager::getEventsWithOpenTasks() const {
    std::vector<int> events;
    for (const int eventId : m_openEvents) {
        if (!getOpenTasksOfEvent(eventId).empty()) {
            events.push_back(eventId);
        }
    }
    return events;
}

// Works from the event table and the finished list, not from m_tasks, and does not check that the
// event is open; getEventsWithOpenTasks ensures that by walking m_openEvents. An unknown event
// gives an empty list.
std::vector<int> GameEventsManager::getOpenTasksOfEvent(int eventId) const {
    std::vector<int> tasks;
    const EventConfigRecord* event = EventConfigTable::getInstance()->findEvent(eventId);
    if (!event) {
        return tasks;
    }
    EventConfigTable* table = EventConfigTable::getInstance();
    for (const int taskId : numbersOf(event->getEventList())) {
        if (!isFinished(taskId) && table->findEventQuest(taskId)) {
            tasks.push_back(taskId);
        }
    }
    return tasks;
}

void GameEventsManager::onEventPush(const std::string& payload) {
    size_t first = payload.find_first_not_of(',');
    size_t last = payload.find_last_not_of(',');
    // Drops commas at both ends: in ",10,3," first is 1 and last is 4, so 4 characters remain,
    // "10,3". A payload that is empty or all commas has no such position and becomes empty.
    const std::string trimmed =
        first == std::string::npos ? std::string() : payload.substr(first, last - first + 1);
    const std::vector<int> numbers = splitToInts(trimmed, ",");
    if (trimmed.empty() || numbers.size() != 2) {
        return;
    }
    GameEventTaskInfo* record = findRecord(numbers[0]);
    if (!record) {
        gx::GxLog("GameEventsManager: a push for task %d, which has no record, skipped", numbers[0]);
        return;
    }
    // The pushed number replaces the progress; it is not added to it.
    record->progress = numbers[1];
    // Holds for each push at or above the target, so with a target of 5 the pushes 5 and 6 both
    // post. A listener has to cope with repeats.
    if (record->progress >= record->target) {
        gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(
            kTaskCanFinish, gx::GxInteger::create(record->taskId));
    }
}

void GameEventsManager::finishTask(int taskId, FinishCallback callback) {
    // Checked before isFinished: a task already handed in when the field was parsed has no record
    // and is answered with NOT_FOUND. EXPIRED is left for tasks handed in since then. Both
    // refusals run the callback before this method returns. Progress is not checked here; the row
    // does that before calling.
    if (!findRecord(taskId)) {
        callback(taskId, GAME_EVENT_TASK_NOT_FOUND, "");
        return;
    }
    if (isFinished(taskId)) {
        callback(taskId, GAME_EVENT_TASK_EXPIRED, "");
        return;
    }
    NewWeb::getInstance()->request(
        kFinishAction,
        [taskId, callback = std::move(callback)](const WebResponseInfo& info) {
            GameEventsManager::getInstance()->onFinishReply(taskId, callback, info);
        },
        {{"id", intToString(taskId)}}, true, "");
}

void GameEventsManager::onFinishReply(int taskId, const FinishCallback& callback,
                                      const WebResponseInfo& info) {
    if (info.status == kWebSuccess) {
        // Two requests for one task can both succeed; the check keeps its id in the list once.
        if (!isFinished(taskId)) {
            m_finishedTasks.push_back(taskId);
        }
        const EventQuestRecord* row = EventConfigTable::getInstance()->findEventQuest(taskId);
        // Called after the list is updated, so the callback already sees the task as finished. The
        // loot comes from the task table, not from the reply.
        callback(taskId, GAME_EVENT_TASK_OK, row ? row->getLoot() : std::string());
        return;
    }
    // Only the server's own answer names a reason; a transport's code is no refusal.
    GameEventTaskErrorType error = GAME_EVENT_TASK_UNKNOWN;
    // The server's numbers are not the enum's: "2" becomes 1 and "1" becomes 3, so the message
    // cannot simply be cast.
    if (WebOutcome::isServerAnswer(info) && info.message == "2") {
        error = GAME_EVENT_TASK_NOT_COMPLETED;
    } else if (WebOutcome::isServerAnswer(info) && info.message == "1") {
        error = GAME_EVENT_TASK_ALREADY_SUBMITTED;
    }
    callback(taskId, error, "");
}
