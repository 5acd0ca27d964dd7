/*
 * Plays battles for the accounts of the local server. answer runs dispatch inside
 * DemoAccounts::update, with m_state pointing at the account meanwhile. create puts a Battle into
 * m_battles, the turn, strategy, choice and score actions work on it, and the leave action or the
 * end of a won battle erases it. Legions and progress are read from the login fields when a
 * request first needs them; writeBack stores them in the account and drops the copies, so between
 * requests the account's state is the one source.
 */
#include "Classes/localserver/BattlePeer.h"

#include <algorithm>
#include <map>
#include <utility>

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/AccountLevelTable.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/data/EventBattlefieldRecord.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/MeritRewardRules.h"
#include "Classes/data/StrategyItem.h"
#include "Classes/data/StrategyTable.h"
#include "Classes/localserver/EventRankPeer.h"

namespace {

// dispatch compares these names exactly, so the mix of "User/" and "user/" matters.
constexpr const char* kStateAction = "User/GetBattle";
constexpr const char* kCreateAction = "user/creatbattle_pve1";
constexpr const char* kChallengeAction = "User/CreateChallengeBattle_Pve";
constexpr const char* kTurnAction = "user/battle_pve1";
constexpr const char* kScoresAction = "user/getscores";
constexpr const char* kEndAction = "user/endbattle";
constexpr const char* kLeaveAction = "user/cancelbattle1";
constexpr const char* kChooseLegionAction = "User/ChangeBattleArray";
constexpr const char* kEditLegionAction = "User/EditBattleArray";
constexpr const char* kStrategyAction = "user/Sp";
constexpr const char* kChoiceAction = "user/end_wait";
constexpr const char* kMopUpAction = "User/MopUp";
// The current event, whose merit rewards a week battle's merit reaches: "id#value".
constexpr const char* kCurrentEventAction = "user/GetActivity";

// The login data's fields the legions come from.
constexpr size_t kLevelField = 2;
constexpr size_t kExpField = 3;
constexpr size_t kItemsField = 9;
constexpr size_t kSelectedLegionField = 10;
constexpr size_t kLegionsField = 11;
constexpr size_t kWonStagesField = 12;
// Raised by create for each battle of the score type.
constexpr size_t kWeekBattlesField = 35;
constexpr int kLegionPositions = 5;

// The stage type with a bonus pool, a merit result and a count of battles started; create,
// enterWave and endBattle treat it apart.
constexpr int kScoreBattleType = 2;
// The deck: the demo legion's lead general, then his two troops, their numbers going round.
constexpr int kDeckGeneral = 110001;
constexpr int kDeckCards[] = {110001, 120001, 120003};
// 5 and 13 share no factor, so 13 draws in a row bring each number from 1 to 13 once.
constexpr int kDeckStride = 5;
// The end's rewards.
constexpr int kMoneyPerPower = 100;
constexpr int kExpPerStamina = 10;
constexpr int kMoneyId = 10;
constexpr int kExpId = 20;

FakeGameReply refused() {
    return FakeGameReply::status('0', "0");
}

}  // namespace

// The folder is copied for both arguments, not moved into one, since either may be evaluated
// first.
BattlePeer::BattlePeer(std::string dataFolder, LoginSource login, uint32_t seed)
    : BattlePeer(dataFolder, PeerLogin::accountsOf(std::move(login), dataFolder), seed) {}

BattlePeer::BattlePeer(std::string dataFolder, std::shared_ptr<DemoAccounts> accounts, uint32_t seed)
    : m_dataFolder(std::move(dataFolder)), m_accounts(std::move(accounts)), m_seed(seed) {}

BattlePeer::~BattlePeer() = default;

void BattlePeer::install(FakeGameServer& server, const std::shared_ptr<BattlePeer>& peer) {
    for (const char* action :
         {kStateAction, kCreateAction, kChallengeAction, kTurnAction, kScoresAction, kEndAction, kLeaveAction,
          kChooseLegionAction, kEditLegionAction, kStrategyAction, kChoiceAction, kMopUpAction}) {
        server.route(action, [peer](const FakeGameRequest& request) { return peer->answer(request); });
    }
}

void BattlePeer::loadTables() {
    if (m_loaded) {
        return;
    }
    // The tables are built from paths to give the peer its own copies, so that requests need not
    // touch the shared instances from another thread. Battles keep pointers into them, so they
    // must not be reloaded while a battle runs.
    m_stages = std::make_unique<BattleStageTable>(m_dataFolder + "t_battleinfo.xml");
    m_enemies = std::make_unique<EnemyTable>(m_dataFolder + "t_enemy.xml");
    m_generals = std::make_unique<GeneralTable>(m_dataFolder + "t_general.xml");
    m_levels = std::make_unique<AccountLevelTable>(m_dataFolder + "t_accountLevel.xml");
    m_items = std::make_unique<ItemTable>(m_dataFolder + "t_iteminfo.xml");
    m_strategies = std::make_unique<StrategyTable>(m_dataFolder + "t_strategy.xml");
    TableRow::forEachInFile(m_dataFolder + "t_eventbattlefield.xml", [this](const TableRow& row) {
        const std::unique_ptr<EventBattlefieldRecord> event = EventBattlefieldRecord::create(row);
        // The reward text of each event is parsed once here, for creditMeritRewards to look up by
        // event id.
        m_meritRewards[event->getId()] = parseMeritRewards(event->getCreditLoot());
    });
    m_loaded = true;
}

FakeGameReply BattlePeer::answer(const FakeGameRequest& request) {
    std::lock_guard<std::mutex> lock(m_mutex);
    loadTables();
    const std::string account = requestParam(request.params, "userid");
    return m_accounts->update(account, [&](DemoAccounts::Account& state) {
        // Valid just during this callback: the reference belongs to update, so the pointer is
        // cleared before returning. Code that runs under dispatch may use it, but must not keep
        // it.
        m_state = &state;
        const FakeGameReply reply = dispatch(account, request);
        // Follows dispatch, whose changes to legions and progress sit in the peer's copies until
        // now, and precedes the return to update.
        writeBack(account, state);
        m_state = nullptr;
        return reply;
    });
}

const std::vector<std::string>& BattlePeer::loginFields() const {
    // Static, because the function returns a reference and needs an empty list that outlives the
    // call when no account is being served.
    static const std::vector<std::string> none;
    return m_state ? m_state->login : none;
}

void BattlePeer::writeBack(const std::string& account, DemoAccounts::Account& state) {
    // An entry exists only if this request called for the legions, so other requests leave the
    // legion fields as they are.
    const auto legions = m_legions.find(account);
    if (legions != m_legions.end()) {
        state.setNumber(kSelectedLegionField, legions->second.selected);
        state.setField(kLegionsField, joined(std::vector<std::string>(legions->second.strings.begin(),
                                                                      legions->second.strings.end()),
                                             "#"));
        // Dropped so that the next request reads the account again and sees what other peers
        // changed there.
        m_legions.erase(legions);
    }
    const auto progress = m_progress.find(account);
    if (progress != m_progress.end()) {
        state.setField(kWonStagesField, joinInts(progress->second.won, ","));
        // Overwrites the field with the progress total, so within a request that reads progress,
        // merit has to be changed there; a direct write to the field would be lost.
        state.setNumber(DemoAccounts::kMeritField, progress->second.merit);
        m_progress.erase(progress);
    }
}

FakeGameReply BattlePeer::dispatch(const std::string& account, const FakeGameRequest& request) {
    const std::string& action = request.action;
    if (action == kStateAction) {
        return runningBattle(account);
    }
    if (action == kCreateAction) {
        return create(account, request.params);
    }
    if (action == kChallengeAction) {
        return createChallenge(account, request.params);
    }
    if (action == kLeaveAction) {
        // Erasing an absent battle does nothing, so leaving succeeds with or without one. The
        // stamina taken at the start is not given back.
        m_battles.erase(account);
        return FakeGameReply::success("0");
    }
    if (action == kChooseLegionAction) {
        return chooseLegion(account, request.params);
    }
    if (action == kEditLegionAction) {
        return editLegion(account, request.params);
    }
    if (action == kMopUpAction) {
        return mopUp(account, request.params);
    }
    // The actions above need no running battle; those below do, and are refused when the account
    // has none.
    const auto found = m_battles.find(account);
    if (found == m_battles.end()) {
        return refused();
    }
    Battle& battle = found->second;
    if (action == kTurnAction) {
        return playTurn(battle, request.params);
    }
    if (action == kStrategyAction) {
        return useStrategy(battle, request.params);
    }
    if (action == kChoiceAction) {
        return takeOffers(battle, request.params);
    }
    if (action == kScoresAction) {
        return FakeGameReply::success(intToString(saturatingSum(battle.score, battle.bonus)) + "#" +
                                      intToString(battle.cardsPlayed));
    }
    // A battle not yet won falls through to the refusal and stays in place, so it can be played
    // on.
    if (action == kEndAction && battle.won) {
        // The reply is built before the erase because battle refers to the entry being erased.
        const FakeGameReply reply = endBattle(account, battle);
        m_battles.erase(found);
        return reply;
    }
    return refused();
}

std::string BattlePeer::getLegion(const std::string& account, int index) {
    std::lock_guard<std::mutex> lock(m_mutex);
    loadTables();
    return m_accounts->update(account, [&](DemoAccounts::Account& state) {
        m_state = &state;
        // An index outside the legions gives an empty text.
        const std::string legion = index >= 0 && index < kLegions ? legionsOf(account).strings[index] : "";
        // This path reads without writeBack, so it has to drop the copy itself; a leftover would
        // be taken by the next request in place of the account's current fields.
        m_legions.erase(account);
        m_state = nullptr;
        return legion;
    });
}

int BattlePeer::getSelectedLegion(const std::string& account) {
    std::lock_guard<std::mutex> lock(m_mutex);
    loadTables();
    return m_accounts->update(account, [&](DemoAccounts::Account& state) {
        m_state = &state;
        const int selected = legionsOf(account).selected;
        m_legions.erase(account);
        m_state = nullptr;
        return selected;
    });
}

// Returns the request's working copy, building it from the login fields on the first call. Changes
// made through the reference reach the account in writeBack.
BattlePeer::Legions& BattlePeer::legionsOf(const std::string& account) {
    const auto found = m_legions.find(account);
    if (found != m_legions.end()) {
        return found->second;
    }
    Legions& legions = m_legions[account];
    const std::vector<std::string>& field = loginFields();
    // The legions' field has the highest index of the three read below, so this one check covers
    // them all. Short login data leaves the legions at their defaults.
    if (field.size() <= kLegionsField) {
        return legions;
    }
    forEachField(field[kItemsField], "#", [&](std::string_view entry) {
        const std::vector<int> numbers = splitToInts(entry, ",");
        // An item entry counts as an owned general when its count is above 0 and the general table
        // has its id: "110001,0" adds nothing.
        if (numbers.size() > 1 && numbers[1] > 0 && m_generals->find(numbers[0])) {
            legions.generals.push_back(numbers[0]);
        }
    });
    const std::vector<std::string> strings = splitString(field[kLegionsField], "#");
    // Surplus strings are ignored and missing ones keep their default.
    for (size_t i = 0; i < strings.size() && i < legions.strings.size(); ++i) {
        legions.strings[i] = strings[i];
    }
    // Keeps the index usable on the strings whatever number the field holds.
    legions.selected = std::clamp(stringToInt(field[kSelectedLegionField]), 0, kLegions - 1);
    return legions;
}

FakeGameReply BattlePeer::chooseLegion(const std::string& account, const Params& params) {
    int index = -1;
    // The parse result is tested as well as the range, so an id without a number is refused.
    if (!parseLeadingInt(requestParam(params, "id"), index) || index < 0 || index >= kLegions) {
        return refused();
    }
    legionsOf(account).selected = index;
    return FakeGameReply::success(intToString(index));
}

FakeGameReply BattlePeer::editLegion(const std::string& account, const Params& params) {
    int index = -1;
    // The request lists the generals by position, as "a$b$c$d$e"; any count other than five is
    // refused.
    const std::vector<int> generals = splitToInts(requestParam(params, "info"), "$");
    if (!parseLeadingInt(requestParam(params, "id"), index) || index < 0 || index >= kLegions ||
        generals.size() != kLegionPositions) {
        return refused();
    }
    Legions& legions = legionsOf(account);
    // A general keeps the troops he had in a legion before.
    std::map<int, std::string> troops;
    for (const std::string& legion : legions.strings) {
        forEachField(legion, "$", [&troops](std::string_view position) {
            const int general = stringToInt(position);
            if (general != 0 && position.find(',') != std::string_view::npos) {
                // For "110001,7,8,9" the key is 110001 and the value ",7,8,9", its comma included,
                // ready to append to an id. try_emplace keeps the first find, so the
                // lowest-numbered legion with the general decides.
                troops.try_emplace(general, position.substr(position.find(',')));
            }
        });
    }
    std::vector<std::string> positions;
    for (size_t i = 0; i < generals.size(); ++i) {
        const bool owned = std::find(legions.generals.begin(), legions.generals.end(), generals[i]) !=
                           legions.generals.end();
        // The search covers just the positions before i; finding the id there means the general
        // would stand twice in the legion.
        if (!owned ||
            std::find(generals.begin(), generals.begin() + i, generals[i]) != generals.begin() + i) {
            return refused();
        }
        const auto kept = troops.find(generals[i]);
        // A general found in no legion with troops gets three zeros.
        positions.push_back(intToString(generals[i]) + (kept != troops.end() ? kept->second : ",0,0,0"));
    }
    // Written after all five positions have passed, so a refused edit leaves the legion unchanged.
    legions.strings[index] = joined(positions, "$");
    return FakeGameReply::success(intToString(index));
}

FakeGameReply BattlePeer::create(const std::string& account, const Params& params) {
    const BattleStageRecord* stage = m_stages->find(stringToInt(requestParam(params, "id")));
    if (!stage) {
        return refused();
    }
    // The stage's stamina goes as the battle starts, as the client takes it when the battle is created; the
    // client refuses a battle it cannot pay for before asking, so stamina short of it is only emptied. A week
    // battle also takes one of the day's attempts, as the client counts it then.
    if (m_state) {
        // Both numbers are floored at 0. With a need of 20, stamina 50 becomes 30 and stamina 12
        // becomes 0, never less.
        const int power = std::max(static_cast<int>(m_state->number(DemoAccounts::kPowerField)), 0);
        m_state->setNumber(DemoAccounts::kPowerField,
                           power - std::min(power, std::max(stage->getNeedEnergy(), 0)));
        if (stage->getBattleType() == kScoreBattleType) {
            m_state->setNumber(kWeekBattlesField,
                               saturatingSum(static_cast<int>(m_state->number(kWeekBattlesField)), 1));
            m_accounts->countDailyTasks(*m_state, DemoAccounts::kDailyEventBattles, 1);
        }
    }
    Battle battle;
    battle.stage = stage;
    // The seed depends on the peer's seed and the stage id alone, so starting the same stage again
    // repeats the same dice.
    battle.dice.seed(m_seed + static_cast<uint32_t>(stage->getId()));
    // Sets the enemies and the pool, which the reply below reads.
    enterWave(battle, 0);
    for (int i = 0; i < kHandSize; ++i) {
        battle.hand.push_back(deal(battle));
    }
    std::vector<std::string> fields = {intToString(stage->getId()), handText(battle.hand),
                                       intToString(kArmyHp)};
    // The ids go out as one run and the countdowns as a second, not in pairs, so the two loops
    // must stay apart.
    for (const Enemy& enemy : battle.enemies) {
        fields.push_back(intToString(enemy.id));
    }
    for (const Enemy& enemy : battle.enemies) {
        fields.push_back(intToString(enemy.countdown));
    }
    fields.insert(fields.end(), {kAssistPlayers, intToString(battle.pool)});
    // Replaces any battle the account still had. It comes after the fields are built, since the
    // move empties the local battle.
    m_battles[account] = std::move(battle);
    return FakeGameReply::success(joined(fields, "#"));
}

FakeGameReply BattlePeer::runningBattle(const std::string& account) const {
    const auto found = m_battles.find(account);
    if (found == m_battles.end()) {
        return refused();
    }
    const Battle& battle = found->second;
    std::vector<std::string> fields = {intToString(battle.stage->getId()), intToString(battle.wave)};
    for (const Enemy& enemy : battle.enemies) {
        // A place with id 0 has no record to look up, yet it still sends its five fields, which
        // keeps the later fields at fixed positions.
        const EnemyRecord* record = enemy.id != 0 ? m_enemies->find(enemy.id) : nullptr;
        fields.insert(fields.end(),
                      {intToString(enemy.hp), intToString(enemy.countdown), "",
                       intToString(record ? record->getFirstActionRule() : 0), intToString(enemy.id)});
    }
    // The hand, whether the friend's attack was used, the army without buffs, the kill score, the bonus
    // pool and score, the points, the assist players.
    fields.insert(fields.end(),
                  {handText(battle.hand), battle.friendUsed ? "1" : "0", intToString(battle.armyHp),
                   intToString(kArmyHp), "", intToString(battle.score), intToString(battle.pool),
                   intToString(battle.bonus), intToString(battle.points), kAssistPlayers});
    return FakeGameReply::success(joined(fields, "#"));
}

// The name goes unused because loginFields already belongs to the account being served. Login data
// too short to hold the merit gives no won stages and merit 0.
BattlePeer::Progress BattlePeer::readProgress(const std::string&) const {
    Progress progress;
    const std::vector<std::string>& field = loginFields();
    if (field.size() > DemoAccounts::kMeritField) {
        progress.won = splitToInts(field[kWonStagesField], ",");
        progress.merit = std::max(stringToInt(field[DemoAccounts::kMeritField]), 0);
    }
    return progress;
}

FakeGameReply BattlePeer::endBattle(const std::string& account, const Battle& battle) {
    // The reference is to the peer's copy, so the won stage and the merit added below reach the
    // account through writeBack.
    Progress& progress = PeerLogin::stateOf(m_progress, account,
                                            [this](const std::string& name) { return readProgress(name); });
    const BattleStageRecord& stage = *battle.stage;
    // Has to be decided before the stage is added to the won list below.
    const bool firstWin =
        std::find(progress.won.begin(), progress.won.end(), stage.getId()) == progress.won.end();
    // The experience of a repeated win: a stage that needs 6 stamina gives 60, and one that needs
    // none counts as 1 and gives 10.
    int exp = kExpPerStamina * std::max(stage.getNeedEnergy(), 1);
    if (firstWin) {
        progress.won.push_back(stage.getId());
        // What the next level needs; at the top of the table, nothing.
        const int level = std::max(m_state ? static_cast<int>(m_state->number(kLevelField)) : 0, 1);
        const AccountLevelRecord* next = m_levels->find(saturatingSum(level, 1));
        const int64_t reached = std::max<int64_t>(m_state ? m_state->number(kExpField) : 0, 0);
        // A first win gives just what is missing: with 500 needed and 300 reached, 200; already
        // past the mark, 0. It is worked out before addExp below changes the account.
        exp = next ? static_cast<int>(std::max<int64_t>(next->getExp() - reached, 0)) : 0;
    }
    // Rewards are "id#count#0" records after a leading "0", joined by "|": battle power 7 gives
    // "10#700#0" for the money. Finish loot follows in the same form.
    std::vector<std::string> records = {
        "0",
        intToString(kMoneyId) + "#" + intToString(kMoneyPerPower * std::max(stage.getBattlePower(), 1)) +
            "#0",
        intToString(kExpId) + "#" + intToString(exp) + "#0"};
    for (const ItemCount& loot : stage.getFinishLoot()) {
        records.push_back(intToString(loot.itemId) + "#" + intToString(loot.count) + "#0");
    }
    // Credits the same amounts the records above announce. The money is computed in both places,
    // so a change to one needs the other, or the client would show a different sum from the
    // account's.
    if (m_state) {
        m_accounts->countDailyTasks(*m_state, DemoAccounts::kDailyStagesCleared, 1);
        m_accounts->countEventTasks(*m_state, DemoAccounts::kEventStagesCleared, 1);
        m_accounts->credit(*m_state, kMoneyId, kMoneyPerPower * std::max(stage.getBattlePower(), 1));
        m_accounts->addExp(*m_state, exp);
        for (const ItemCount& loot : stage.getFinishLoot()) {
            m_accounts->credit(*m_state, loot.itemId, loot.count);
        }
    }
    if (stage.getBattleType() == kScoreBattleType) {
        const int score = saturatingSum(battle.score, battle.bonus);
        // Base credit 50, kill score 120, bonus 30 and 18 cards played give a score of 150 and a
        // merit of 218. The nested sums saturate instead of overflowing.
        const int merit = saturatingSum(saturatingSum(stage.getBaseCredit(), score), battle.cardsPlayed);
        // Kept from before the addition, because the rewards depend on both the old and the new
        // total.
        const int before = progress.merit;
        progress.merit = saturatingSum(progress.merit, merit);
        creditMeritRewards(before, progress.merit);
        std::vector<std::string> kills;
        for (const auto& [enemy, count] : battle.kills) {
            kills.push_back(intToString(enemy) + "," + intToString(count));
        }
        // The rank follows from the account's total merit, while the record below reports the
        // merit of this battle.
        const int rank = EventRankPeer::rankOf(
            progress.merit, m_state ? m_accounts->demoText(*m_state, EventRankPeer::kRankingAction) : "");
        records.push_back("6#0#" + intToString(merit) + "#" + intToString(score) + "#" +
                          intToString(battle.cardsPlayed) + "#" + joined(kills, ";") + "#" +
                          intToString(rank));
    }
    return FakeGameReply::success(joined(records, "|"));
}

void BattlePeer::creditMeritRewards(int oldTotal, int newTotal) {
    if (!m_state) {
        return;
    }
    const std::vector<int> current = splitToInts(m_accounts->demoText(*m_state, kCurrentEventAction), "#");
    // The first number of the current event's text is its id. An empty text or an event without
    // parsed rewards credits nothing.
    const auto rewards = current.empty() ? m_meritRewards.end() : m_meritRewards.find(current[0]);
    if (rewards == m_meritRewards.end()) {
        return;
    }
    // Both totals go in, so that what this battle newly reached can be told from what earlier
    // battles had.
    for (const MeritReward& reward : reachMeritRewards(rewards->second, oldTotal, newTotal).reached) {
        m_accounts->credit(*m_state, reward.itemId, reward.count);
    }
}

// Resets what belongs to one wave: enemies, turns and bonus pool. The hand, army, points and
// scores carry over.
void BattlePeer::enterWave(Battle& battle, int wave) const {
    battle.wave = wave;
    battle.enemies = {};
    battle.waveTurns = 0;
    battle.pool = battle.stage->getBattleType() == kScoreBattleType ? kBonusPool : 0;
    const std::vector<std::string> waves = battle.stage->getEnemyWaves();
    const std::vector<int> ids =
        wave < static_cast<int>(waves.size()) ? splitToInts(waves[wave], ",") : std::vector<int>();
    for (size_t place = 0; place < ids.size() && place < battle.enemies.size(); ++place) {
        const EnemyRecord* record = m_enemies->find(ids[place]);
        if (!record) {
            // An unknown id leaves its place empty instead of moving the next enemy up, so the
            // places match the stage's list. Ids beyond the available places are dropped.
            continue;
        }
        battle.enemies[place] = {ids[place], record->getMaxHp(), enemyCountdown(ids[place]), {}, false};
    }
}

BattlePeer::Card BattlePeer::deal(Battle& battle) const {
    const int drawn = battle.dealt++;
    constexpr int kinds = static_cast<int>(sizeof kDeckCards / sizeof kDeckCards[0]);
    // Draws 0 to 3 give cards 110001, 120001, 120003, 110001 with the numbers 1, 6, 11, 3. The
    // order comes from the battle's count of dealt cards, not from its dice, so hands and offers
    // share one sequence.
    return {kDeckCards[drawn % kinds], kDeckGeneral, drawn * kDeckStride % 13 + 1};
}

std::string BattlePeer::cardText(const Card& card, bool withKind) {
    return intToString(card.id) + "," + intToString(card.general) + "," + intToString(card.number) +
           (withKind ? "," + intToString(card.kind) : "");
}

// Turns a client's list into indices that callers can use without checking again: in range,
// without repeats, in the order given. With a count of 5, "2,0,2,9" becomes {2, 0}.
std::vector<int> BattlePeer::distinctPlaces(const std::string& list, size_t count) {
    std::vector<int> places;
    for (const std::string& index : splitTrimmed(list, ",")) {
        const int place = stringToInt(index);
        if (place >= 0 && place < static_cast<int>(count) &&
            std::find(places.begin(), places.end(), place) == places.end()) {
            places.push_back(place);
        }
    }
    return places;
}

std::string BattlePeer::joined(const std::vector<std::string>& items, const char* separator) {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : separator) + item;
    }
    return text;
}

int BattlePeer::targetOf(const Battle& battle, int chosen) const {
    const auto standing = [&battle](int place) {
        // The range is tested before the array is read, so the client's number can be passed in as
        // it came.
        return place >= 0 && place <= 2 && battle.enemies[place].hp > 0;
    };
    const auto taunting = [this, &battle, &standing](int place) {
        const EnemyRecord* record = standing(place) ? m_enemies->find(battle.enemies[place].id) : nullptr;
        return record && record->isTaunt();
    };
    // The screen keeps the arrow on a taunting enemy whichever one the player taps, so the strikes go
    // where the arrow stands.
    if (taunting(chosen)) {
        // The order of the tests is the rule: the chosen taunting enemy, the first taunting one,
        // the chosen one if standing, the first standing one. With taunters at 1 and 2, choosing 0
        // strikes 1 and choosing 2 strikes 2.
        return chosen;
    }
    for (int place = 0; place <= 2; ++place) {
        if (taunting(place)) {
            return place;
        }
    }
    if (standing(chosen)) {
        return chosen;
    }
    for (int place = 0; place <= 2; ++place) {
        if (standing(place)) {
            return place;
        }
    }
    // No enemy stands; the caller has to test for this before using the result as an index.
    return -1;
}

std::string BattlePeer::handText(const std::vector<Card>& cards) {
    std::vector<std::string> texts;
    for (const Card& card : cards) {
        texts.push_back(cardText(card, true));
    }
    return joined(texts, "$");
}

int BattlePeer::enemyCountdown(int enemyId) const {
    const EnemyRecord* record = m_enemies->find(enemyId);
    // A cooldown of 2 gives a countdown of 3. An unknown enemy or a negative cooldown gives 1, so
    // the countdown starts above 0.
    return (record ? std::max(record->getCooldown(), 0) : 0) + 1;
}

FakeGameReply BattlePeer::useStrategy(Battle& battle, const Params& params) {
    const int itemId = stringToInt(requestParam(params, "itemid"));
    const CItem* item = m_items->find(itemId);
    const StrategyItem* card = item ? item->asStrategyItem() : nullptr;
    const CStrategy* strategy = m_strategies->find(itemId);
    // The item must be a strategy card and also have a row in the strategy table; having just one
    // of the two is refused.
    if (!card || !strategy || battle.won) {
        return refused();
    }
    const int cost = std::max(card->getSecondNumber(), 0);
    // Branches off before the points are checked, because friendAssist reports an assist already
    // used ahead of a lack of points.
    if (params.count("friend") != 0) {
        return friendAssist(battle, params, cost);
    }
    if (cost > battle.points) {
        return refused();
    }
    const int kind = card->getStrategyKind();
    const std::vector<int> places = distinctPlaces(requestParam(params, "list"), battle.hand.size());
    // Stays "0" when the kind changes no cards here or the request names no valid place; the card
    // still costs its points.
    std::string payload = "0";
    const int panel = strategy->getPanelType();
    if (panel == CStrategy::kPanelMultiple || panel == CStrategy::kPanelRadio) {
        // A panel type goes ahead of the kind. The hand stays as it is until takeOffers picks from
        // these cards, and offers left from an earlier card are dropped.
        battle.offers.clear();
        for (int i = 0; i < kOfferCount; ++i) {
            battle.offers.push_back(deal(battle));
        }
        payload = handText(battle.offers);
    } else if ((kind == 10 || (kind >= 30 && kind <= 33)) && !places.empty()) {
        std::vector<std::string> indices;
        std::vector<Card> dealt;
        for (const int place : places) {
            // Each named card is replaced in its place, so the indices stay valid through the
            // loop. The payload pairs them in order, as "0,2^" and then the two new cards.
            battle.hand[place] = deal(battle);
            indices.push_back(intToString(place));
            dealt.push_back(battle.hand[place]);
        }
        payload = joined(indices, ",") + "^" + handText(dealt);
    } else if ((kind == 17 || kind == 35) && !places.empty()) {
        // Held to the card numbers 1 to 13: "num" 15 on places 0 and 3 gives "0,13$3,13".
        const int number = std::clamp(stringToInt(requestParam(params, "num")), 1, 13);
        std::vector<std::string> changes;
        for (const int place : places) {
            battle.hand[place].number = number;
            changes.push_back(intToString(place) + "," + intToString(number));
        }
        payload = joined(changes, "$");
    } else if (kind == 36 && !places.empty()) {
        // For this kind the reply just repeats the accepted places; the hand is not touched.
        std::vector<std::string> indices;
        for (const int place : places) {
            indices.push_back(intToString(place));
        }
        payload = joined(indices, ",");
    }
    // Taken once no refusal can follow, so a refused card costs nothing.
    battle.points -= cost;
    return FakeGameReply::success(intToString(cost) + "#" + intToString(itemId) + "#" + intToString(kind) +
                                  "#" + payload);
}

FakeGameReply BattlePeer::friendAssist(Battle& battle, const Params& params, int cost) {
    if (battle.friendUsed) {
        return FakeGameReply::status('0', "1");
    }
    if (cost > battle.points) {
        return refused();
    }
    const int target = targetOf(battle, stringToInt(requestParam(params, "enemy")));
    if (target < 0) {
        return refused();
    }
    // Set after the checks, so an assist refused for points or for want of a target can be tried
    // again.
    battle.friendUsed = true;
    battle.points -= cost;
    Enemy& enemy = battle.enemies[target];
    // The strike leaves at least 1 HP, so no kill or next wave has to be handled here: an enemy
    // with 30 HP loses at most 29. targetOf returns standing enemies only, so the damage cannot be
    // negative.
    const int damage = std::min(kAssistDamage, enemy.hp - 1);
    enemy.hp -= damage;
    const Card striker{kDeckGeneral, kDeckGeneral, 13};
    // Three records: the cost, the striking card, and the hit with the target's place, the damage
    // and the HP left. The HP is read after the subtraction above.
    const std::vector<std::string> records = {
        intToString(cost), "22#" + intToString(striker.id) + "#1#" + intToString(striker.number) + "#0",
        "1#" + intToString(striker.id) + "," + intToString(striker.number) + "#0,1," + intToString(target) +
            "," + intToString(damage) + "#" + intToString(enemy.hp)};
    return FakeGameReply::success(joined(records, "|"));
}

FakeGameReply BattlePeer::takeOffers(Battle& battle, const Params& params) {
    // Without open offers the count is 0, so no index passes and the request is refused below.
    const std::vector<int> chosen = distinctPlaces(requestParam(params, "change_list"), battle.offers.size());
    std::vector<int> places = distinctPlaces(requestParam(params, "index_list"), battle.hand.size());
    if (chosen.empty() || battle.won) {
        return refused();
    }
    // Without listed cards the offers replace the first ones of the hand.
    for (int place = 0; places.size() < chosen.size() && place < static_cast<int>(battle.hand.size());
         ++place) {
        // Also fills up a list that is too short: two offers with just place 3 named go to places
        // 3 and 0. Places already named are skipped, so no offer overwrites another.
        if (std::find(places.begin(), places.end(), place) == places.end()) {
            places.push_back(place);
        }
    }
    std::vector<std::string> changes;
    // Offers and places pair up by position in their lists; whichever list is longer, its surplus
    // is ignored.
    for (size_t i = 0; i < chosen.size() && i < places.size(); ++i) {
        battle.hand[places[i]] = battle.offers[chosen[i]];
        changes.push_back(intToString(places[i]) + "#" + cardText(battle.hand[places[i]], true));
    }
    // Offers can be taken once: a repeated request finds none and is refused.
    battle.offers.clear();
    return FakeGameReply::success(joined(changes, "$"));
}
