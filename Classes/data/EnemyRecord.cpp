/*
 * Builds an enemy from one table row and answers which animation number belongs to an action. Most
 * columns are copied straight into their fields, while the action rules and the skill animations
 * are cut from lists. The animation list becomes a map from action to number, which the lookup
 * reads later.
 */
#include "Classes/data/EnemyRecord.h"

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"

namespace {

// The actions the cell's first token stands for; 0 and 1 never come from it.
constexpr int kFirstCellAction = 2;

}  // namespace

std::unique_ptr<EnemyRecord> EnemyRecord::create(const TableRow& row) {
    auto enemy = std::make_unique<EnemyRecord>();
    row.readInt("enemy_id", enemy->m_id);
    row.readInt("enemy_cooldown", enemy->m_cooldown);
    row.readInt("enemy_maxhp", enemy->m_maxHp);
    row.readInt("TypeNation", enemy->m_nation);
    row.readInt("EnemyType", enemy->m_enemyType);
    row.readInt("TypeTroop", enemy->m_troopType);
    row.readInt("AnimID", enemy->m_animId);
    row.readInt("SkillAnimId1", enemy->m_skillAnimId1);
    row.readInt("SkillAnimId2", enemy->m_skillAnimId2);
    row.readInt("enemy_damage_min", enemy->m_damageMin);
    row.readInt("enemy_damage", enemy->m_damage);
    row.readInt("enemy_atk_min", enemy->m_atkMin);
    row.readInt("enemy_atk_max", enemy->m_atkMax);
    enemy->m_name = row.getText("enemy_name");
    const std::string actionRules = row.getText("action_rule");
    // Without this test "0" would become a list holding one rule, 0, instead of an empty list.
    if (actionRules != "0") {
        enemy->m_actionRules = splitToInts(actionRules, ",");
    }
    row.readInt("enemy_skill1_cooldown", enemy->m_skill1Cooldown);
    row.readInt("enemy_skill2_cooldown", enemy->m_skill2Cooldown);
    enemy->m_skill1 = row.getText("Skill1");
    enemy->m_skill2 = row.getText("Skill2");
    enemy->m_enemyPic = row.getFileName("EnemyPic");
    row.readBool("taunt", enemy->m_taunt);
    enemy->m_defaultBuff = row.getText("default_buff");
    int action = kFirstCellAction;
    // Empty pieces are dropped and so do not shift the numbering: "12##15" gives action 2 → 12 and
    // action 3 → 15.
    for (const std::string& token : splitTrimmed(row.getText("skill_Anim"), "#")) {
        enemy->m_skillAnim[action++] = stringToInt(token);
    }
    return enemy;
}

int EnemyRecord::getSkillAnimIndex(int action) const {
    const auto entry = m_skillAnim.find(action);
    // An action without an entry falls back to animation 1.
    return entry == m_skillAnim.end() ? 1 : entry->second;
}
