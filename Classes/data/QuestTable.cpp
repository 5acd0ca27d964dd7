/*
 * Fills the daily and the main quest maps once, in the constructor; afterwards the two finders
 * only look an id up in their own map.
 */
#include "Classes/data/QuestTable.h"

#include "Classes/base/RecordLookup.h"

QuestTable::QuestTable() {
    const RxmlDoc daily("t_dayquest.xml");
    const RxmlDoc mainQuests("t_questlist.xml");
    // Both files are checked before either is read, so no half-filled table can arise.
    if (!daily.isLoaded() || !mainQuests.isLoaded()) {
        return;
    }
    daily.readRowsById("quest_id", m_dailyQuests, QuestConfigRecord::readDaily);
    mainQuests.readRowsById("quest_id", m_mainQuests, QuestConfigRecord::readMain);
}

const QuestConfigRecord* QuestTable::findQuest(const int& questId) const {
    return lookUpRecord(m_mainQuests, questId);
}

const QuestConfigRecord* QuestTable::findDailyQuest(const int& questId) const {
    return lookUpRecord(m_dailyQuests, questId);
}
