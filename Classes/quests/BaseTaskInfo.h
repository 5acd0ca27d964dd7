#pragma once

#include <string>
#include <vector>

#include "engine/base/GxObject.h"

class QuestConfigRecord;

// One open task of the player: its quest id (1 to 1000 a daily task, above a main task), whether its
// hand-in is on the way, and its row's type, which decides how its progress is found. TaskManager keeps
// one reference per listed task; a holder of the sorted lists keeps its own. Main thread only.
class BaseTaskInfo : public gx::GxObject {
public:
    // The last id of the daily tasks; main tasks lie above it.
    static constexpr int kLastDailyId = 1000;

    static bool isDailyId(int id) { return id > 0 && id <= kLastDailyId; }
    static bool isMainId(int id) { return id > kLastDailyId; }

    int id = 0;
    // A hand-in was sent and its reply has not come yet.
    bool submitting = false;
    int type = 0;

protected:
    BaseTaskInfo(int questId, int questType) : id(questId), type(questType) {}
};

// A main task: a link of the chain of one-off goals, read from its "t_questlist.xml" row.
class MainTaskInfo : public BaseTaskInfo {
public:
    explicit MainTaskInfo(const QuestConfigRecord& row);

    int last = 0;
    int next = 0;
    // The target number; for types 8 and 9 followed by "," and a parameter; for types 1 and 2 the stage.
    std::string info;
};

// A daily task, read from its "t_dayquest.xml" row, with the count the server keeps for it.
class DailyTaskInfo : public BaseTaskInfo {
public:
    DailyTaskInfo(const QuestConfigRecord& row, int count);

    // Only when starttime < endtime is the task open between these hours of the server's clock.
    bool isTimeLimited() const { return starttime < endtime; }

    int starttime = 0;
    int endtime = 0;
    int value = 0;
    // The target count.
    int info = 1;
    // The clock's timers that open and close the task, cancelled when the task goes.
    std::vector<int> timerIds;
};
