#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class TableRow;

// One enemy unit of "t_enemy.xml" (ids from 1000001 on): what the battle makes of it, how it is animated
// and what the screens show of it. Read-only once made.
class EnemyRecord {
public:
    // Every field 0, false or empty.
    EnemyRecord() = default;

    // A record from one row. "action_rule" of exactly "0" is the empty list; "skill_Anim" is tokens
    // separated by runs of "#", the i-th (from 0) the animation number of action i + 2.
    static std::unique_ptr<EnemyRecord> create(const TableRow& row);

    int getId() const { return m_id; }
    std::string getName() const { return m_name; }
    // The pictures' name prefix ("_icon.png", "_head.png", ... follow); empty when the cell is not a safe
    // resource name.
    std::string getEnemyPic() const { return m_enemyPic; }
    int getNation() const { return m_nation; }
    int getTroopType() const { return m_troopType; }
    int getMaxHp() const { return m_maxHp; }
    // 1: animated like a general (getSkillAnimIndex); otherwise like a troop, through getAnimId.
    int getEnemyType() const { return m_enemyType; }
    // An "animationID" of the avatar animation table.
    int getAnimId() const { return m_animId; }
    const std::vector<int>& getActionRules() const { return m_actionRules; }
    // The first action rule; 0 when there is none.
    int getFirstActionRule() const { return m_actionRules.empty() ? 0 : m_actionRules.front(); }
    bool isTaunt() const { return m_taunt; }
    // The buff the enemy starts with: the leading integer is a "buff_id", 0 for none.
    std::string getDefaultBuff() const { return m_defaultBuff; }
    // The animation number of the action; 1 for an action the cell does not give (always for 0 and 1).
    int getSkillAnimIndex(int action) const;

    int getCooldown() const { return m_cooldown; }
    int getSkillAnimId1() const { return m_skillAnimId1; }
    int getSkillAnimId2() const { return m_skillAnimId2; }
    int getDamageMin() const { return m_damageMin; }
    int getDamage() const { return m_damage; }
    int getAtkMin() const { return m_atkMin; }
    int getAtkMax() const { return m_atkMax; }
    int getSkill1Cooldown() const { return m_skill1Cooldown; }
    int getSkill2Cooldown() const { return m_skill2Cooldown; }
    std::string getSkill1() const { return m_skill1; }
    std::string getSkill2() const { return m_skill2; }

private:
    int m_id = 0;
    std::string m_name;
    int m_maxHp = 0;
    int m_cooldown = 0;
    int m_enemyType = 0;
    int m_nation = 0;
    int m_troopType = 0;
    int m_animId = 0;
    int m_skillAnimId1 = 0;
    int m_skillAnimId2 = 0;
    int m_damageMin = 0;
    int m_damage = 0;
    int m_atkMin = 0;
    int m_atkMax = 0;
    std::string m_skill1;
    std::string m_skill2;
    std::string m_enemyPic;
    std::vector<int> m_actionRules;
    int m_skill1Cooldown = 0;
    int m_skill2Cooldown = 0;
    bool m_taunt = false;
    std::string m_defaultBuff;
    std::map<int, int> m_skillAnim;
};
