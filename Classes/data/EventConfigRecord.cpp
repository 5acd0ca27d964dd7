#include "Classes/data/EventConfigRecord.h"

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
