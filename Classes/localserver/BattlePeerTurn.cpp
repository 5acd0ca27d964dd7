// A turn of the local server's battle: the player's cards, the enemies' answer and the hand dealt anew,
// with the finer rules told in BattlePeer.h.
#include <algorithm>
#include <array>
#include <iterator>

#include "Classes/base/TextUtils.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/localserver/BattlePeer.h"

namespace {

// Only battles of this type count the pool down as cards are played, score fallen enemies and let
// a wave flee.
constexpr int kScoreBattleType = 2;
constexpr int kDamagePerNumber = 30;
constexpr int kPointsPerCard = 10;
constexpr int kMaxPoints = 100;
constexpr int kBossType = 1;
constexpr int kAce = 1;
constexpr int kSeven = 7;
constexpr int kJack = 11;
constexpr int kLastKind = 7;
// A boss heals a tenth of the most hit points, the army rallies for a twentieth.
constexpr int kHealShare = 10;
constexpr int kRallyShare = 20;
// The bosses' skills, by the effect code their result carries, in the order they come.
constexpr int kStrike = 1;
constexpr int kSelfHeal = 3;
constexpr int kStrikes = 6;
constexpr int kShout = 1500;
constexpr int kDrain = 1501;
constexpr int kTogether = 1507;
constexpr int kHealAllies = 1804;
// bossSkill walks this list in order and wraps round. kStrike needs nothing to work, so a full
// pass over the list always finds a playable skill. A code added here needs its own case in the
// switch there, or it is played as the self heal.
constexpr int kBossSkills[] = {kStrike, kStrikes, kDrain, kShout, kTogether, kHealAllies, kSelfHeal};
constexpr int kBossSkillCount = static_cast<int>(std::size(kBossSkills));
// A boss's skill plays its first or its second skill animation (the actions 2 and 3 of skill_Anim).
constexpr int kFirstSkillAction = 2;

std::string text(int value) {
    return intToString(value);
}

// These kinds double a card's damage in playCard: a 7 does 30 * 7 = 210, and 420 when its kind is
// 2, 4 or 5.
bool strikesTwice(int kind) {
    return kind == 2 || kind == 4 || kind == 5;
}

// Field texts of the battle's replies cannot hold their separators.
bool plainText(const std::string& value) {
    // An empty text is turned down too, so the caller skips the skill instead of sending a blank
    // field.
    return !value.empty() && value.find_first_of("|#$,") == std::string::npos;
}

}  // namespace

// The records are joined in the order they were pushed, and that order is the playback, so a step
// moved here also moves on the screen. The refusal comes before anything in the battle is changed.
FakeGameReply BattlePeer::playTurn(Battle& battle, const Params& params) {
    // The places index battle.hand below without another check, so they must all lie inside the
    // hand and name no card twice.
    std::vector<int> played = distinctPlaces(requestParam(params, "poke"), battle.hand.size());
    if (battle.won || battle.armyHp <= 0 || played.empty()) {
        return FakeGameReply::status('0', "0");
    }
    std::vector<Card> cards;
    for (const int place : played) {
        cards.push_back(battle.hand[place]);
    }
    Turn turn;
    turn.played = played.size();
    turn.scores = battle.stage->getBattleType() == kScoreBattleType;
    turn.records.push_back("6#0#" + handText(cards));
    openTurn(battle, turn);

    // The screen adds the cards' points as the turn's playback starts, and the gains and drains of the
    // turn as they play: the cards' points come first here too.
    battle.points = std::min(battle.points + kPointsPerCard * static_cast<int>(cards.size()), kMaxPoints);
    // Kept apart from battle.points because the \"5\" record must tell the points before the
    // sevens' gains and the bosses' drains, which send records of their own. With 40 points and
    // three cards it is 70, whatever follows.
    const int cardPoints = battle.points;
    const int chosen = stringToInt(requestParam(params, "enemy"));
    for (const Card& card : cards) {
        playCard(battle, turn, card, chosen);
    }
    // The screen deals the turn's cards as the enemies' phase begins when an enemy is still up or a week
    // battle's pool still counts down; otherwise only with the next wave, after the hand's mark.
    const bool dealtFirst =
        (turn.scores && battle.pool != 0) || std::any_of(battle.enemies.begin(), battle.enemies.end(),
                                                         [](const Enemy& enemy) { return enemy.hp > 0; });
    // It runs after the dealtFirst test, so an enemy felled only by the burn still counted as up
    // there. It runs before the strikes, so that enemy does not strike any more.
    burnWeakened(battle, turn);

    // The army's fall ends the phase at once: the enemies after the one that felled it neither
    // count down nor send a record.
    for (int place = 0; place <= 2 && battle.armyHp > 0; ++place) {
        Enemy& enemy = battle.enemies[place];
        if (enemy.hp <= 0) {
            continue;
        }
        // A countdown of 3 becomes 2 and the enemy waits; a countdown of 1 becomes 0, the enemy
        // strikes and starts again from its full countdown.
        if (--enemy.countdown <= 0) {
            enemyStrikes(battle, turn, place);
            enemy.countdown = enemyCountdown(enemy.id);
        }
        const EnemyRecord* record = m_enemies->find(enemy.id);
        // Sent for a waiting enemy as well as for one that struck, and after the reset, so the
        // number is the one the next turn starts from.
        turn.records.push_back("4#" + text(place) + "#" + text(enemy.countdown) + "#" +
                               text(record ? record->getFirstActionRule() : 0));
    }
    // The kept cards close up, the drawn ones follow them as the screen deals them, and the cards granted
    // during the enemies' strikes come last, as the screen adds them.
    std::vector<int> kept;
    std::vector<Card> hand;
    for (int place = 0; place < static_cast<int>(battle.hand.size()); ++place) {
        if (std::find(played.begin(), played.end(), place) == played.end()) {
            kept.push_back(place);
            hand.push_back(battle.hand[place]);
        }
    }
    std::vector<Card> drawn;
    // Counting starts at the granted cards, so the hand keeps its size: three played and one
    // granted leave two to draw.
    for (size_t i = turn.granted.size(); i < played.size(); ++i) {
        drawn.push_back(deal(battle));
    }
    hand.insert(hand.end(), drawn.begin(), drawn.end());
    hand.insert(hand.end(), turn.granted.begin(), turn.granted.end());
    // The new hand must be in place before markCard, which writes the kinds into battle.hand.
    battle.hand = std::move(hand);
    markCard(battle, turn, kept, dealtFirst);
    for (const Card& card : drawn) {
        turn.records.push_back("2#" + cardText(card, false));
    }
    std::vector<std::string>& records = turn.records;
    records.push_back("5#" + text(cardPoints));
    std::string hitPoints = "9";
    // The three enemies' hit points go in the order of their places, with the army's last.
    for (const Enemy& enemy : battle.enemies) {
        hitPoints += "#" + text(enemy.hp);
    }
    records.push_back(hitPoints + "#" + text(battle.armyHp));

    const bool waveOver = std::all_of(battle.enemies.begin(), battle.enemies.end(),
                                      [](const Enemy& enemy) { return enemy.hp <= 0; });
    bool fled = false;
    if (turn.scores) {
        // Each card played takes one off the pool, down to 0 at the least: a pool of 2 is empty
        // after three cards.
        battle.pool = std::max(battle.pool - static_cast<int>(cards.size()), 0);
        // The increment stands last in the condition, so a turn counts towards the flight only
        // when the wave is still up and the army too.
        fled = !waveOver && battle.armyHp > 0 && ++battle.waveTurns >= kTurnsBeforeFlight;
    }
    if (fled) {
        records.push_back("27");
    }
    if (waveOver || fled) {
        // What is left of the pool is paid into the bonus and then cleared, before enterWave can
        // set the battle up for the next wave, so no wave's rest is paid twice.
        battle.bonus = saturatingSum(battle.bonus, battle.pool);
        battle.pool = 0;
    }
    // Waves count from 0: with three waves, waves 0 and 1 lead on to another and wave 2 goes to
    // the branches that end the battle.
    if ((waveOver || fled) && battle.wave + 1 < battle.stage->getWaveCount()) {
        // The wave must be entered before the \"7\" record is built, since the record reads the
        // new enemies, their countdowns and the new pool from the battle.
        enterWave(battle, battle.wave + 1);
        std::string next = "7#" + text(battle.wave);
        for (const Enemy& enemy : battle.enemies) {
            next += "#" + text(enemy.id);
        }
        // A second loop because the record lists all the ids first and all the countdowns after
        // them.
        for (const Enemy& enemy : battle.enemies) {
            next += "#" + text(enemy.countdown);
        }
        records.push_back(next + "#" + text(battle.pool));
    } else if (waveOver) {
        battle.won = true;
        records.push_back("10#" + text(battle.stage->getId()));
    } else if (fled) {
        // The last wave's flight ends the battle as the player's.
        battle.won = true;
    }
    return FakeGameReply::success(joined(records, "|"));
}

// Runs before any card is played, so effects of earlier turns tick here and those of this turn's
// cards do not yet.
void BattlePeer::openTurn(Battle& battle, Turn& turn) const {
    for (int place = 0; place <= 2; ++place) {
        Enemy& enemy = battle.enemies[place];
        // Cleared even for a fallen enemy. The mark is set by playCard and read by enemyStrikes,
        // so it holds for one turn only.
        enemy.staggered = false;
        if (enemy.hp <= 0) {
            continue;
        }
        // erase returns the next buff, so the iterator is advanced only in the branch that keeps
        // one. A weakening set to 2 turns burns in the turn it is played, ticks to 1 and burns
        // again, then ends here before a third burn.
        for (auto buff = enemy.buffs.begin(); buff != enemy.buffs.end();) {
            if (--buff->turns <= 0) {
                turn.records.push_back("23#" + text(place) + "#" + text(buff->id));
                buff = enemy.buffs.erase(buff);
            } else {
                turn.records.push_back("26#" + text(place) + "#" + text(buff->id) + "#" + text(buff->turns));
                ++buff;
            }
        }
    }
    // The dice are rolled only when the army is below half, so the number of rolls in a turn
    // depends on the battle's state.
    if (battle.armyHp < kArmyHp / 2 && battle.dice() % 2 == 0) {
        const int rally = kArmyHp / kRallyShare;
        // No cap is needed: less than half plus a twentieth stays below the full hit points.
        battle.armyHp += rally;
        turn.records.push_back("15#" + text(rally) + "#-1");
    }
}

void BattlePeer::playCard(Battle& battle, Turn& turn, const Card& card, int chosen) const {
    // Counted before the target is looked up, so a card that finds no enemy left still counts as
    // played.
    ++battle.cardsPlayed;
    // Looked up anew for each card, because an earlier card of the turn may have felled the chosen
    // enemy.
    const int target = targetOf(battle, chosen);
    if (target < 0) {
        return;
    }
    Enemy& enemy = battle.enemies[target];
    std::vector<std::string>& records = turn.records;
    records.push_back("22#" + text(card.id) + "#1#" + text(card.number) + "#0");
    if (card.id == card.general) {
        enemy.staggered = true;
        const auto buff = std::find_if(enemy.buffs.begin(), enemy.buffs.end(),
                                       [](const Buff& entry) { return entry.id == kWeakenBuff; });
        if (buff == enemy.buffs.end()) {
            enemy.buffs.push_back({kWeakenBuff, kWeakenTurns});
            records.push_back("21#" + text(target) + "#" + text(kWeakenBuff) + "#0#" + text(kWeakenTurns));
        } else {
            // A second general does not add a second weakening: the running one starts again at
            // its full length.
            buff->turns = kWeakenTurns;
            records.push_back("26#" + text(target) + "#" + text(kWeakenBuff) + "#" + text(kWeakenTurns));
        }
    }
    if (card.number == kAce && battle.armyHp < kArmyHp) {
        // Heals only what is missing, so the army never rises above kArmyHp and the record tells
        // the true gain.
        const int heal = std::min(kAceHeal, kArmyHp - battle.armyHp);
        battle.armyHp += heal;
        records.push_back("19#-1#" + text(heal) + "#-1");
    }
    // A number below 1 strikes as a 1, so the least damage is 30.
    const int damage = kDamagePerNumber * std::max(card.number, 1) * (strikesTwice(card.kind) ? 2 : 1);
    // Wounding comes before the hit record, which carries the hit points left. The fall's record
    // is held back and sent after the hit that caused it.
    const std::string fall = wound(battle, target, damage);
    const std::string hit = "1#" + text(card.id) + "," + text(card.number) + "#0,";
    records.push_back(hit + "1," + text(target) + "," + text(damage) + "#" + text(enemy.hp));
    if (!fall.empty()) {
        records.push_back(fall);
    }
    if (enemy.hp > 0 && card.number >= kJack) {
        // Takes back this turn's step: an enemy at 1 goes to 2, and the enemies' phase brings it
        // to 1 again without a strike.
        ++enemy.countdown;
        records.push_back(hit + "4," + text(target) + "," + text(enemy.countdown));
    }
    // Cut to the room left below kMaxPoints; with the points already full the gain is 0 and no
    // record is sent.
    const int gain = std::min(kPointsGain, kMaxPoints - battle.points);
    if (card.number == kSeven && gain > 0) {
        battle.points += gain;
        records.push_back(hit + "5," + text(target) + "," + text(gain));
    }
}

void BattlePeer::burnWeakened(Battle& battle, Turn& turn) const {
    for (int place = 0; place <= 2; ++place) {
        Enemy& enemy = battle.enemies[place];
        const bool weakened = std::any_of(enemy.buffs.begin(), enemy.buffs.end(),
                                          [](const Buff& buff) { return buff.id == kWeakenBuff; });
        if (enemy.hp <= 0 || !weakened) {
            continue;
        }
        // Cut to the hit points left, so the record shows what was really burnt.
        const int burn = std::min(kBurn, enemy.hp);
        const std::string fall = wound(battle, place, burn);
        turn.records.push_back("14#" + text(burn) + "#" + text(place));
        if (!fall.empty()) {
            turn.records.push_back(fall);
        }
    }
}

// Called by playTurn for a standing enemy whose countdown ran out; the caller sets the new
// countdown afterwards.
void BattlePeer::enemyStrikes(Battle& battle, Turn& turn, int place) const {
    const Enemy& enemy = battle.enemies[place];
    const EnemyRecord* record = m_enemies->find(enemy.id);
    turn.records.push_back("8#" + text(place) + "#" + text(enemy.id));
    // Tested before the boss branch, so a staggered boss misses too and its place in the skill
    // list does not move on.
    if (enemy.staggered) {
        turn.records.push_back("17");
    } else if (record && record->getEnemyType() == kBossType) {
        bossSkill(battle, turn, place);
    } else {
        const int damage = record ? std::max(record->getDamage(), 0) : 0;
        hurtArmy(battle, damage);
        turn.records.push_back("3#" + text(damage) + "#0#" + text(battle.armyHp));
    }
    // Once a turn, one time in four, the army is granted a card in place of one drawn at the turn's end; one
    // is drawn all the same. The screen adds the card as the strike ends, so a missed strike, which ends at
    // once, grants none.
    if (battle.armyHp > 0 && turn.granted.empty() && battle.dice() % 4 == 0 && turn.played > 1 &&
        !enemy.staggered) {
        // Dealt at once, ahead of the draws at the turn's end. At least two cards must have been
        // played, so one granted card still leaves one to draw.
        turn.granted.push_back(deal(battle));
        turn.records.push_back("24#" + cardText(turn.granted.back(), false));
    }
}

// The enemy must have a table record, as it is read here without a test; enemyStrikes calls this
// only after finding one.
void BattlePeer::bossSkill(Battle& battle, Turn& turn, int place) const {
    Enemy& boss = battle.enemies[place];
    const EnemyRecord& record = *m_enemies->find(boss.id);
    const int damage = std::max(record.getDamage(), 0);
    // The army's hit points are read when the result is written, so hurtArmy has to come before it
    // in each skill.
    const auto result = [&battle, &turn](int code, const std::string& value, int action) {
        turn.records.push_back("13#0#" + text(code) + "#" + value + "#" + text(battle.armyHp) + "#" +
                               text(action));
    };
    // A break leaves only the switch, so a skill with nothing to do hands over to the next one; a
    // return ends the strike. Each case must test its conditions before it changes the battle.
    for (int tries = 0; tries < kBossSkillCount; ++tries) {
        const int skill = kBossSkills[battle.bossSkill % kBossSkillCount];
        // Read before the counter moves on: counter 0 is kStrike with action 2, 1 is kStrikes with
        // action 3. As the list has seven skills, kStrike comes back at counter 7 with action 3.
        const int action = kFirstSkillAction + battle.bossSkill % 2;
        ++battle.bossSkill;
        switch (skill) {
            case kStrike:
                hurtArmy(battle, damage);
                result(kStrike, text(damage), action);
                return;
            case kStrikes:
                hurtArmy(battle, damage);
                // The second part takes the odd point, so both add up to the damage done: 101 is
                // shown as 50 and 51.
                result(kStrikes, text(damage / 2) + "," + text(damage - damage / 2), action);
                return;
            case kDrain: {
                const int drain = std::min(kPointsDrain, battle.points);
                if (drain <= 0) {
                    break;
                }
                hurtArmy(battle, damage);
                result(kStrike, text(damage), action);
                battle.points -= drain;
                // The strike and the drain are two results of one skill, and both show the army's
                // hit points after the strike.
                result(kDrain, text(drain), action);
                return;
            }
            case kShout:
                if (!plainText(record.getSkill1())) {
                    break;
                }
                hurtArmy(battle, damage);
                result(kStrike, text(damage), action);
                result(kShout, text(place) + "," + record.getSkill1(), action);
                return;
            case kTogether: {
                // The wave strikes as one: each enemy standing for half its damage, in the places' order
                // the result names them (1, 0, 2).
                std::array<int, 3> shares{};
                int standing = 0;
                for (int other = 0; other <= 2; ++other) {
                    const Enemy& enemy = battle.enemies[other];
                    const EnemyRecord* unit = enemy.hp > 0 ? m_enemies->find(enemy.id) : nullptr;
                    if (unit) {
                        // At least 1 for each enemy standing, so a damage of 1 still gives a
                        // share; a fallen enemy's share stays 0.
                        shares[other] = std::max(unit->getDamage() / 2, 1);
                        ++standing;
                    }
                }
                // One enemy alone is not a joint strike, so the next skill is tried with the army
                // untouched.
                if (standing < 2) {
                    break;
                }
                hurtArmy(battle, shares[0] + shares[1] + shares[2]);
                result(kTogether, text(shares[1]) + "$0," + text(shares[0]) + "$0," + text(shares[2]) + "$0",
                       action);
                return;
            }
            case kHealAllies: {
                std::vector<std::string> heals;
                for (int other = 0; other <= 2; ++other) {
                    Enemy& enemy = battle.enemies[other];
                    const EnemyRecord* unit = enemy.hp > 0 ? m_enemies->find(enemy.id) : nullptr;
                    if (other == place || !unit || enemy.hp >= unit->getMaxHp()) {
                        continue;
                    }
                    // With 1000 hit points at most, an ally at 400 gains 100 and one at 950 gains
                    // the missing 50.
                    const int heal = std::min(unit->getMaxHp() / kHealShare, unit->getMaxHp() - enemy.hp);
                    enemy.hp += heal;
                    heals.push_back(text(other) + "," + text(heal));
                }
                if (heals.empty()) {
                    break;
                }
                result(kHealAllies, joined(heals, "$"), action);
                return;
            }
            // kSelfHeal comes here. The boss heals by the same rule as the allies, and at full hit
            // points it passes to the next skill.
            default: {
                const int heal = std::min(record.getMaxHp() / kHealShare, record.getMaxHp() - boss.hp);
                if (heal <= 0) {
                    break;
                }
                boss.hp += heal;
                result(kSelfHeal, text(heal), action);
                return;
            }
        }
    }
    hurtArmy(battle, damage);
    turn.records.push_back("3#" + text(damage) + "#0#" + text(battle.armyHp));
}

void BattlePeer::markCard(Battle& battle, Turn& turn, const std::vector<int>& kept, bool dealtFirst) const {
    // With the whole hand played there is no card to mark; neither the dice nor the run of kinds
    // moves on.
    if (kept.empty()) {
        return;
    }
    // The kept cards lead the new hand. The screen marks a card by its place in the hand it holds then:
    // the new one when it dealt before the enemies' phase, else the old one, the played cards among it.
    const int pick = static_cast<int>(battle.dice() % kept.size());
    // The kinds go round from 1 to 7: a counter of 0 gives 1, 6 gives 7 and 7 gives 1 again.
    const int kind = battle.nextKind++ % kLastKind + 1;
    for (int place = 0; place < static_cast<int>(battle.hand.size()); ++place) {
        // Every other card is reset to 0, so the hand never carries more than one mark.
        battle.hand[place].kind = place == pick ? kind : 0;
    }
    // With places 0 and 2 of five played, kept is 1, 3, 4. For pick 1 the record names place 1
    // when the cards were dealt first, else place 3.
    turn.records.push_back("25#" + text(kind) + "$" + text(dealtFirst ? pick : kept[pick]));
}

// Returns the record of the enemy's fall for the caller to place, or an empty text when the enemy
// still stands or the battle keeps no score.
std::string BattlePeer::wound(Battle& battle, int place, int damage) const {
    Enemy& enemy = battle.enemies[place];
    // An enemy already down is left alone, so its fall is counted and scored once.
    if (enemy.hp <= 0) {
        return "";
    }
    enemy.hp = std::max(enemy.hp - damage, 0);
    if (enemy.hp > 0) {
        return "";
    }
    auto kill = std::find_if(battle.kills.begin(), battle.kills.end(),
                             [&enemy](const std::pair<int, int>& entry) { return entry.first == enemy.id; });
    if (kill == battle.kills.end()) {
        battle.kills.emplace_back(enemy.id, 1);
    } else {
        // Kills are counted by enemy id, so two enemies of the same id share one entry.
        ++kill->second;
    }
    if (battle.stage->getBattleType() != kScoreBattleType) {
        return "";
    }
    const EnemyRecord* record = m_enemies->find(enemy.id);
    const int worth = record ? record->getMaxHp() / 10 : 0;
    battle.score = saturatingSum(battle.score, worth);
    return "28#" + text(place) + "#" + text(worth);
}

void BattlePeer::hurtArmy(Battle& battle, int damage) const {
    // Negative damage counts as 0 and cannot heal, and the army stops at 0, which playTurn takes
    // as fallen.
    battle.armyHp = std::max(battle.armyHp - std::max(damage, 0), 0);
}
