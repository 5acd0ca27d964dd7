/*
 * Copies one event row into a record without interpreting it; its times stay raw text until a
 * caller passes them to datedAt with the current clock.
 */
#include "Classes/data/EventConfigRecord.h"

#include <ctime>

#include "Classes/base/TextUtils.h"

EventConfigRecord EventConfigRecord::read(const RxmlDoc::Node* row) {
    EventConfigRecord event;
    event.m_eventId = RxmlDoc::getIntAttribute(row, "event_id");
    event.m_startTime = RxmlDoc::getTextAttribute(row, "starttime");
    event.m_endTime = RxmlDoc::getTextAttribute(row, "endtime");
    event.m_name = RxmlDoc::getTextAttribute(row, "name");
    event.m_text = RxmlDoc::getTextAttribute(row, "text");
    event.m_icon = RxmlDoc::getTextAttribute(row, "icon");
    event.m_eventList = RxmlDoc::getTextAttribute(row, "eventlist");
    return event;
}

std::string EventConfigRecord::datedAt(const std::string& time, int64_t now) {
    const std::string prefix = "{now";
    int64_t offset = 0;
    // The prefix test comes first, so back() is not reached on empty text. "{now}" passes with
    // offset 0; "{now+3600}" hands "+3600" to the parser.
    if (time.rfind(prefix, 0) != 0 || time.back() != '}' ||
        (time.size() > prefix.size() + 1 &&
         !parseLeadingInt64(time.substr(prefix.size(), time.size() - prefix.size() - 1), offset))) {
        return time;
    }
    const std::time_t at = static_cast<std::time_t>(now + offset);
    std::tm local{};
    if (!localtime_r(&at, &local)) {
        return time;
    }
    // tm counts years from 1900 and months from 0. Minutes are dropped, so 14:59 gives hour 14.
    return intToString(local.tm_year + 1900) + "/" + intToString(local.tm_mon + 1) + "/" +
           intToString(local.tm_mday) + "/" + intToString(local.tm_hour);
}
