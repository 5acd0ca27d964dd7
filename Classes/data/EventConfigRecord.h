#pragma once

#include <cstdint>
#include <string>

#include "Classes/base/RxmlDoc.h"

// One event of "t_event_list.xml". Numbers missing or not numbers read 0, texts missing read "".
// EventConfigTable owns the records.
class EventConfigRecord {
public:
    // "event_id", "starttime", "endtime", "name", "text", "icon" and "eventlist".
    static EventConfigRecord read(const RxmlDoc::Node* row);

    int getEventId() const { return m_eventId; }
    // The start and the end: four numbers separated by "/", the second the month, the third the day and
    // the fourth the hour; or "{now+N}" or "{now-N}", N seconds after or before the server's clock, as a
    // sample table that must stay current writes them (datedAt turns them into the four numbers).
    const std::string& getStartTime() const { return m_startTime; }
    const std::string& getEndTime() const { return m_endTime; }
    const std::string& getName() const { return m_name; }
    // The description; a backslash followed by "n" stands for a line break.
    const std::string& getText() const { return m_text; }
    const std::string& getIcon() const { return m_icon; }
    // The ids of the event's tasks in "t_event_quest.xml", separated by ",".
    const std::string& getEventList() const { return m_eventList; }

    // The time as four numbers: a "{now+N}" or "{now-N}" one at now + N or now - N seconds since 1970 in
    // local time, "year/month/day/hour"; any other as it stands.
    static std::string datedAt(const std::string& time, int64_t now);

private:
    int m_eventId = 0;
    std::string m_startTime;
    std::string m_endTime;
    std::string m_name;
    std::string m_text;
    std::string m_icon;
    std::string m_eventList;
};
