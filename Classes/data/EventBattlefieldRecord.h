#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class TableRow;

// One event campaign of "t_eventbattlefield.xml": its stages, its opening and closing moments, its reward
// texts and its favoured kingdoms. Read-only once made.
class EventBattlefieldRecord {
public:
    // Every field 0 or empty.
    EventBattlefieldRecord() = default;

    // A record from one row. "weaknesses" other than "0" is "#" entries of "frame,kingdom"; an entry of
    // fewer than two numbers is skipped, a later entry for the same frame replaces the earlier one.
    static std::unique_ptr<EventBattlefieldRecord> create(const TableRow& row);

    int getId() const { return m_id; }
    // The event's name, kept for the record; nothing reads rewards from it.
    std::string getName() const { return m_name; }
    const std::vector<int>& getBattleList() const { return m_battleList; }
    int getEnemyPic() const { return m_enemyPic; }
    // The merit rewards: "#" entries of "threshold,item id,count" in ascending threshold. The event result
    // grants those the merit total reaches; the event screens show the next one above it.
    std::string getCreditLoot() const { return m_creditLoot; }
    // "#" entries of a ranking bound, "^" and "$" groups of integers (item id first).
    std::string getNumberLoot() const { return m_numberLoot; }
    std::string getIntroduce() const { return m_introduce; }
    std::string getTitle() const { return m_title; }
    std::string getEventBossPic() const { return m_eventBossPic; }
    // The "weaknesses" cell as it stands.
    const std::string& getWeaknessesText() const { return m_weaknessesText; }
    // Replaces both lists with the favoured kingdoms in ascending frame number: frame numbers in keys,
    // kingdom codes at the same positions in values.
    void getWeaknesses(std::vector<int>& keys, std::vector<int>& values) const;

    // The moments in "year/month/day/hour/minute" ("2014/10/1/10/0"), read as numbers. False, with all
    // five 0, when the text has fewer than five fields: such an event counts as closed.
    bool getOpenTime(int& year, int& month, int& day, int& hour, int& minute) const;
    bool getEndTime(int& year, int& month, int& day, int& hour, int& minute) const;

private:
    int m_id = 0;
    std::string m_name;
    std::vector<int> m_battleList;
    int m_enemyPic = 0;
    std::string m_creditLoot;
    std::string m_numberLoot;
    std::string m_weaknessesText;
    std::map<int, int> m_weaknesses;
    std::string m_timeOpen;
    std::string m_timeEnd;
    std::string m_title;
    std::string m_eventBossPic;
    std::string m_introduce;
};
