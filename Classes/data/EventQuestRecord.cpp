/*
 * Turns one task row into a record by copying its attributes; the condition and the loot stay
 * unsplit text for the reader to parse.
 */
#include "Classes/data/EventQuestRecord.h"

EventQuestRecord EventQuestRecord::read(const RxmlDoc::Node* row) {
    EventQuestRecord quest;
    quest.m_id = RxmlDoc::getIntAttribute(row, "id");
    quest.m_type = RxmlDoc::getIntAttribute(row, "type");
    quest.m_text = RxmlDoc::getTextAttribute(row, "text");
    quest.m_info = RxmlDoc::getTextAttribute(row, "info");
    quest.m_loot = RxmlDoc::getTextAttribute(row, "loot");
    return quest;
}
