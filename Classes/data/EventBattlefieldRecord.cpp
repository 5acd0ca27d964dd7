/*
 * Builds an event campaign from one table row and hands out its moments and weaknesses in usable
 * form. The two moments are kept as text and taken apart at each request, while the weaknesses are
 * parsed once into a map.
 */
#include "Classes/data/EventBattlefieldRecord.h"

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"

namespace {

// Fields after the fifth are ignored, and the numbers are not checked against the calendar: a
// month of 13 is passed on as it is.
bool readMoment(const std::string& text, int& year, int& month, int& day, int& hour, int& minute) {
    const std::vector<std::string> fields = splitString(text, "/");
    if (fields.size() < 5) {
        // The zeros overwrite whatever the caller's variables held, so no old moment survives a
        // failed read.
        year = month = day = hour = minute = 0;
        return false;
    }
    year = stringToInt(fields[0]);
    month = stringToInt(fields[1]);
    day = stringToInt(fields[2]);
    hour = stringToInt(fields[3]);
    minute = stringToInt(fields[4]);
    return true;
}

}  // namespace

std::unique_ptr<EventBattlefieldRecord> EventBattlefieldRecord::create(const TableRow& row) {
    auto event = std::make_unique<EventBattlefieldRecord>();
    row.readInt("ID", event->m_id);
    event->m_name = row.getText("Name");
    event->m_battleList = splitToInts(row.getText("battleList"), ",");
    row.readInt("EnemyPic", event->m_enemyPic);
    event->m_timeOpen = row.getText("Time_Open");
    event->m_timeEnd = row.getText("Time_End");
    event->m_creditLoot = row.getText("CreditLoot");
    event->m_numberLoot = row.getText("number_Loot");
    event->m_weaknessesText = row.getText("weaknesses");
    if (event->m_weaknessesText != "0") {
        for (const std::string& entry : splitString(event->m_weaknessesText, "#")) {
            const std::vector<int> pair = splitToInts(entry, ",");
            if (pair.size() >= 2) {
                // "1,3#2,5#1,4" ends as 1 → 4 and 2 → 5.
                event->m_weaknesses[pair[0]] = pair[1];
            }
        }
    }
    event->m_introduce = row.getText("introduce");
    event->m_title = row.getText("title");
    event->m_eventBossPic = row.getText("EventBossPic");
    return event;
}

void EventBattlefieldRecord::getWeaknesses(std::vector<int>& keys, std::vector<int>& values) const {
    // Both lists are emptied first and then grow together, so equal positions belong to the same
    // entry.
    keys.clear();
    values.clear();
    for (const auto& [key, value] : m_weaknesses) {
        keys.push_back(key);
        values.push_back(value);
    }
}

bool EventBattlefieldRecord::getOpenTime(int& year, int& month, int& day, int& hour, int& minute) const {
    return readMoment(m_timeOpen, year, month, day, hour, minute);
}

bool EventBattlefieldRecord::getEndTime(int& year, int& month, int& day, int& hour, int& minute) const {
    return readMoment(m_timeEnd, year, month, day, hour, minute);
}
