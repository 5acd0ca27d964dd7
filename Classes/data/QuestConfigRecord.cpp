/*
 * Builds a task record from one table row. Each of the two public readers lets readCommon fill the
 * shared fields first, then adds the fields of its own form to the record it returned.
 */
#include "Classes/data/QuestConfigRecord.h"

QuestConfigRecord QuestConfigRecord::readDaily(const RxmlDoc::Node* row) {
    QuestConfigRecord quest = readCommon(row);
    quest.m_startTime = RxmlDoc::getIntAttribute(row, "starttime");
    quest.m_endTime = RxmlDoc::getIntAttribute(row, "endtime");
    // A missing attribute means once, while one that is present but not a number gives 0.
    quest.m_times = RxmlDoc::getAttribute(row, "info") ? RxmlDoc::getIntAttribute(row, "info") : 1;
    return quest;
}

QuestConfigRecord QuestConfigRecord::readMain(const RxmlDoc::Node* row) {
    QuestConfigRecord quest = readCommon(row);
    quest.m_last = RxmlDoc::getIntAttribute(row, "last");
    quest.m_next = RxmlDoc::getIntAttribute(row, "next");
    // The same attribute holds the number of times in a daily row; here it is kept as text.
    quest.m_condition = RxmlDoc::getTextAttribute(row, "info");
    return quest;
}

QuestConfigRecord QuestConfigRecord::readCommon(const RxmlDoc::Node* row) {
    QuestConfigRecord quest;
    quest.m_questId = RxmlDoc::getIntAttribute(row, "quest_id");
    quest.m_type = RxmlDoc::getIntAttribute(row, "type");
    quest.m_name = RxmlDoc::getTextAttribute(row, "name");
    quest.m_text = RxmlDoc::getTextAttribute(row, "text");
    quest.m_icon = RxmlDoc::getTextAttribute(row, "icon");
    quest.m_guide = RxmlDoc::getTextAttribute(row, "guide");
    quest.m_loot = RxmlDoc::getTextAttribute(row, "loot");
    return quest;
}
