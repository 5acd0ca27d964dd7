// The turn reply read into the battle model, record by record, and the five turns of the scripted first
// battle and two turns of a week battle as whole replies.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleDataListener.h"
#include "Classes/battle/BattleTurn.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/data/TroopTable.h"
#include "Classes/localserver/BattlePeer.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/files/GxFileUtils.h"
#include "engine/nodes/GxScene.h"
#include "tests/Classes/battle/BattleCardFixture.h"
#include "tests/Classes/battle/BattleModelFixture.h"

namespace gx::test {
namespace {

// The items, each as describe gives it, joined by the separator.
template <class Item, class Describe>
std::string joined(const std::vector<Item>& items, const char* separator, Describe describe) {
    // The separator goes in only once some text has been written, so empty items at the front
    // leave no stray separator: "", "a" and "b" joined by " " give "a b". An empty item further on
    // does leave its separator. The describe passed in must return a std::string, since the
    // separator is a plain character pointer that the result is appended to.
    std::string text;
    for (const Item& item : items) {
        text += (text.empty() ? "" : separator) + describe(item);
    }
    return text;
}

// Serves as the describe step of joined for lists whose items are text already, such as the unit
// and target texts built below.
std::string asIs(const std::string& text) {
    return text;
}

// The value is text and not a number, because one field can carry several things: "1:20003;3@-1"
// is kind 1 with the value "20003;3" at position -1, and kind 11 has an empty value, as in
// "11:@-1".
std::string describe(const BattleUnitAttackInfluence& influence) {
    return std::to_string(influence.kind) + ":" + influence.value + "@" + std::to_string(influence.position);
}

// The call is wrapped in a lambda because describe is overloaded, and the bare name could not be
// deduced as the template argument of joined.
std::string describe(const std::vector<BattleUnitAttackInfluence>& influences) {
    return joined(influences, " ", [](const BattleUnitAttackInfluence& each) { return describe(each); });
}

// %g drops trailing zeros and rounds to six digits, so 0.5f reads "0.5", 0.06f reads "0.06" and 0
// reads "0". std::to_string would give "0.500000" and make every expected text longer. The longest
// text %g gives for a float fits the 16 characters.
std::string pause(float seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// "actor mMode from>to kKind nNumber aAnimation" then "c" (chained) or "uPause" (unchained), "s" for a
// skill, "tTroopType", the influences before and after in brackets and the targets: position, hits,
// "!" killed, "~" absorbed.
std::string describe(const BattleAttackRecord& attack) {
    // For instance "120007 m1 -2>0 k1 n3 a3 u0.5 t11 [] [] {0:85}" is actor 120007 in mode 1,
    // striking from -2 at 0, kind 1, number 3, animation 3, unchained with a pause of 0.5, troop
    // type 11, no influences and one hit of 85 on position 0. A chained attack prints only "c", so
    // its pause is not compared. A player attack that has not met a target yet prints 9999>9999.
    std::string text = std::to_string(attack.actorId) + " m" + std::to_string(attack.attackMode) + " " +
                       std::to_string(attack.actorPosition) + ">" + std::to_string(attack.targetPosition) +
                       " k" + std::to_string(attack.actorKind) + " n" + std::to_string(attack.cardNumber) +
                       " a" + std::to_string(attack.animationIndex) + " " +
                       (attack.chained ? std::string("c") : "u" + pause(attack.pause)) +
                       (attack.skillAttack ? " s" : "") + " t" + std::to_string(attack.troopType) + " [" +
                       describe(attack.influencesBefore) + "] [" + describe(attack.influencesAfter) + "] {";
    // The expected texts give targets by position and not in the order they were struck: a hit on
    // 1 and then two on 0 read "{0:20,5! 1:30}". A target reached by an effect that brings no hit
    // still shows, with nothing after its colon, as in "{2:}". Healing shows as a negative hit.
    std::vector<std::string> targets;
    for (const auto& [position, target] : attack.targets) {
        targets.push_back(std::to_string(position) + ":" +
                          joined(target.hits, ",", [](int hit) { return std::to_string(hit); }) +
                          (target.killed ? "!" : "") + (target.absorbed ? "~" : ""));
    }
    return text + joined(targets, " ", asIs) + "}";
}

// Units: "position:id hp cCountdown mMark" and their buffs "+id/turns".
std::string describeUnits(const NewBattleData* battle) {
    // The army is among the units, at position -1 with the id 0, which is why the texts start with
    // "-1:0".
    std::vector<std::string> units;
    for (const auto& [position, unit] : battle->getUnits()) {
        // The entry kept under kNoUnit stands for no place on the field. It is left out so that
        // the expected texts hold only the army and the enemies.
        if (position == NewBattleData::kNoUnit) {
            continue;
        }
        units.push_back(std::to_string(position) + ":" + std::to_string(unit.unitId) + " " +
                        std::to_string(unit.hp) + " c" + std::to_string(unit.countdown) + " m" +
                        std::to_string(unit.actionMark));
        // Buffs are given in their stored order, and the same id may appear twice. The renewal
        // case relies on this: "+7/9 +7/2" shows that only the first buff 7 was changed.
        for (const BattleUnitBuff& buff : unit.buffs) {
            units.back() += " +" + std::to_string(buff.buffId) + "/" + std::to_string(buff.turns);
        }
    }
    return joined(units, " | ", asIs);
}

// Takes every record off one of the model's lists, in order.
template <class Record>
std::vector<Record> drain(NewBattleData* battle, bool (NewBattleData::*isEmpty)() const,
                          Record (NewBattleData::*pop)()) {
    // The two member pointers must belong to the same list, because the loop ends only when the
    // pops have emptied the list that isEmpty asks about. Afterwards the list is empty, so a
    // second drain of the same turn gives nothing.
    std::vector<Record> records;
    while (!(battle->*isEmpty)()) {
        records.push_back((battle->*pop)());
    }
    return records;
}

// What a turn left in the model, by part; reading it drains the attack and influence lists.
std::map<std::string, std::string> readTurn(NewBattleData* battle) {
    using Data = NewBattleData;
    // Both sides' attacks go through this one formatter, with " | " between attacks because a
    // single attack already contains spaces.
    const auto attacks = [](const std::vector<BattleAttackRecord>& list) {
        return joined(list, " | ", [](const BattleAttackRecord& each) { return describe(each); });
    };
    std::map<std::string, std::string> parts;
    // From here to the enemy phase each list is consumed, so a test that needs both the raw
    // records and these texts has to pop the records itself and cannot call this function first.
    parts["players"] = attacks(drain(battle, &Data::isPlayerAttackListEmpty, &Data::popPlayerAttack));
    parts["enemies"] = attacks(drain(battle, &Data::isEnemyAttackListEmpty, &Data::popEnemyAttack));
    parts["opening"] =
        describe(drain(battle, &Data::isOpeningInfluenceListEmpty, &Data::popOpeningInfluence));
    parts["playerPhase"] =
        describe(drain(battle, &Data::isPlayerPhaseInfluenceListEmpty, &Data::popPlayerPhaseInfluence));
    parts["enemyPhase"] =
        describe(drain(battle, &Data::isEnemyPhaseInfluenceListEmpty, &Data::popEnemyPhaseInfluence));
    // Unlike the lists above, the units, cards, next wave and scores are read without being
    // removed, so they can still be asked of the model after this function returns.
    parts["units"] = describeUnits(battle);
    parts["drawn"] = joined(battle->getDrawnCards(), " ", asIs);
    parts["effect"] = joined(battle->getEffectCards(), " ", asIs);
    // The number of the coming wave, or 100 once the battle is won, as the record "10#10000"
    // shows.
    parts["next"] = std::to_string(battle->getNextWave());
    std::vector<std::string> extras;
    for (const auto& [position, score] : battle->getExtraValues()) {
        extras.push_back(std::to_string(position) + ":" + std::to_string(score));
    }
    parts["extra"] = joined(extras, " ", asIs);
    // This part comes from the battle screen's card manager and not from the model. It is
    // meaningful only after chooseCards has dealt and chosen a hand, because the unplayed cards
    // are the chosen ones that the reply did not count.
    const CPokerManager* hand = NewBattleLayer::getInstance()->getPokerManager();
    parts["cards"] = "type " + std::to_string(hand->getTypeId()) + ", left out " +
                     joined(hand->getUnplayedCards(), ";", [](const CPoker* card) {
                         return std::to_string(card->getCardId()) + "," + std::to_string(card->getNumber());
                     });
    return parts;
}

// Each test starts with a running battle and a chosen hand. Tests that need another stage or other
// enemies call clear and startBattle again, which leaves the hand as it was chosen here.
class NewBattleDataTurnTest : public BattleModelFixture {
protected:
    // Stage 10102's first wave as the tests meet it: 1000001 (1200 hp, a troop-like enemy staged by skill
    // animation 5), 1000002 (800, by 3) and 1000004 (3600, skills, buff 20001 for 2 turns) with countdowns
    // 2, 3 and 4, and the army at 5000.
    void SetUp() override {
        BattleModelFixture::SetUp();
        // The ids fill positions 0, 1 and 2 in the order given, and a "0" in the list leaves its
        // place empty, as the tests with fewer than three enemies show. The last argument is the
        // army's hit points.
        startBattle(10102, 0, "1000001,1000002,1000004", 5000);
        chooseCards();
    }

    // The battle screen's hand holds five chosen cards when a reply comes: 120007 5, 110012 7, 110012 4,
    // 120010 2 and 120012 2, so the cards each reply counts show in those it left out.
    void chooseCards() {
        // The hand is laid out on a running scene before any card is dealt, so the scene has to be
        // current before layPokerTable and dealHand are called.
        GxScene* scene = GxScene::create();
        director()->runWithScene(scene);
        refresh();
        CPokerManager* hand = NewBattleLayer::getInstance()->getPokerManager();
        layPokerTable(hand, scene);
        // Cards are parted by "$" and their fields by ",". The first field is the card's id and
        // the third its number, so "120007,110012,5,0" is later listed as "120007,5" when it is
        // left out.
        hand->dealHand(
            "120007,110012,5,0$110012,110012,7,0$110012,110012,4,0$120010,110015,2,0$120012,110015,2,0");
        // 25 steps of 0.1 s let 2.5 s pass on the scheduler between dealing and choosing, so
        // whatever the deal has timed within that span has run before the cards are selected.
        for (int frame = 0; frame < 25; ++frame) {
            director()->getScheduler()->update(0.1f);
        }
        // The indexes count from 0, so this chooses all five cards. A reply that plays none of
        // them must then list all five as left out.
        hand->selectByIndexList("0,1,2,3,4");
    }

    // What describeUnits gives for the battle started in SetUp, used wherever a reply must leave
    // the units alone. It repeats the arguments of startBattle and the tables' values, so a change
    // to either has to be made here too.
    static constexpr const char* kUnitsBefore =
        "-1:0 5000 c0 m0 | 0:1000001 1200 c2 m0 | 1:1000002 800 c3 m1 | 2:1000004 3600 c4 m3 +20001/2";
};

// A reply, whether the model must accept it, and the parts to compare afterwards. The keys of
// expected are those readTurn fills. A part that is not listed is not compared, so each case names
// just the parts its records are about.
struct Case {
    const char* name;
    std::string text;
    bool accepted;
    std::map<std::string, std::string> expected;
};

// A reply is a row of records parted by "|", each with fields parted by "#" and its type first. In
// "22#120007#1#3#0|1#120007,3#0,1,0,85#55" record 22 opens an attack by 120007 in mode 1, and
// record 1 adds effect code 1 on position 0 for 85. The last field leaves the target 55 hit
// points, so it is not marked killed; with that field absent, as in the next case, the hit kills.
TEST_F(NewBattleDataTurnTest, EveryRecordDoesWhatItSays) {
    // Stands in for the full unit text in cases whose records name no unit on the field or must
    // change nothing, such as a countdown for position 9999, -2 or 7.
    const std::string units = kUnitsBefore;
    // Many cases turn on what came before a record. A buff (21) or a change of hit points (19)
    // joins the current attack, and a buff goes to the influences before or after depending on
    // whether the hit has been read. Once another record such as 14 or 4 has followed the attack,
    // a removed buff (23) goes to the phase's own list, and ahead of any attack it goes to the
    // opening list. Reordering the records of a case therefore changes its expected part.
    const std::vector<Case> cases = {
        {"a leading and a doubled separator",
         "||9#0#350#120#6624||",
         true,
         {{"units",
           "-1:0 6624 c0 m0 | 0:1000001 0 c2 m0 | 1:1000002 350 c3 m1 | 2:1000004 120 c4 m3 +20001/2"}}},
        {"hit points absent read 0",
         "9#0",
         true,
         {{"units", "-1:0 0 c0 m0 | 0:1000001 0 c2 m0 | 1:1000002 0 c3 m1 | 2:1000004 0 c4 m3 +20001/2"}}},
        {"signed and padded numbers",
         "9#-12#+7# 5x#abc",
         true,
         {{"units", "-1:0 0 c0 m0 | 0:1000001 -12 c2 m0 | 1:1000002 7 c3 m1 | 2:1000004 5 c4 m3 +20001/2"}}},
        {"numbers past 32 bits saturate",
         "9#99999999999#-99999999999#1#1",
         true,
         {{"units",
           "-1:0 1 c0 m0 | 0:1000001 2147483647 c2 m0 | 1:1000002 -2147483648 c3 m1 | 2:1000004 1 c4 "
           "m3 +20001/2"}}},
        {"an empty record and unknown types", "|#|11#1|12|16#3|18|20|99#1#2", true, {{"units", units}}},
        {"countdown and mark",
         "4#1#5#2",
         true,
         {{"units",
           "-1:0 5000 c0 m0 | 0:1000001 1200 c2 m0 | 1:1000002 800 c5 m2 | 2:1000004 3600 c4 m3 +20001/2"}}},
        {"a countdown for no unit", "4#9999#5#2|4#-2#1#1|4#7#1#1", true, {{"units", units}}},
        {"cards drawn, empty ones skipped", "2#120001,110001,3|2#|2", true, {{"drawn", "120001,110001,3"}}},
        {"the next wave", "7#1#1000004#0#1000002#5#0#8#40", true, {{"next", "1"}}},
        {"the battle won", "10#10000", true, {{"next", "100"}}},
        {"scores by position", "28#1#40|28#0#5|28#1#45", true, {{"extra", "0:5 1:45"}}},

        // Buffs: record 21 by the record before it.
        {"21 after 4 shows nothing",
         "4#1#3#1|21#1#20003#0#3",
         true,
         {{"units",
           "-1:0 5000 c0 m0 | 0:1000001 1200 c2 m0 | 1:1000002 800 c3 m1 +20003/3 | 2:1000004 3600 c4 m3 "
           "+20001/2"},
          {"enemies", ""},
          {"opening", ""}}},
        {"21 after 8, before the hit",
         "8#0#1000001|21#-1#20003#7#3",
         true,
         {{"enemies", "1000001 m1 0>-1 k3 n0 a1 u0 t0 [1:20003;3@-1] [] {}"}}},
        {"21 after 8, after the hit",
         "8#0#1000001|3#100#0#4900|21#-1#20003#0#3",
         true,
         {{"enemies", "1000001 m1 0>-1 k3 n0 a5 u0.5 t12 [] [1:20003;3@-1] {-1:100}"}}},
        {"21 after 22, before and after the hit",
         "22#120007#1#3#0|21#0#20003#0#1|1#120007,3#0,1,0,50#10|21#1#20001#0#2",
         true,
         {{"players", "120007 m1 -2>0 k1 n3 a3 u0.5 t11 [1:20003;1@0] [1:20001;2@1] {0:50}"}}},
        {"21 after 22 and 9 shows nothing",
         "22#120007#1#3#0|9#1#1#1#1|21#0#20003#0#1",
         true,
         {{"players", "120007 m1 9999>9999 k1 n3 a3 u0.5 t11 [] [] {}"}}},
        {"21 for no unit",
         "8#0#1000001|21#9999#20003#0#1|21#-3#20003#0#1",
         true,
         {{"enemies", "1000001 m1 0>-1 k3 n0 a1 u0 t0 [] [] {}"}, {"units", units}}},
        {"23 before any attack",
         "23#2#20001",
         true,
         {{"opening", "2:20001@2"},
          {"units", "-1:0 5000 c0 m0 | 0:1000001 1200 c2 m0 | 1:1000002 800 c3 m1 | 2:1000004 3600 c4 m3"}}},
        {"23 after a player attack",
         "22#120007#1#3#0|23#2#20001",
         true,
         {{"players", "120007 m1 9999>9999 k1 n3 a3 u0.5 t11 [] [2:20001@2] {}"}}},
        {"23 later in the player phase",
         "22#120007#1#3#0|14#5#1|23#2#20001",
         true,
         {{"playerPhase", "4:5@1 11:@1 2:20001@2"}}},
        {"23 after an enemy attack",
         "8#2#1000004|23#2#20001",
         true,
         {{"enemies", "1000004 m1 2>-1 k3 n0 a1 u0 t0 [] [2:20001@2] {}"}}},
        {"23 later in the enemy phase",
         "8#2#1000004|4#2#1#3|23#2#20001",
         true,
         {{"enemyPhase", "2:20001@2"}}},
        {"23 for no unit", "23#5#20001", true, {{"opening", ""}, {"units", units}}},
        {"26 renews the first buff of the id",
         "21#1#7#0#1|21#1#7#0#2|26#1#7#9|26#4#7#9",
         true,
         {{"units",
           "-1:0 5000 c0 m0 | 0:1000001 1200 c2 m0 | 1:1000002 800 c3 m1 +7/9 +7/2 | 2:1000004 3600 c4 m3 "
           "+20001/2"}}},

        // Hit points outside the attacks.
        {"14 on the army", "14#30#-1", true, {{"opening", "4:30@-1 11:@-1"}, {"playerPhase", ""}}},
        {"14 and 15 on an enemy",
         "14#30#2|15#20#1|15#8#-1",
         true,
         {{"playerPhase", "4:30@2 11:@2 3:20@1"}, {"opening", "3:8@-1"}}},
        {"19 before both sides' attacks",
         "22#120007#1#3#0|19#-1#40#-1|8#1#1000002|19#1#25#1",
         true,
         {{"players", "120007 m1 9999>9999 k1 n3 a3 u0.5 t11 [3:40@-1] [] {}"},
          {"enemies", "1000002 m1 1>-1 k3 n0 a1 u0 t0 [3:25@1] [] {}"}}},
        {"24 grants cards to the enemy attack",
         "8#1#1000002|24#120001,110001,7,0$$120002,110002,8,0$",
         true,
         {{"effect", "120001,110001,7,0 120002,110002,8,0"},
          {"enemies", "1000002 m1 1>-1 k3 n0 a1 u0 t0 [] [9:2@9999] {}"}}},
        {"25 on the enemy attack, then in the phase",
         "8#1#1000002|25#士气大振|4#1#1#1|25#撤退",
         true,
         {{"enemies", "1000002 m1 1>-1 k3 n0 a1 u0 t0 [] [10:士气大振@9999] {}"},
          {"enemyPhase", "10:撤退@9999"}}},

        // Record 1 by effect code and target.
        {"code 1 on 0, still standing",
         "22#120007#1#3#0|1#120007,3#0,1,0,85#55",
         true,
         {{"players", "120007 m1 -2>0 k1 n3 a3 u0.5 t11 [] [] {0:85}"}}},
        {"code 1 on 2 without hit points left",
         "22#120007#1#3#0|1#120007,3#0,1,2,85",
         true,
         {{"players", "120007 m1 -3>2 k1 n3 a3 u0.5 t11 [] [] {2:85!}"}}},
        {"code 1 on 1, then on 0 twice",
         "22#120007#1#4#0|1#120007,5#0,1,1,30#9|1#x#0,1,0,20#0|1#x#0,1,0,5#0",
         true,
         {{"players", "120007 m1 -1>1 k1 n5 a3 u0.5 t11 [] [] {0:20,5! 1:30}"}}},
        {"code 2 heals the army",
         "22#120007#1#3#0|1#120007#0,2,-1,40",
         true,
         {{"players", "120007 m1 -1>-1 k1 n0 a3 u0.5 t11 [] [] {-1:-40}"}}},
        {"code 3 takes the target back",
         "22#120007#1#3#0|1#120007,3#0,1,1,30#2|1#120007,3#0,3,1,0",
         true,
         {{"players", "120007 m1 -1>1 k1 n3 a3 u0.5 t11 [] [] {}"}}},
        {"code 4 changes a countdown",
         "22#120007#1#3#0|1#120007,3#0,4,2,-1",
         true,
         {{"players", "120007 m1 -3>2 k1 n3 a3 u0.5 t11 [] [5:-1@2] {2:}"}}},
        {"code 5 gains points",
         "22#120007#1#3#0|1#120007,3#0,5,0,7",
         true,
         {{"players", "120007 m1 -2>0 k1 n3 a3 u0.5 t11 [] [6:7@9999] {0:}"}}},
        {"code 101 is absorbed",
         "22#120007#1#3#0|1#120007,3#0,101,1,60",
         true,
         {{"players", "120007 m1 -1>1 k1 n3 a3 u0.5 t11 [] [] {1:-60~}"}}},
        {"an attack on all is placed from the start",
         "22#110001#2#11#0|1#110001,11#0,1,2,10#3",
         true,
         {{"players", "110001 m2 -1>1 k1 n11 a1 u0.5 s t13 [] [] {2:10}"}}},
        {"mode 3 strikes all, placed by its hit",
         "22#110001#3#11#5|1#110001,12#0,1,2,10#3",
         true,
         {{"players", "110001 m2 -1>1 k1 n12 a5 u0.5 s t13 [] [] {2:10}"}}},
        {"code 1 on 5 is refused",
         "22#120007#1#3#0|1#120007,3#0,1,5,10|9#1#1#1#1",
         false,
         {{"players", "120007 m1 9999>9999 k1 n3 a3 u0.5 t11 [] [] {}"}, {"units", units}}},
        {"an unknown code is refused",
         "22#120007#1#3#0|1#120007,3#0,7,0,10",
         false,
         {{"players", "120007 m1 9999>9999 k1 n3 a3 u0.5 t11 [] [] {}"}}},
        {"a hit without its values is refused",
         "22#120007#1#3#0|1#120007,3",
         false,
         {{"players", "120007 m1 9999>9999 k1 n3 a3 u0.5 t11 [] [] {}"}}},

        // Records acting on an attack that is not there.
        {"1 without a player attack", "8#0#1000001|1#120007,3#0,1,0,10", false, {{"players", ""}}},
        {"3 without an enemy attack", "22#120007#1#3#0|3#100#0#10", false, {{"enemies", ""}}},
        {"13 without an enemy attack", "13#0#1#100#10#0", false, {{"enemies", ""}}},
        {"17 without an enemy attack", "17", false, {}},
        {"19 without the side's attack", "8#0#1000001|19#-1#5#0", false, {}},
        {"24 without an enemy attack", "24#120001,110001,7,0", false, {{"effect", ""}}},
        {"the records before a refused one stay",
         "4#1#5#2|17|4#1#6#6",
         false,
         {{"units",
           "-1:0 5000 c0 m0 | 0:1000001 1200 c2 m0 | 1:1000002 800 c5 m2 | 2:1000004 3600 c4 m3 +20001/2"}}},

        // Enemy attacks and their skills.
        {"3 strikes the army once",
         "8#0#1000001|3#100#0#4900|3#50#0#4850",
         true,
         {{"enemies", "1000001 m1 0>-1 k3 n0 a5 u0.5 t12 [] [] {-1:100}"}}},
        {"3 kills the army",
         "8#0#1000001|3#100#0#0",
         true,
         {{"enemies", "1000001 m1 0>-1 k3 n0 a5 u0.5 t12 [] [] {-1:100!}"}}},
        {"17 does not strike",
         "8#2#1000004|17",
         true,
         {{"enemies", "1000004 m3 2>-1 k3 n0 a1 u0 t0 [] [] {}"}}},
        {"13 strikes with a skill",
         "8#2#1000004|13#0#1502#240#4760#2",
         true,
         {{"enemies", "1000004 m1 2>-1 k3 n0 a2 c s t13 [] [] {-1:240}"}}},
        {"13 kills without the army's hit points",
         "8#2#1000004|13#0#8#240",
         true,
         {{"enemies", "1000004 m1 2>-1 k3 n0 a1 c s t13 [] [] {-1:240!}"}}},
        {"13 heals the actor",
         "8#2#1000004|13#0#3#300#5000#3",
         true,
         {{"enemies", "1000004 m1 2>-1 k3 n0 a5 c s t13 [] [] {2:-300}"}}},
        {"13 strikes several times",
         "8#2#1000004|13#0#6#10,,20,30,#4000#0",
         true,
         {{"enemies", "1000004 m1 2>-1 k3 n0 a1 c s t13 [] [] {-1:10,20,30}"}}},
        {"13 shows texts",
         "8#2#1000004|13#0#1500#1,晕眩$2$x,y,z$0,封印#4000#0",
         true,
         {{"enemies", "1000004 m1 2>-1 k3 n0 a1 c s t13 [] [8:晕眩@1 8:封印@0] {}"}}},
        {"13 takes points",
         "8#2#1000004|13#0#1501#15#4000#0",
         true,
         {{"enemies", "1000004 m1 2>-1 k3 n0 a1 c s t13 [] [7:15@-1] {}"}}},
        {"13 heals enemies",
         "8#2#1000004|13#0#1805#0,100$1,x$2,50,1$1,20#4000#0",
         true,
         {{"enemies", "1000004 m1 2>-1 k3 n0 a1 c s t13 [] [] {0:-100 1:-20}"}}},
        {"13 of another code",
         "8#2#1000004|13#0#4242#15#4000#0",
         true,
         {{"enemies", "1000004 m1 2>-1 k3 n0 a1 c s t13 [] [] {}"}}},
        {"13 under four fields is refused",
         "8#2#1000004|13#0#1502",
         false,
         {{"enemies", "1000004 m1 2>-1 k3 n0 a1 u0 t0 [] [] {}"}}},
        {"an enemy attack at the boss's place",
         "7#1#0#1000004#0#0#1#0#0|8#1#1000004",
         true,
         {{"enemies", "1000004 m1 1>-1 k3 n0 a1 u0 t0 [] [] {}"}}},

        // Combined attacks (1507): the middle at once, the right 0.2 s later, the left 0.06 s after.
        {"a combined attack of three",
         "8#1#1000002|13#0#1507#100$2,50$3,80$3#4000#0",
         true,
         {{"enemies",
           "1000002 m1 1>-1 k3 n0 a3 c t11 [] [12:@9999] {} | "
           "1000002 m1 1>-1 k3 n0 a3 u0.2 t11 [] [] {-1:100} | "
           "1000004 m1 2>-1 k3 n0 a5 u0.06 t13 [] [] {-1:80} | "
           "1000001 m1 0>-1 k3 n0 a5 c t12 [] [] {-1:50}"},
          {"enemyPhase", "11:@-1"}}},
        {"a combined attack without the right",
         "8#1#1000002|13#0#1507#100$2,50$3,0$4#4000#0",
         true,
         {{"enemies",
           "1000002 m1 1>-1 k3 n0 a3 c t11 [] [12:@9999] {} | "
           "1000002 m1 1>-1 k3 n0 a3 u0.06 t11 [] [] {-1:100} | "
           "1000001 m1 0>-1 k3 n0 a5 c t12 [] [] {-1:50}"}}},
        {"a combined attack of two parts is refused",
         "8#1#1000002|13#0#1507#100$2,,50$3#4000#0",
         false,
         {{"enemies", "1000002 m1 1>-1 k3 n0 a1 u0 t0 [] [] {}"}, {"enemyPhase", ""}}},

        // Actors the tables or the animation map cannot place are staged plainly, never dropped.
        {"a troop of the map",
         "22#120002#1#3#0",
         true,
         {{"players", "120002 m1 9999>9999 k1 n3 a5 u0.5 t12 [] [] {}"}}},
        {"a troop the table lacks",
         "22#129999#1#3#0|1#129999,3#0,1,1,5#1",
         true,
         {{"players", "129999 m1 -1>1 k1 n3 a1 u0.5 t0 [] [] {1:5}"}}},
        {"a general the table lacks",
         "22#119999#1#3#0",
         true,
         {{"players", "119999 m1 9999>9999 k1 n3 a1 u0.5 t0 [] [] {}"}}},
        {"an enemy the table lacks",
         "8#0#1999999|3#10#0#4990",
         true,
         {{"enemies", "1999999 m1 0>-1 k3 n0 a1 u0.5 t0 [] [] {-1:10}"}}},
        {"a card below the generals",
         "22#500#1#3#7",
         true,
         {{"players", "500 m1 9999>9999 k1 n3 a0 u0 t0 [] [] {}"}}},
        {"a general with and without an animation",
         "22#110001#1#3#0|22#110002#1#4#6",
         true,
         {{"players",
           "110001 m1 9999>9999 k1 n3 a1 c s t13 [] [] {} | 110002 m1 9999>9999 k1 n4 a6 u0.5 s t12 [] [] "
           "{}"}}},

        // The chain fix-up of the player's attacks.
        {"the first unchained: nothing",
         "22#120007#1#3#0|22#110001#1#3#0",
         true,
         {{"players",
           "120007 m1 9999>9999 k1 n3 a3 u0.5 t11 [] [] {} | 110001 m1 9999>9999 k1 n3 a1 c s t13 [] [] "
           "{}"}}},
        {"all chained: the last lets go",
         "22#110001#1#3#0|22#110002#1#4#0",
         true,
         {{"players",
           "110001 m1 9999>9999 k1 n3 a1 c s t13 [] [] {} | 110002 m1 9999>9999 k1 n4 a2 u0.5 s t12 [] [] "
           "{}"}}},
        {"a break at the third",
         "22#110001#1#3#0|22#110002#1#4#0|22#120007#1#5#0|22#110003#1#6#0",
         true,
         {{"players",
           "110001 m1 9999>9999 k1 n3 a1 c s t13 [] [] {} | 110002 m1 9999>9999 k1 n4 a2 u0.5 s t12 [] [] "
           "{} | 120007 m1 9999>9999 k1 n5 a3 u0.5 t11 [] [] {} | 110003 m1 9999>9999 k1 n6 a3 c s t11 [] [] "
           "{}"}}},

        // The hand the server played reaches the card manager.
        {"the hand played",
         "6#4#120007,110012,5,0$$110012,110012,7$9,9$",
         true,
         {{"cards", "type 4, left out 110012,4;120010,2;120012,2"}}},
        {"no cards played",
         "6#0",
         true,
         {{"cards", "type 0, left out 120007,5;110012,7;110012,4;120010,2;120012,2"}}},
    };
    // Every case restarts the battle, since hit points, buffs and countdowns would otherwise carry
    // over to the next one. The hand is not dealt again. That is harmless because record 6 occurs
    // only in the last two cases, and the final one shows that a reply with no cards played puts
    // all five back among those left out.
    for (const Case& c : cases) {
        battle()->clear();
        startBattle(10102, 0, "1000001,1000002,1000004", 5000);
        // A refused reply is not undone. The model stops at the record it cannot use and keeps
        // what came before: "4#1#5#2|17|4#1#6#6" leaves unit 1 with countdown 5, not 6. This is
        // checked with EXPECT so that one failing case does not hide the rest.
        EXPECT_EQ(battle()->parseTurnReply(c.text), c.accepted) << c.name;
        // Read for refused replies as well, because several cases check what a refusal leaves
        // behind, for example an attack that was opened but never placed and so reads 9999>9999.
        const std::map<std::string, std::string> parts = readTurn(battle());
        for (const auto& [part, expected] : c.expected) {
            // The at call throws for a key readTurn does not fill, so a misspelt part name fails
            // the test instead of being compared with an empty text.
            EXPECT_EQ(parts.at(part), expected) << c.name << ": " << part;
        }
    }
}

// A troop or a troop-like enemy whose animation number the skill animation map lacks (none in the sample
// pack) is staged plainly, its attack and hits kept.
TEST_F(NewBattleDataTurnTest, AnAnimationNumberTheMapLacksIsStagedPlainly) {
    // These two small tables replace the sample ones and hold only the rows the reply needs. With
    // the usual tables the same troop and the same enemy are staged with animation 5, so the 1
    // expected below can only come from the numbers written here.
    m_temp.write("tables/t_troops.xml",
                 "<t><troop troop_id=\"120002\" type2=\"12\" type3=\"22\" animtype=\"12\"/></t>");
    m_temp.write("tables/t_enemy.xml",
                 "<t><enemy enemy_id=\"1000001\" enemy_maxhp=\"1200\" EnemyType=\"2\" "
                 "TypeTroop=\"12\" AnimID=\"3001\"/></t>");
    // The temporary folder comes first so that its two tables are found ahead of any of the same
    // name, while Data/ still supplies everything else the battle loads.
    GxFileUtils::sharedFileUtils()->setSearchPaths({m_temp.path() + "tables/", "Data/"});
    // SetUp has already started a battle with the sample tables. Both instances are dropped after
    // the search paths change and before the next startBattle, so that the rows are read again
    // from the new files.
    TroopTable::destroyInstance();
    EnemyTable::destroyInstance();
    battle()->clear();
    // Only 1000001 has a row in the table written above, so the other two places are left empty.
    startBattle(10102, 0, "1000001,0,0", 5000);
    ASSERT_TRUE(battle()->parseTurnReply("22#120002#1#3#0|8#0#1000001|3#100#0#4900"));
    const std::map<std::string, std::string> parts = readTurn(battle());
    // Animation 1 is the plain staging. The troop type 12 is still taken from the table, so only
    // the animation falls back and the attack itself is kept.
    EXPECT_EQ(parts.at("players"), "120002 m1 9999>9999 k1 n3 a1 u0.5 t12 [] [] {}");
    // The hit of 100 that follows the attack is kept as well, which shows that the lookup failing
    // does not cut the attack off from its later records.
    EXPECT_EQ(parts.at("enemies"), "1000001 m1 0>-1 k3 n0 a1 u0.5 t12 [] [] {-1:100}");
}

// The place and the wave make the boss, not the enemy's id. Record 7 here puts 1000004 on the left
// and 1000002 in the middle of wave 1, so 1000002 attacks as the boss.
TEST_F(NewBattleDataTurnTest, TheMiddleOfTheLastWaveAttacksAsTheBoss) {
    ASSERT_TRUE(battle()->parseTurnReply("7#1#1000004#1000002#0#1#1#1#0"));
    // The record only announces the wave, and the model enters it here. In the table above an
    // attack from the middle right after a record 7, with no advance between them, still reads as
    // the ordinary kind 3.
    battle()->advanceWave();
    ASSERT_TRUE(battle()->parseTurnReply("8#1#1000002|8#0#1000004"));
    // Attacks are popped in the order they were read, so the first is the middle one and the
    // second the left one.
    EXPECT_EQ(battle()->popEnemyAttack().actorKind, BattleUnitInfo::kBoss);
    EXPECT_EQ(battle()->popEnemyAttack().actorKind, BattleUnitInfo::kEnemy);
}

TEST_F(NewBattleDataTurnTest, EachReplyReplacesTheLastOnesListsAndNumbersItsAttacks) {
    // Fills the model with an enemy attack, a drawn card, a change of hit points and 90 strategy
    // points, so that the second reply, which brings none of them, has something to clear.
    ASSERT_TRUE(battle()->parseTurnReply("22#120007#1#3#0|8#0#1000001|2#a|14#1#1|5#90"));
    // Taken between the two replies, so the check below does not depend on how many attacks were
    // numbered before. The count runs on from one reply to the next instead of starting over.
    const int serial = battle()->getActionSerial();
    ASSERT_TRUE(battle()->parseTurnReply("22#120007#1#3#0"));
    EXPECT_TRUE(battle()->isEnemyAttackListEmpty());
    EXPECT_TRUE(battle()->isPlayerPhaseInfluenceListEmpty());
    EXPECT_TRUE(battle()->getDrawnCards().empty());
    EXPECT_EQ(battle()->getStrategyPointChange(), 0);
    EXPECT_EQ(battle()->popPlayerAttack().serial, serial + 1);
}

// The turn a reply brings is one value: the model keeps it and hands it to its listener once, whole; a turn
// the model refuses reaches no listener.
TEST_F(NewBattleDataTurnTest, ATurnIsOneValueTheModelKeepsAndHandsToItsListener) {
    // Only turnRead keeps anything, as a copy of the turn that can be looked at after the model
    // has moved on. The other callbacks do nothing because reading a turn is all this test is
    // about.
    struct Listener : BattleDataListener {
        void turnRead(const BattleTurn& turn) override { turns.push_back(turn); }
        void replyRead(int) override {}
        std::vector<std::pair<int, int>> chosenCards() override { return {}; }
        void turnGivenBack(bool) override {}
        void leaveGivenUp() override {}
        void runLater(float, std::function<void()>) override {}
        void battleLeft() override {}
        void battleWon(const std::string&) override {}
        void friendAttackRead() override {}
        std::vector<BattleTurn> turns;
    } listener;
    // The listener is shared by the whole class and not held by one battle, so the present one is
    // remembered and put back below.
    BattleDataListener* const screen = NewBattleData::getListener();
    NewBattleData::setListener(&listener);
    // The cards in record 6 have three fields here, without the fourth that the dealt cards carry.
    // The fourth is then read as 0, as the expected cards at the end of the test show.
    EXPECT_TRUE(
        battle()->parseTurnReply("22#120007#1#3#0|6#4#120007,110012,5$110012,110012,7|8#0#1000001|2#a|5#90"));
    // The player attack in this reply is sound, yet no turn may be handed over, because record 3
    // needs an enemy attack to belong to. It runs while the listener is still set, so a turn
    // passed on by mistake would be counted.
    EXPECT_FALSE(battle()->parseTurnReply("22#120007#1#3#0|3#40")) << "a hit without an enemy attack";
    // Put back before the first ASSERT, which leaves the test at once when it fails. The listener
    // is a local object, and returning with it still set would leave the class pointing at
    // something destroyed. The two replies above use EXPECT for the same reason.
    NewBattleData::setListener(screen);

    // Exactly one turn for two replies: the accepted one was handed over once and the refused one
    // not at all. The check also guards the index on the next line.
    ASSERT_EQ(listener.turns.size(), 1u);
    const BattleTurn& turn = listener.turns[0];
    ASSERT_EQ(turn.playerAttacks.size(), 1u);
    EXPECT_EQ(turn.playerAttacks[0].actorId, 120007);
    ASSERT_EQ(turn.enemyAttacks.size(), 1u);
    EXPECT_EQ(turn.enemyAttacks[0].actorId, 1000001);
    EXPECT_EQ(turn.drawnCards, std::vector<std::string>{"a"});
    EXPECT_EQ(turn.strategyPointChange, 90);
    // Record 6 was read into the turn itself: its first field becomes the hand's type and its
    // cards the played ones, in the order sent.
    EXPECT_TRUE(turn.handPlayed);
    EXPECT_EQ(turn.handType, 4);
    EXPECT_EQ(turn.playedCards, (std::vector<Poker>{{120007, 110012, 5, 0, 0}, {110012, 110012, 7, 0, 0}}));
}

TEST_F(NewBattleDataTurnTest, TheScriptedFirstBattlePlaysItsFiveTurns) {
    battle()->clear();
    startBattle(10000, 0, "1000001,1000002,1000003", 6624);
    // One entry per turn, each naming only the parts worth checking. The numbers can be followed
    // across turns: in the second, 232 and 132 make 364 against the 350 hit points enemy 1 had
    // left, so the last of them kills. In the fifth, 5460 and four times 3600 make 19860 against
    // 18000.
    const std::vector<std::map<std::string, std::string>> turns = {
        {{"players",
          "120010 m1 -2>0 k1 n2 a4 u0.5 t13 [] [] {0:85} | 120012 m1 -2>0 k1 n2 a2 u0.5 t14 [] [] {0:85!}"},
         {"drawn", "120008,110012,4 120009,110005,4"},
         {"units", "-1:0 6624 c0 m0 | 0:1000001 0 c2 m0 | 1:1000002 350 c3 m1 | 2:1000003 120 c1 m1"},
         {"cards", "type 1, left out 120007,5;110012,7;110012,4"},
         {"next", "0"}},
        {{"players",
          "110012 m1 -1>1 k1 n4 a2 u0.5 s t13 [] [] {1:232} | 120008 m1 -1>1 k1 n4 a1 u0.5 t13 [] [] "
          "{1:132!} | 120009 m1 -3>2 k1 n4 a5 u0.5 t12 [] [] {2:132!}"},
         {"units", "-1:0 6624 c0 m0 | 0:1000001 0 c2 m0 | 1:1000002 0 c3 m1 | 2:1000003 0 c1 m1"},
         {"next", "1"}},
        {{"players",
          "110012 m1 -2>0 k1 n4 a2 c s t13 [] [] {0:331} | 110015 m1 -2>0 k1 n7 a4 u0.5 s t11 [] [] "
          "{0:289} | 120009 m1 -2>0 k1 n6 a5 u0.5 t12 [] [] {0:168} | 120008 m1 -2>0 k1 n5 a1 u0.5 t13 [] "
          "[] {0:168!}"},
         {"units",
          "-1:0 6624 c0 m0 | 0:1000004 0 c5 m3 +20001/2 | 1:1000005 18000 c6 m2 +20001/2 | 2:1000006 1000 "
          "c4 m1"},
         {"cards", "type 4, left out 120007,5;110012,7;120010,2;120012,2"}},
        {{"drawn", "110012,110012,4 120008,110012,8 120002,110012,10 120002,110012,12 110015,110015,13"},
         {"units",
          "-1:0 6624 c0 m0 | 0:1000004 0 c5 m3 +20001/2 | 1:1000005 18000 c1 m2 +20001/2 | 2:1000006 0 "
          "c4 m1"}},
        {{"players",
          "110015 m1 -1>1 k1 n13 a4 u0.5 s t11 [] [] {1:5460} | 120002 m1 -1>1 k1 n11 a5 u0.5 t12 [] [] "
          "{1:3600} | 120002 m1 -1>1 k1 n1 a5 u0.5 t12 [] [] {1:3600} | 120002 m1 -1>1 k1 n10 a5 u0.5 "
          "t12 [] [] {1:3600} | 120002 m1 -1>1 k1 n12 a5 u0.5 t12 [] [] {1:3600!}"},
         {"next", "100"}},
    };
    for (size_t turn = 0; turn < turns.size(); ++turn) {
        const std::string name = "scripted turn " + std::to_string(turn + 1);
        // The reply files count from 1 and the entries above from 0. A reply that is refused ends
        // the test, since each later turn builds on the state this one leaves.
        ASSERT_TRUE(battle()->parseTurnReply(fixture("scripted-turn-" + std::to_string(turn + 1) + ".txt")))
            << name;
        // Taken before readTurn empties the lists, so it is the phase as the reply left it.
        const int phase = battle()->getNextPhase();
        const std::map<std::string, std::string> parts = readTurn(battle());
        for (const auto& [part, expected] : turns[turn]) {
            EXPECT_EQ(parts.at(part), expected) << name << ": " << part;
        }
        // Checked for every turn and so kept out of the entries above.
        EXPECT_EQ(parts.at("enemies"), "") << name << ": the enemies never strike";
        // Winning also ends in kPhaseWaveOver, so the phase alone cannot tell whether another wave
        // follows. The second turn announces wave 1 and advances. The fifth ends the battle with
        // next wave 100 and must not advance.
        if (phase == NewBattleData::kPhaseWaveOver && battle()->getNextWave() != NewBattleData::kBattleWon) {
            battle()->advanceWave();
        }
    }
    // Waves count from 0, so 1 is the second wave: the battle advanced once, after the second
    // turn, and stayed there when it was won.
    EXPECT_EQ(battle()->getWaveIndex(), 1);
    EXPECT_EQ(battle()->getNextPhase(), NewBattleData::kPhaseWaveOver);
    // No enemy struck, so the army keeps the 6624 hit points it started with.
    EXPECT_EQ(battle()->getUnit(NewBattleData::kArmyPosition).hp, 6624);
}

TEST_F(NewBattleDataTurnTest, AWeekBattlesTurnsBringEnemyAttacksBuffsScoresAndFlight) {
    battle()->clear();
    // The third place is empty, so only positions 0 and 1 hold enemies.
    startBattle(30101, 0, "1000001,1000002,0", 5000);
    ASSERT_TRUE(battle()->parseTurnReply(fixture("sample-turn-1.txt")));
    EXPECT_EQ(battle()->getStrategyPointChange(), 12);
    EXPECT_EQ(battle()->getNextPhase(), NewBattleData::kPhasePlayerTurn);
    // Not const, because the second turn's parts are read into the same variable further down.
    std::map<std::string, std::string> parts = readTurn(battle());
    // The second attack carries two influences ahead of its hit, a buff on enemy 1 and a change of
    // 40 on the army. The hits of 300 and 200 take enemy 1 from 800 to the 300 expected among the
    // units.
    EXPECT_EQ(parts.at("players"),
              "120007 m1 -1>1 k1 n3 a3 u0.5 t11 [] [] {1:300} | 120003 m1 -1>1 k1 n3 a6 u0.5 "
              "t13 [1:20001;2@1 3:40@-1] [] {1:200}");
    // The second enemy reads m3 with no target, the mode of an attack that does not strike, and
    // its text of kind 10 is tied to no unit and so stands at 9999.
    EXPECT_EQ(parts.at("enemies"),
              "1000001 m1 0>-1 k3 n0 a5 u0.5 t12 [] [1:20003;3@-1] {-1:150} | 1000002 m3 "
              "1>-1 k3 n0 a1 u0 t0 [] [10:黄巾军士气大振@9999] {}");
    EXPECT_EQ(parts.at("units"),
              "-1:0 4850 c0 m0 +20003/3 | 0:1000001 1200 c2 m1 | 1:1000002 300 c1 m1 +20001/2");
    EXPECT_EQ(parts.at("drawn"), "120002,110002,5 120004,110002,9");
    EXPECT_EQ(parts.at("extra"), "1:40");

    // Read without a restart, so the second turn continues from the hit points and buffs of the
    // first.
    ASSERT_TRUE(battle()->parseTurnReply(fixture("sample-turn-2.txt")));
    EXPECT_EQ(battle()->getNextPhase(), NewBattleData::kPhaseEnemyFled);
    parts = readTurn(battle());
    // Kind 2 takes buff 20003 off the army, which had gained it for 3 turns in the first turn, so
    // it is gone from the units below.
    EXPECT_EQ(parts.at("opening"), "4:200@-1 11:@-1 2:20003@-1");
    EXPECT_EQ(parts.at("playerPhase"), "3:50@0");
    EXPECT_EQ(parts.at("players"), "110001 m2 -1>1 k1 n11 a1 u0.5 s t13 [] [2:20001@1] {0:600 1:300!}");
    // Influence "2:99@0" names a buff that enemy 0 did not hold at the end of the first turn.
    EXPECT_EQ(parts.at("enemies"), "1000001 m1 0>-1 k3 n0 a5 u0.5 t12 [] [9:2@9999 2:99@0] {-1:180}");
    EXPECT_EQ(parts.at("effect"), "120001,110001,7,0 120002,110002,8,0");
    // The army's 4850 less the 200 of the opening and the 180 of the enemy's hit make 4470. Enemy
    // 0 falls from 1200 to 600, and the last 300 of enemy 1 are used up by the hit marked as
    // killing.
    EXPECT_EQ(parts.at("units"), "-1:0 4470 c0 m0 | 0:1000001 600 c2 m1 | 1:1000002 0 c1 m1");
    EXPECT_EQ(parts.at("extra"), "0:55 1:40");
}

// A battle of the local server's, stage 10107 (a wave of two, then Zhang Liang between two others), played
// to its end: every turn reply is read whole, and over the battle they bring each turn record the screen
// plays and each influence kind.
TEST_F(NewBattleDataTurnTest, TheLocalServersTurnsAreReadWholeAndBringEveryKindOfInfluence) {
    // The path ends in a slash like the search paths used above. One peer answers every request of
    // the test, so the battle it creates is the one the turns are played in.
    BattlePeer peer(std::string(GX_RES_DIR) + "/Data/");
    // The parameters are taken by value so that the user's id can be added to them. The peer is
    // captured by reference, so what one request changes is still there for the next.
    const auto ask = [&peer](const std::string& action, std::map<std::string, std::string> params) {
        FakeGameRequest request;
        request.action = action;
        // The same user sends every request, so the turns are asked for by the player who created
        // the battle.
        params["userid"] = "10001";
        request.params = params;
        return peer.answer(request).body;
    };
    // The eight characters are the success mark and the stage's number. Without a created battle
    // the turns below would mean nothing, so the test stops here if they differ.
    ASSERT_EQ(ask("user/creatbattle_pve1", {{"id", "10107"}}).substr(0, 8), "1#10107#");
    battle()->clear();
    // The model is started with the army hit points the server itself uses, so that both sides
    // begin the battle alike.
    startBattle(10107, 0, "1000001,1000002,0", BattlePeer::kArmyHp);
    std::set<int> kinds;
    // Only the kinds are kept, since this test asks whether each one turns up at all. The table of
    // cases above checks the values.
    const auto collect = [&kinds](const std::vector<BattleUnitAttackInfluence>& influences) {
        for (const BattleUnitAttackInfluence& influence : influences) {
            kinds.insert(influence.kind);
        }
    };
    std::set<int> types;
    // Raised only in the second wave: the test for wave 0 comes first and skips the increment when
    // it holds. The first turn of that wave therefore aims at enemy "0" and the later ones at "1".
    int secondWaveTurns = 0;
    // The bound keeps a battle that never finishes from looping for ever. The usual way out is the
    // server's "0#0" below.
    for (int turn = 0; turn < 80; ++turn) {
        // One card a turn, the last of the hand (so that the seven comes while the points are low), at the
        // first wave's first enemy, and two on the first wave's fourth turn, which a card granted can
        // replace; in the second the rider is wounded once and then Zhang Liang alone is struck, so that his
        // allies stand while his skills come round.
        const std::string enemy = battle()->getWaveIndex() == 0 || secondWaveTurns++ == 0 ? "0" : "1";
        // The hand is indexed from 0, so "6" is the seventh card and "5,6" the last two. Waves and
        // turns also count from 0, so turn 3 is the fourth.
        const std::string poke = battle()->getWaveIndex() == 0 && turn == 3 ? "5,6" : "6";
        const std::string reply = ask("user/battle_pve1", {{"poke", poke}, {"enemy", enemy}});
        // The answer once there is no turn left to play. It carries no records, so it must not
        // reach the parser.
        if (reply == "0#0") {
            break;
        }
        // The leading "1#" is the server's success mark and not part of the turn. It is cut off
        // because parseTurnReply expects the records alone.
        ASSERT_EQ(reply.substr(0, 2), "1#");
        const std::string message = reply.substr(2);
        ASSERT_TRUE(battle()->parseTurnReply(message)) << message;
        // The number at the start of a record is its type, so "22#120007#1#3#0" adds 22. A type
        // that comes again, in this turn or another, adds nothing to the set.
        for (const std::string& record : splitTrimmed(message, "|")) {
            types.insert(stringToInt(record));
        }
        using Data = NewBattleData;
        // The lists are emptied in every turn, because the next reply replaces them and their
        // influences would be lost.
        for (const BattleAttackRecord& attack :
             gx::test::drain(battle(), &Data::isPlayerAttackListEmpty, &Data::popPlayerAttack)) {
            collect(attack.influencesBefore);
            collect(attack.influencesAfter);
        }
        for (const BattleAttackRecord& attack :
             gx::test::drain(battle(), &Data::isEnemyAttackListEmpty, &Data::popEnemyAttack)) {
            collect(attack.influencesBefore);
            collect(attack.influencesAfter);
        }
        // Influences that belong to no attack are kept in three lists of their own. Kind 4, for
        // one, is found in these in the cases above and not within an attack.
        collect(gx::test::drain(battle(), &Data::isOpeningInfluenceListEmpty, &Data::popOpeningInfluence));
        collect(gx::test::drain(battle(), &Data::isPlayerPhaseInfluenceListEmpty,
                                &Data::popPlayerPhaseInfluence));
        collect(
            gx::test::drain(battle(), &Data::isEnemyPhaseInfluenceListEmpty, &Data::popEnemyPhaseInfluence));
        // A record 7 announces the next wave. The bar in front keeps a 17 from being taken for a
        // 7. The model has to advance before the next turn is chosen, because the target and the
        // cards depend on the wave index.
        if (message.find("|7#") != std::string::npos) {
            battle()->advanceWave();
        }
    }
    // The battle reached its second wave. Had it stayed in the first, the skills of the enemies
    // there could not have added their influences.
    EXPECT_EQ(battle()->getWaveIndex(), 1);
    // The sets must be equal, so an unexpected kind fails as much as an absent one. From the cases
    // above: 21 brings kind 1, 23 brings 2, 15 and 19 bring 3, 14 brings 4 and 11, effect codes 4
    // and 5 bring 5 and 6, skills 1501, 1500 and 1507 bring 7, 8 and 12, 24 brings 9 and 25 brings
    // 10.
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Here further types are allowed, and only these must have come at least once. The wave record
    // 7 is not in the list, but the wave index checked above already depends on it.
    for (int type : {1, 2, 3, 4, 5, 6, 8, 9, 13, 14, 15, 17, 19, 21, 22, 23, 24, 25, 26}) {
        EXPECT_EQ(types.count(type), 1u) << "record " << type;
    }
}

}  // namespace
}  // namespace gx::test
