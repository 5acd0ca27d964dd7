#pragma once

#include <string>

#include "Classes/base/RxmlDoc.h"

// One task inside an event, of "t_event_quest.xml". Numbers missing or not numbers read 0, texts missing
// read "". EventConfigTable owns the records.
class EventQuestRecord {
public:
    // "id", "type", "text", "info" and "loot".
    static EventQuestRecord read(const RxmlDoc::Node* row);

    int getId() const { return m_id; }
    // The task's kind, as the events manager reads it.
    int getType() const { return m_type; }
    const std::string& getText() const { return m_text; }
    // The condition text.
    const std::string& getInfo() const { return m_info; }
    // The rewards: "id,count" entries separated by "#".
    const std::string& getLoot() const { return m_loot; }

private:
    int m_id = 0;
    int m_type = 0;
    std::string m_text;
    std::string m_info;
    std::string m_loot;
};
