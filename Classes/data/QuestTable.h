#pragma once

#include <map>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/data/QuestConfigRecord.h"

// The daily tasks ("t_dayquest.xml") and the main tasks ("t_questlist.xml"), read with RxmlDoc on the first
// getInstance. The two files go together: unless both load, the table stays empty for the run. In each
// file a row without "quest_id" is skipped and of two rows with one id the first stays. Main thread only.
class QuestTable : public ConfigSingleton<QuestTable> {
public:
    QuestTable();

    // The main task, or null (always null unless both files loaded).
    const QuestConfigRecord* findQuest(const int& questId) const;
    // The daily task, or null (always null unless both files loaded).
    const QuestConfigRecord* findDailyQuest(const int& questId) const;

private:
    // Both empty unless both files loaded.
    std::map<int, QuestConfigRecord> m_mainQuests;
    std::map<int, QuestConfigRecord> m_dailyQuests;
};
