#pragma once

#include <map>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/data/EventConfigRecord.h"
#include "Classes/data/EventQuestRecord.h"

// The events ("t_event_list.xml", by "event_id") and the tasks inside them ("t_event_quest.xml", by "id"),
// read with RxmlDoc on the first getInstance. The two files go together: unless both load, the table stays
// empty for the run. In each file a row without its id is skipped and of two rows with one id the first
// stays. Main thread only.
class EventConfigTable : public ConfigSingleton<EventConfigTable> {
public:
    EventConfigTable();

    const EventConfigRecord* findEvent(const int& eventId) const;
    const EventQuestRecord* findEventQuest(const int& id) const;

private:
    std::map<int, EventConfigRecord> m_events;
    std::map<int, EventQuestRecord> m_eventQuests;
};
