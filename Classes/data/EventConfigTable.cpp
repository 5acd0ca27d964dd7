/*
 * Loads the event list and its tasks into two maps, which the lookups then search by id.
 */
#include "Classes/data/EventConfigTable.h"

#include "Classes/base/RecordLookup.h"

EventConfigTable::EventConfigTable() {
    const RxmlDoc events("t_event_list.xml");
    const RxmlDoc eventQuests("t_event_quest.xml");
    // Tested before either file is read into its map, so a failure of one leaves both empty.
    if (!events.isLoaded() || !eventQuests.isLoaded()) {
        return;
    }
    events.readRowsById("event_id", m_events, EventConfigRecord::read);
    eventQuests.readRowsById("id", m_eventQuests, EventQuestRecord::read);
}

const EventConfigRecord* EventConfigTable::findEvent(const int& eventId) const {
    return lookUpRecord(m_events, eventId);
}

const EventQuestRecord* EventConfigTable::findEventQuest(const int& id) const {
    return lookUpRecord(m_eventQuests, id);
}
