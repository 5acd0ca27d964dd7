// The turn reply: the server's account of one turn, applied to the battle model record by record.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleDataListener.h"
#include "Classes/battle/BattleInfluenceKind.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/Poker.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/CTroop.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/TroopTable.h"
#include "engine/base/GxLog.h"

namespace {

// The first ids of each kind of actor: generals, troop cards, enemies.
constexpr int kFirstGeneralId = 110001;
// The ranges are told apart by testing from the highest down, as stageActor does: 120005 is a
// troop card because it is below 1000001 and not below 120001.
constexpr int kFirstTroopId = 120001;
constexpr int kFirstEnemyId = 1000001;
// An enemy of this type is animated like a general, by its skills.
constexpr int kSkillEnemyType = 1;
// The wait before the side's next attack after an attack that does not hold it.
constexpr float kUnchainedPause = 0.5f;
// The skill animation row of an actor the tables or the animation map cannot place.
constexpr int kPlainAnimation = 1;
// A combined attack's staggers at or below this start together.
constexpr float kNoStagger = 0.01f;

// The skill animation row of a troop's animation type or an enemy's AnimID; false for one the map lacks.
bool mappedAnimation(int type, int& row) {
    // The row is written for a mapped type alone. On false it keeps the caller's value, so a
    // caller must put a usable row there first.
    switch (type) {
        case 20001:
            row = 3;
            return true;
        case 20002:
            row = 1;
            return true;
        case 20003:
            row = 5;
            return true;
        case 20011:
            row = 4;
            return true;
        case 20012:
            row = 2;
            return true;
        case 20013:
            row = 6;
            return true;
        default:
            return false;
    }
}

// The fields of one record ("#", empty ones kept), read as numbers by their leading digits; a field the
// record lacks reads 0.
class RecordFields {
public:
    explicit RecordFields(std::vector<std::string> fields) : m_fields(std::move(fields)) {}

    // Empty fields count as well: "13#0#1#" has four fields, which is what the size check of a
    // skill record goes by.
    size_t size() const { return m_fields.size(); }
    bool has(size_t index) const { return index < m_fields.size(); }
    int number(size_t index) const { return has(index) ? stringToInt(m_fields[index]) : 0; }
    std::string text(size_t index) const { return has(index) ? m_fields[index] : std::string(); }

private:
    std::vector<std::string> m_fields;
};

// The integers of a list whose empty items are dropped.
std::vector<int> trimmedInts(std::string_view text, const char* separator) {
    // Dropped items move the later ones forward: "5,,7" gives {5, 7}, so an index into the result
    // counts the non-empty items and not the separators.
    std::vector<int> numbers;
    for (const std::string& item : splitTrimmed(text, separator)) {
        numbers.push_back(stringToInt(item));
    }
    return numbers;
}

// A list shorter than expected reads as if the missing values had been sent as 0. A hit without
// its code thus has code 0, which playerHit refuses.
int valueAt(const std::vector<int>& values, size_t index) {
    return index < values.size() ? values[index] : 0;
}

// Sets the staging alone and leaves the troop type, targets and influences as they are. It
// overwrites the animation row, so it has to run before a mapped row is filled in.
void stagePlainly(BattleAttackRecord& attack) {
    attack.animationIndex = kPlainAnimation;
    attack.chained = false;
    attack.skillAttack = false;
    attack.pause = kUnchainedPause;
}

// How an attack is staged by its actor: an enemy, a troop card or a general, from their tables and the
// animation value the record gives. An actor or a type the tables cannot place is staged plainly rather
// than dropped, which would give its hits to the attack before it.
void stageActor(BattleAttackRecord& attack, int value) {
    // An id below kFirstGeneralId, such as the 0 of an empty unit record, enters none of the
    // branches: the attack keeps the staging it came with.
    const int actor = attack.actorId;
    if (actor >= kFirstEnemyId) {
        const EnemyRecord* enemy = EnemyTable::getInstance()->find(actor);
        if (!enemy) {
            gx::GxLog("battle: enemy %d is not in the enemy table; staged plainly", actor);
            stagePlainly(attack);
            return;
        }
        attack.troopType = enemy->getTroopType();
        if (enemy->getEnemyType() == kSkillEnemyType) {
            attack.animationIndex = enemy->getSkillAnimIndex(value);
            attack.chained = true;
            attack.skillAttack = true;
            attack.pause = 0.0f;
            return;
        }
        // The plain row goes in first, so an AnimID the map lacks leaves row 1 in place after the
        // log line.
        stagePlainly(attack);
        if (!mappedAnimation(enemy->getAnimId(), attack.animationIndex)) {
            gx::GxLog("battle: enemy %d has AnimID %d, which no skill animation maps", actor,
                      enemy->getAnimId());
        }
    } else if (actor >= kFirstTroopId) {
        // Staged before the lookup, so both ways out for an unknown troop or animation type leave
        // a playable attack.
        stagePlainly(attack);
        const CTroop* troop = TroopTable::getInstance()->find(actor);
        if (!troop) {
            gx::GxLog("battle: troop %d is not in the troop table; staged plainly", actor);
            return;
        }
        attack.troopType = troop->getType2();
        if (!mappedAnimation(troop->getAnimType(), attack.animationIndex)) {
            gx::GxLog("battle: troop %d has animtype %d, which no skill animation maps", actor,
                      troop->getAnimType());
        }
    } else if (actor >= kFirstGeneralId) {
        const CGeneral* general = GeneralTable::getInstance()->find(actor);
        if (!general) {
            gx::GxLog("battle: general %d is not in the general table; staged plainly", actor);
            stagePlainly(attack);
            return;
        }
        // A value in the record overrides the general's own animation; 0 means the record names
        // none.
        attack.animationIndex = value != 0 ? value : general->getSkillAnim();
        attack.troopType = general->getType2();
        attack.chained = true;
        attack.skillAttack = true;
        attack.pause = 0.0f;
    }
}

}  // namespace

// One turn reply being applied; lives for that reply only.
class NewBattleData::TurnReader {
public:
    // The markers below start afresh with each reader, so no attack or phase of an earlier reply
    // can draw in the effects of this one.
    explicit TurnReader(NewBattleData& data) : m_data(data) {}

    // False when the record cannot be applied.
    bool apply(const RecordFields& record) {
        // The first field is the record's type. Hits and effects carry no attack number and go to
        // the attack read last, so records must be applied in the order they arrive. A type
        // without a case is accepted and changes nothing, which keeps the rest of the turn
        // playable.
        switch (record.number(0)) {
            case 1:
                return playerHit(record);
            case 2:
                return cardDrawn(record);
            case 3:
                return enemyHit(record);
            case 4:
                return countdown(record);
            case 5:
                return strategyPoints(record);
            case 6:
                return handPlayed(record);
            case 7:
                return nextWave(record);
            case 8:
                return enemyAttack(record);
            case 9:
                return hitPoints(record);
            case 10:
                return battleWon();
            case 13:
                return enemySkill(record);
            case 14:
                return hpLost(record);
            case 15:
                return hpRestored(record);
            case 17:
                return noStrike();
            case 19:
                return restoredBefore(record);
            case 21:
                return buffAdded(record);
            case 22:
                return playerAttack(record);
            case 23:
                return buffRemoved(record);
            case 24:
                return cardsGranted(record);
            case 25:
                return announcement(record);
            case 26:
                return buffTurns(record);
            case 27:
                // The flag outlasts this turn: reading another turn does not clear it, while the
                // parsers of a created or resumed battle set it back.
                m_data.m_enemyFled = true;
                return true;
            case 28:
                // Keyed by position: a later record for the same place replaces the value.
                m_data.m_extraValues[record.number(1)] = record.number(2);
                return true;
            default:
                return true;
        }
    }

private:
    // The attack that following hits belong to is the one added last; null while this reply has
    // brought none for the side.
    BattleAttackRecord* currentPlayerAttack() {
        return m_data.m_turn.playerAttacks.empty() ? nullptr : &m_data.m_turn.playerAttacks.back();
    }
    BattleAttackRecord* currentEnemyAttack() {
        return m_data.m_turn.enemyAttacks.empty() ? nullptr : &m_data.m_turn.enemyAttacks.back();
    }

    // Gives back false so that a handler can return it directly. parseTurnReply then stops
    // reading, and what the earlier records changed stays changed.
    static bool refuse(const char* why) {
        gx::GxLog("battle: a turn record is refused: %s", why);
        return false;
    }

    // Where a buff's influence goes: the current attack of the last attack record read, before or after
    // its hit; null after any other record.
    std::vector<BattleUnitAttackInfluence>* attackInfluences() {
        // Hit records leave m_lastType alone, so a buff read after a hit still finds its attack.
        // For the types 22, 21, 1, 21 in a row, the first buff goes to influencesBefore and the
        // second to influencesAfter, because the hit between them cleared m_beforeHit.
        BattleAttackRecord* attack = m_lastType == 8    ? currentEnemyAttack()
                                     : m_lastType == 22 ? currentPlayerAttack()
                                                        : nullptr;
        if (!attack) {
            return nullptr;
        }
        return m_beforeHit ? &attack->influencesBefore : &attack->influencesAfter;
    }

    // Adds an attack aimed at the army that has no targets yet: the hit and skill records that
    // follow, or combinedAttack, fill them in. The serial is raised before it is given, so it
    // equals getActionSerial until the next attack.
    BattleAttackRecord& newEnemyAttack(int actorId, int position, int kind) {
        BattleAttackRecord attack;
        attack.serial = ++m_data.m_actionSerial;
        attack.actorId = actorId;
        attack.attackMode = BattleAttackRecord::kOneTarget;
        attack.actorPosition = position;
        attack.targetPosition = kArmyPosition;
        attack.actorKind = kind;
        attack.animationIndex = 1;
        m_data.m_turn.enemyAttacks.push_back(std::move(attack));
        // The caller needs the element in the list to complete it; the local record has been moved
        // from.
        return m_data.m_turn.enemyAttacks.back();
    }

    // A strike on the army, unless the attack struck it already.
    static void strikeArmy(BattleAttackRecord& attack, std::vector<int> hits, bool killed) {
        // The first strike read stands: if a type 3 record gave 100 and a type 13 record of the
        // same attack gives 150, the army's entry stays at 100, with the first record's killed
        // mark.
        if (attack.targets.count(kArmyPosition) == 0) {
            attack.targets[kArmyPosition] = BattleAttackTarget{std::move(hits), killed, false};
        }
    }

    // The second field is a comma list with the code second, the target third and the amount
    // fourth. In "1#0,5,9#0,1,2,350#120" code 1 strikes place 2 for 350, the 120 says the target
    // still stands, and 5 is the card number for an attack whose place is still open.
    bool playerHit(const RecordFields& record) {
        BattleAttackRecord* attack = currentPlayerAttack();
        if (!attack) {
            return refuse("a hit without a player attack");
        }
        const std::vector<int> card = trimmedInts(record.text(1), ",");
        const std::vector<int> hit = trimmedInts(record.text(2), ",");
        const int code = valueAt(hit, 1);
        const int target = valueAt(hit, 2);
        const int amount = valueAt(hit, 3);
        // Tested before the attack is touched, so a refused record leaves it as it was. It also
        // lets the default case of the switch below stand for code 101 alone.
        if (code != 1 && code != 2 && code != 3 && code != 4 && code != 5 && code != 101) {
            return refuse("an unknown hit code");
        }
        int actorPosition = attack->actorPosition;
        // A one-target attack learns its actor's place from its first hit: target 0 gives -2,
        // target 2 gives -3, and the middle or the army gives kArmyPosition. Any other target has
        // no such place, so the record is refused.
        if (actorPosition == kNoUnit && attack->attackMode == BattleAttackRecord::kOneTarget) {
            switch (target) {
                case 0:
                    actorPosition = -2;
                    break;
                case 2:
                    actorPosition = -3;
                    break;
                case 1:
                case kArmyPosition:
                    actorPosition = kArmyPosition;
                    break;
                default:
                    return refuse("a one-target hit on no place");
            }
        }
        m_beforeHit = false;
        // Done for the first hit alone, since afterwards actorPosition is no longer kNoUnit. A
        // mode 2 attack had its places set by playerAttack and so keeps the card number of its own
        // record.
        if (attack->actorPosition == kNoUnit) {
            const bool oneTarget = attack->attackMode == BattleAttackRecord::kOneTarget;
            attack->actorPosition = oneTarget ? actorPosition : kArmyPosition;
            attack->targetPosition = oneTarget ? target : 1;
            attack->cardNumber = valueAt(card, 1);
        }
        // Looking the target up creates its entry, so codes 4 and 5 leave one without hits. Code 3
        // takes the entry out again, together with the hits gathered for that target before.
        BattleAttackTarget& struck = attack->targets[target];
        switch (code) {
            case 1:
                struck.hits.push_back(amount);
                // The mark is set here and not taken back by a later hit: one hit whose third
                // field is missing or not above 0 is enough to mark the target killed.
                if (!(record.has(3) && record.number(3) > 0)) {
                    struck.killed = true;
                }
                break;
            case 2:
                // The sign tells the kinds of hit apart: an amount of 40 is kept as 40 for code 1,
                // and as -40 for codes 2 and 101.
                struck.hits.push_back(-amount);
                break;
            case 3:
                attack->targets.erase(target);
                break;
            case 4:
                attack->influencesAfter.push_back({INFLUENCE_COUNTDOWN, intToString(amount), target});
                break;
            case 5:
                attack->influencesAfter.push_back({INFLUENCE_POINTS_GAIN, intToString(amount), kNoUnit});
                break;
            default:
                struck.hits.push_back(-amount);
                struck.absorbed = true;
                break;
        }
        return true;
    }

    bool cardDrawn(const RecordFields& record) {
        // An empty card text is left out because one entry in drawnCards is enough for
        // hasCardsToDeal to answer true.
        if (!record.text(1).empty()) {
            m_data.m_turn.drawnCards.push_back(record.text(1));
        }
        m_lastType = 2;
        return true;
    }

    bool enemyHit(const RecordFields& record) {
        BattleAttackRecord* attack = currentEnemyAttack();
        if (!attack) {
            return refuse("a hit without an enemy attack");
        }
        m_beforeHit = false;
        // This record brings no animation value, hence the 0. A skill record later in the same
        // attack stages it again with its own value.
        stageActor(*attack, 0);
        strikeArmy(*attack, {record.number(1)}, !record.has(3) || record.number(3) < 1);
        return true;
    }

    bool countdown(const RecordFields& record) {
        // A record about a place without a unit is skipped and the turn goes on, unlike a hit
        // without an attack, which ends the reading.
        if (BattleUnitInfo* unit = m_data.findUnit(record.number(1))) {
            unit->countdown = record.number(2);
            unit->actionMark = record.number(3);
        }
        m_lastType = 4;
        return true;
    }

    bool strategyPoints(const RecordFields& record) {
        // Kept as a difference to the current points, which stay unchanged here. With 90 points, a
        // record of 130 is held to 100 and announces a change of 10.
        m_data.m_turn.strategyPointChange =
            std::clamp(record.number(1), 0, kMaxStrategyPoints) - m_data.m_strategyPoints;
        return true;
    }

    bool handPlayed(const RecordFields& record) {
        std::vector<Poker> played;
        for (const std::string& card : splitTrimmed(record.text(2), "$")) {
            const std::vector<int> values = trimmedInts(card, ",");
            // A short card is passed over without refusing the record, so the turn still counts as
            // having played a hand.
            if (values.size() < 3) {
                gx::GxLog("battle: a played card of fewer than three values is skipped");
                continue;
            }
            // The fourth value may be missing and then reads 0.
            played.push_back(Poker{values[0], values[1], values[2], 0, valueAt(values, 3)});
        }
        // The server names the hand it played and the cards it counted; the hand notes the chosen cards it
        // left out.
        m_data.m_turn.handPlayed = true;
        m_data.m_turn.handType = record.number(1);
        m_data.m_turn.playedCards = std::move(played);
        m_lastType = 6;
        return true;
    }

    bool nextWave(const RecordFields& record) {
        // Stored for later: the units on the field stay until advanceWave. Fields 2 to 4 and 5 to
        // 7 pair up by place, so place 1 takes fields 3 and 6. Clearing the map first lets a
        // repeated announcement replace the earlier one.
        m_data.m_nextWave = record.number(1);
        m_data.m_nextWaveEnemies.clear();
        for (int position = 0; position <= 2; ++position) {
            m_data.m_nextWaveEnemies[position] = {record.number(2 + position), record.number(5 + position)};
        }
        m_data.m_nextWaveBonusPool = record.number(8);
        m_lastType = 7;
        return true;
    }

    bool enemyAttack(const RecordFields& record) {
        const int position = record.number(1);
        // The same rule as for a resumed battle: the middle place of the last wave holds the boss.
        const bool boss = m_data.isLastWave() && position == 1;
        newEnemyAttack(record.number(2), position, boss ? BattleUnitInfo::kBoss : BattleUnitInfo::kEnemy);
        m_beforeHit = true;
        // The first enemy attack ends the player's phase for the rest of the reply, as nothing
        // sets this back. From here on buffRemoved files its effects on the enemy side.
        m_playerPhase = false;
        m_noAttackYet = false;
        m_lastType = 8;
        return true;
    }

    bool hitPoints(const RecordFields& record) {
        // The order of these places is the order of the fields: "9#500#0#300#8000" sets places 0,
        // 1 and 2 to 500, 0 and 300 and the army to 8000. A place without a unit skips its field
        // without shifting the others.
        const int positions[] = {0, 1, 2, kArmyPosition};
        for (size_t i = 0; i < 4; ++i) {
            if (BattleUnitInfo* unit = m_data.findUnit(positions[i])) {
                unit->hp = record.number(1 + i);
            }
        }
        m_lastType = 9;
        return true;
    }

    bool battleWon() {
        // Shares its member with the wave number of record 7, so the later of the two records
        // decides where the battle goes next.
        m_data.m_nextWave = kBattleWon;
        m_lastType = 10;
        return true;
    }

    bool enemySkill(const RecordFields& record) {
        BattleAttackRecord* attack = currentEnemyAttack();
        if (!attack) {
            return refuse("a skill without an enemy attack");
        }
        if (record.size() < 4) {
            return refuse("a skill without its value");
        }
        const int code = record.number(2);
        const std::string value = record.text(3);
        // combinedAttack reads items 0 to 2 without testing, so the count is checked here with the
        // same split, before anything is changed.
        if (code == 1507 && splitTrimmed(value, ",").size() < 3) {
            return refuse("a combined attack of fewer than three parts");
        }
        m_beforeHit = false;
        const bool killed = !record.has(4) || record.number(4) < 1;
        // Has to precede the switch: combinedAttack chains the opener itself, and staging it
        // afterwards could undo that.
        stageActor(*attack, record.number(5));
        switch (code) {
            case 1:
            case 2:
            case 5:
            case 8:
            case 1502:
            case 1503:
            case 1504:
            case 1506:
            case 1600:
            case 1701:
            case 1703:
                strikeArmy(*attack, {stringToInt(value)}, killed);
                break;
            case 3:
                // The effect falls on the attacker's own place, negated: a value of 200 from place
                // 2 gives place 2 the hit -200. An earlier entry for that place is replaced.
                attack->targets[attack->actorPosition] =
                    BattleAttackTarget{{-stringToInt(value)}, false, false};
                break;
            case 6:
                // One strike of several hits: "100,120,90" gives the army three hits under a
                // single killed mark.
                strikeArmy(*attack, trimmedInts(value, ","), killed);
                break;
            case 1500:
                // Items are "place,text" pairs. One that does not split into exactly two parts is
                // dropped and the others are kept.
                for (const std::string& item : splitTrimmed(value, "$")) {
                    const std::vector<std::string> parts = splitTrimmed(item, ",");
                    if (parts.size() == 2) {
                        attack->influencesAfter.push_back({INFLUENCE_NONE, parts[1], stringToInt(parts[0])});
                    }
                }
                break;
            case 1501:
                attack->influencesAfter.push_back({INFLUENCE_POINTS_COST, value, kArmyPosition});
                break;
            case 1507:
                combinedAttack(value);
                break;
            case 1804:
            case 1805:
                for (const std::string& item : splitTrimmed(value, "$")) {
                    const std::vector<std::string> parts = splitTrimmed(item, ",");
                    int position = 0;
                    int amount = 0;
                    // Place 0 is a real place, so an item with an unreadable number must be
                    // dropped; falling back to 0 would give the effect to the wrong unit.
                    if (parts.size() == 2 && parseLeadingInt(parts[0], position) &&
                        parseLeadingInt(parts[1], amount)) {
                        attack->targets[position] = BattleAttackTarget{{-amount}, false, false};
                    }
                }
                break;
            default:
                // An unknown code still leaves the attack staged and in the list, without a target
                // or influence from this record.
                break;
        }
        return true;
    }

    // The enemies strike the army together: the middle first, then the right 0.2 s later, then the left
    // 0.06 s after that; a place without damage does not strike.
    void combinedAttack(const std::string& value) {
        // The items come as middle, left, right, each "damage$animation value". With
        // "300$2,0$1,150$3" the middle strikes for 300, its pause becomes 0.2, the right strikes
        // for 150, and the left is passed over together with its stagger.
        BattleAttackRecord* opener = currentEnemyAttack();
        opener->chained = true;
        opener->influencesAfter.push_back({INFLUENCE_ALL_ENEMIES, "", kNoUnit});
        const std::vector<std::string> items = splitTrimmed(value, ",");
        struct FollowUp {
            int position;
            const std::string& item;
            float stagger;
        };
        // Each entry refers to a string inside items, so items must live, unchanged, until the
        // loop ends.
        for (const FollowUp& next :
             {FollowUp{1, items[0], 0.0f}, FollowUp{2, items[2], 0.2f}, FollowUp{0, items[1], 0.06f}}) {
            const std::vector<int> parts = trimmedInts(next.item, "$");
            const int damage = valueAt(parts, 0);
            if (damage < 1) {
                continue;
            }
            // An attack's pause is the wait after it, so the stagger is written to the attack
            // before. If the middle did not strike, that is the opener.
            if (next.stagger > kNoStagger) {
                BattleAttackRecord& before = m_data.m_turn.enemyAttacks.back();
                before.chained = false;
                before.skillAttack = false;
                before.pause = next.stagger;
            }
            const BattleUnitInfo unit = m_data.getUnit(next.position);
            BattleAttackRecord& attack = newEnemyAttack(unit.unitId, next.position, unit.kind);
            stageActor(attack, valueAt(parts, 1));
            attack.targets[kArmyPosition] = BattleAttackTarget{{damage}, false, false};
            // Set after stageActor, which may have unchained the attack. The next striker, if any,
            // unchains it again to make room for its stagger.
            attack.chained = true;
            attack.skillAttack = false;
        }
        // The strikes above carry no killed mark, so the army's fall is left to this one entry,
        // which follows them in the enemy phase.
        m_data.m_turn.enemyPhaseInfluences.push_back({INFLUENCE_UNIT_DOWN, "", kArmyPosition});
    }

    // Hit points lost or restored outside an attack: the army's open the turn, the enemies' follow the
    // player's attacks.
    bool hpLost(const RecordFields& record) {
        const int amount = record.number(1);
        const int position = record.number(2);
        auto& influences =
            position == kArmyPosition ? m_data.m_turn.openingInfluences : m_data.m_turn.playerPhaseInfluences;
        // The damage has to stand before the unit-down entry, as the effects are taken from the
        // front of the list. The unit's hit points are not changed here; record 9 brings those.
        influences.push_back({INFLUENCE_DAMAGE, intToString(amount), position});
        influences.push_back({INFLUENCE_UNIT_DOWN, "", position});
        m_lastType = 14;
        return true;
    }

    bool hpRestored(const RecordFields& record) {
        const int position = record.number(2);
        auto& influences =
            position == kArmyPosition ? m_data.m_turn.openingInfluences : m_data.m_turn.playerPhaseInfluences;
        // Like hpLost, this adds an effect to play and leaves the unit's hit points alone.
        influences.push_back({INFLUENCE_HEAL, intToString(record.number(1)), position});
        m_lastType = 15;
        return true;
    }

    bool noStrike() {
        BattleAttackRecord* attack = currentEnemyAttack();
        if (!attack) {
            return refuse("a missed strike without an enemy attack");
        }
        // The attack stays in the list with its serial and influences, marked as one that does not
        // strike.
        attack->attackMode = BattleAttackRecord::kNoStrike;
        attack->chained = false;
        attack->skillAttack = false;
        m_beforeHit = false;
        return true;
    }

    bool restoredBefore(const RecordFields& record) {
        // The first field chooses the side whose current attack takes the heal; the third is the
        // place healed. The heal goes before the hit even when that hit has already been read.
        BattleAttackRecord* attack =
            record.number(1) == kArmyPosition ? currentPlayerAttack() : currentEnemyAttack();
        if (!attack) {
            return refuse("a heal before an attack that is not there");
        }
        attack->influencesBefore.push_back({INFLUENCE_HEAL, intToString(record.number(2)), record.number(3)});
        return true;
    }

    bool buffAdded(const RecordFields& record) {
        const int position = record.number(1);
        BattleUnitInfo* unit = m_data.findUnit(position);
        if (!unit) {
            return true;
        }
        const int buffId = record.number(2);
        const int turns = record.number(4);
        // Duplicates are not merged: a buff added twice has two entries, of which buffTurns
        // changes the first and buffRemoved takes out both.
        unit->buffs.push_back({buffId, turns});
        // After a record other than an attack or its hits there may be no attack to show the buff
        // with; it is then in the model alone. The text joins id and turns: buff 7 for 3 turns is
        // "7;3".
        if (std::vector<BattleUnitAttackInfluence>* influences = attackInfluences()) {
            influences->push_back(
                {INFLUENCE_ADD_BUFF, intToString(buffId) + ";" + intToString(turns), position});
        }
        return true;
    }

    bool playerAttack(const RecordFields& record) {
        const int mode = record.number(2);
        BattleAttackRecord attack;
        attack.serial = ++m_data.m_actionSerial;
        attack.actorId = record.number(1);
        // Modes 2 and 3 both strike all targets, but mode 2 has its places at once, while mode 3
        // and the one-target modes wait with kNoUnit for playerHit to settle them.
        attack.attackMode =
            mode == 2 || mode == 3 ? BattleAttackRecord::kAllTargets : BattleAttackRecord::kOneTarget;
        attack.actorPosition = mode == 2 ? kArmyPosition : kNoUnit;
        attack.targetPosition = mode == 2 ? 1 : kNoUnit;
        attack.actorKind = BattleUnitInfo::kArmy;
        attack.cardNumber = record.number(3);
        stageActor(attack, record.number(4));
        m_data.m_turn.playerAttacks.push_back(std::move(attack));
        m_beforeHit = true;
        m_noAttackYet = false;
        m_lastType = 22;
        return true;
    }

    bool buffRemoved(const RecordFields& record) {
        const int position = record.number(1);
        BattleUnitInfo* unit = m_data.findUnit(position);
        if (!unit) {
            return true;
        }
        const int buffId = record.number(2);
        unit->buffs.erase(
            std::remove_if(unit->buffs.begin(), unit->buffs.end(),
                           [buffId](const BattleUnitBuff& buff) { return buff.buffId == buffId; }),
            unit->buffs.end());
        const BattleUnitAttackInfluence removed{INFLUENCE_REMOVE_BUFF, intToString(buffId), position};
        // The effect is filed by when it happens: before the first attack it opens the turn, right
        // after an attack or its hits it joins that attack, and otherwise it goes to the list of
        // the running phase. Unlike an added buff, it is placed after the hit even if no hit has
        // been read.
        if (m_noAttackYet) {
            m_data.m_turn.openingInfluences.push_back(removed);
        } else if (m_playerPhase) {
            if (m_lastType == 22) {
                // The pointer cannot be null: m_lastType becomes 22 just after an attack is added,
                // and nothing takes attacks off while the reply is read.
                currentPlayerAttack()->influencesAfter.push_back(removed);
            } else {
                m_data.m_turn.playerPhaseInfluences.push_back(removed);
            }
        } else if (m_lastType == 8) {
            currentEnemyAttack()->influencesAfter.push_back(removed);
        } else {
            m_data.m_turn.enemyPhaseInfluences.push_back(removed);
        }
        return true;
    }

    bool cardsGranted(const RecordFields& record) {
        BattleAttackRecord* attack = currentEnemyAttack();
        if (!attack) {
            return refuse("cards granted without an enemy attack");
        }
        const std::vector<std::string> cards = splitTrimmed(record.text(1), "$");
        // Cards of several records gather in one list, while each influence carries the count of
        // its own record. The order must therefore stay as read for takeEffectCards to hand out
        // the right ones.
        m_data.m_turn.effectCards.insert(m_data.m_turn.effectCards.end(), cards.begin(), cards.end());
        attack->influencesAfter.push_back(
            {INFLUENCE_DEAL_CARDS, intToString(static_cast<int>(cards.size())), kNoUnit});
        return true;
    }

    bool announcement(const RecordFields& record) {
        const BattleUnitAttackInfluence shown{INFLUENCE_CARD_BONUS, record.text(1), kNoUnit};
        // Without a current enemy attack the text goes to the enemy phase, even when it is read
        // during the player's.
        if (m_lastType == 8) {
            currentEnemyAttack()->influencesAfter.push_back(shown);
        } else {
            m_data.m_turn.enemyPhaseInfluences.push_back(shown);
        }
        return true;
    }

    bool buffTurns(const RecordFields& record) {
        BattleUnitInfo* unit = m_data.findUnit(record.number(1));
        if (!unit) {
            return true;
        }
        const int buffId = record.number(2);
        const auto buff =
            std::find_if(unit->buffs.begin(), unit->buffs.end(),
                         [buffId](const BattleUnitBuff& entry) { return entry.buffId == buffId; });
        // Nothing is added to the turn for this, so the new count is in the model without an
        // effect to play. A count of 0 keeps the entry; taking it out is record 23's work.
        if (buff != unit->buffs.end()) {
            buff->turns = record.number(3);
        }
        return true;
    }

    NewBattleData& m_data;
    // The type of the last record that moved the turn on. Hits, buffs and several others leave it
    // as it is, so that effects behind them still reach the attack; a new handler must choose
    // deliberately whether to set it.
    int m_lastType = 0;
    bool m_beforeHit = true;
    // Cleared by the first attack of either side, which ends the opening of the turn.
    bool m_noAttackYet = true;
    bool m_playerPhase = true;
};

bool NewBattleData::parseTurnReply(const std::string& text) {
    // Emptied before reading, so that a refused reply does not leave attacks of the turn before
    // among its own.
    clearAttackLists();
    // parseFriendAttack sets this once the parse has succeeded, so the flag is still false while
    // the listener's turnRead runs.
    m_playingFriendAttack = false;
    TurnReader reader(*this);
    // Empty records are dropped, but empty fields within a record are kept, since the handlers
    // find their values by field index.
    for (const std::string& record : splitTrimmed(text, "|")) {
        if (!reader.apply(RecordFields(splitString(record, "#")))) {
            return false;
        }
    }
    // Needs the complete list of attacks, and has to come before the listener is given the turn.
    fixUpPlayerChain();
    if (BattleDataListener* listener = getListener()) {
        listener->turnRead(m_turn);
    }
    return true;
}

void NewBattleData::fixUpPlayerChain() {
    // The test of the first attack also guards the step back below: with it chained, the search
    // cannot stop at the beginning, so there is an element before the one found.
    if (m_turn.playerAttacks.empty() || !m_turn.playerAttacks.front().chained) {
        return;
    }
    auto unchained = std::find_if(m_turn.playerAttacks.begin(), m_turn.playerAttacks.end(),
                                  [](const BattleAttackRecord& attack) { return !attack.chained; });
    // With chained marks yes, yes, no, yes the second attack is unchained and the fourth is left
    // alone. If all are chained, the search ends past the list and the last attack is the one
    // changed.
    BattleAttackRecord& last = *std::prev(unchained);
    last.chained = false;
    last.pause = kUnchainedPause;
}
