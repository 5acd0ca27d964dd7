#pragma once

#include <string>

#include "Classes/base/RxmlDoc.h"

// One task of the task tables, in one of two forms: a daily task of "t_dayquest.xml" (ids below 1001,
// possibly tied to an hour window) or a main task of "t_questlist.xml" (ids from 1001, chained by last and
// next). A form leaves the other form's fields at 0 or "". Numbers missing or not numbers read 0, texts
// missing read "". QuestTable owns the records.
class QuestConfigRecord {
public:
    // The first id of the main tasks; daily tasks lie below it.
    static constexpr int kFirstMainQuestId = 1001;
    // The daily kind tied to the hour window from getStartTime to getEndTime.
    static constexpr int kTypeHourWindow = 2;

    // "quest_id", "type", "starttime", "endtime", "info" (1 when missing), "name", "text", "icon", "guide"
    // and "loot".
    static QuestConfigRecord readDaily(const RxmlDoc::Node* row);
    // "quest_id", "type", "last", "next", "info" (a text), "name", "text", "icon", "guide" and "loot".
    static QuestConfigRecord readMain(const RxmlDoc::Node* row);

    int getQuestId() const { return m_questId; }
    // The task's kind, as the task manager reads it.
    int getType() const { return m_type; }
    // Daily: the hours of the day (game clock) between which the task can be done; they apply only when
    // the start is below the end.
    int getStartTime() const { return m_startTime; }
    int getEndTime() const { return m_endTime; }
    // Daily: how many times the task must be done.
    int getTimes() const { return m_times; }
    // Main: the tasks before and after it in the chain, 0 for none.
    int getLast() const { return m_last; }
    int getNext() const { return m_next; }
    // Main: the condition text the task manager reads.
    const std::string& getCondition() const { return m_condition; }
    const std::string& getName() const { return m_name; }
    const std::string& getText() const { return m_text; }
    // The icon's picture name; "0" for none.
    const std::string& getIcon() const { return m_icon; }
    // Where the task leads the player.
    const std::string& getGuide() const { return m_guide; }
    // The rewards: "id,count" entries separated by "#".
    const std::string& getLoot() const { return m_loot; }

private:
    // The fields both forms share.
    static QuestConfigRecord readCommon(const RxmlDoc::Node* row);

    int m_questId = 0;
    int m_type = 0;
    int m_startTime = 0;
    int m_endTime = 0;
    int m_times = 0;
    int m_last = 0;
    int m_next = 0;
    std::string m_condition;
    std::string m_name;
    std::string m_text;
    std::string m_icon;
    std::string m_guide;
    std::string m_loot;
};
