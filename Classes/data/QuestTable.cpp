#include "Classes/data/QuestTable.h"

#include "Classes/data/RecordLookup.h"

QuestTable::QuestTable() {
    const RxmlDoc daily("t_dayquest.xml");
    const RxmlDoc mainQuests("t_questlist.xml");
    if (!daily.isLoaded() || !mainQuests.isLoaded()) {
        return;
    }
    daily.readRowsById("quest_id", m_dailyQuests, QuestConfigRecord::readDaily);
    mainQuests.readRowsById("quest_id", m_mainQuests, QuestConfigRecord::readMain);
    m_loaded = true;
}

const QuestConfigRecord* QuestTable::findQuest(const int& questId) const {
    return m_loaded ? lookUpRecord(m_mainQuests, questId) : nullptr;
}

const QuestConfigRecord* QuestTable::findDailyQuest(const int& questId) const {
    return m_loaded ? lookUpRecord(m_dailyQuests, questId) : nullptr;
}
