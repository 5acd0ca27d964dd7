#include <algorithm>
#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/data/AccountLevelTable.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/ItemCount.h"
#include "Classes/localserver/BattlePeer.h"

// The sweeps of the battle peer ("User/MopUp" with "id" and "count"). A sweep settles "count" (1 or 10)
// battles of a stage the account has won, for count times its "NeedEn" of stamina; each battle pays what a
// repeated win's end pays in copper (100 per battle_power), a tenth of what the account's next level needs
// at the sweep's start in experience (so that ten sweeps raise a level), and the stage's "Loot1" items.
// Experience raises a level each time it reaches the next level's need. The answer is "1#0", then a
// "$"-piece per battle ("number|5#10#copper#0|5#20#experience#0|5#item#count#0…"), then
// "$level#experience#stamina#copper". Refused ("0#0") for an unknown or unwon stage or another count, and
// "0#体力不足" when the stamina does not cover the sweeps. Level and experience are the account's progress
// that won battles also change, each level gained adding its stamina as the client's does
// (DemoAccounts::addExp); stamina, copper and the loot are the account's. Each battle swept counts as a stage
// cleared for the daily and event tasks.

namespace {

constexpr size_t kLevelField = 2;
constexpr size_t kExpField = 3;
constexpr int kRewardPart = 5;
constexpr int kMoneyCode = 10;
constexpr int kExpCode = 20;
constexpr int kMoneyPerPower = 100;
constexpr int kSweepsPerLevel = 10;

std::string rewardPart(int code, int64_t amount) {
    return "|" + intToString(kRewardPart) + "#" + intToString(code) + "#" + int64ToString(amount) + "#0";
}

}  // namespace

FakeGameReply BattlePeer::mopUp(const std::string& account, const Params& params) {
    const BattleStageRecord* stage = m_stages->find(stringToInt(requestParam(params, "id")));
    const int count = stringToInt(requestParam(params, "count"));
    Progress& progress = PeerLogin::stateOf(m_progress, account,
                                            [this](const std::string& name) { return readProgress(name); });
    if (!m_state || !stage || (count != 1 && count != 10) ||
        std::find(progress.won.begin(), progress.won.end(), stage->getId()) == progress.won.end()) {
        return FakeGameReply::status('0', "0");
    }
    DemoAccounts::Account& state = *m_state;
    const int power = std::max(static_cast<int>(state.number(DemoAccounts::kPowerField)), 0);
    const int cost = count * std::max(stage->getNeedEnergy(), 0);
    if (power < cost) {
        return FakeGameReply::status('0', "体力不足");
    }
    state.setNumber(DemoAccounts::kPowerField, power - cost);
    const AccountLevelRecord* next =
        m_levels->find(saturatingSum(static_cast<int>(state.number(kLevelField)), 1));
    const int64_t exp = next ? (next->getExp() + kSweepsPerLevel - 1) / kSweepsPerLevel : 0;
    const int copper = kMoneyPerPower * std::max(stage->getBattlePower(), 1);
    std::string reply = "0";
    for (int battle = 1; battle <= count; ++battle) {
        reply += "$" + intToString(battle) + rewardPart(kMoneyCode, copper) + rewardPart(kExpCode, exp);
        for (const ItemCount& loot : stage->getLoot1()) {
            reply += rewardPart(loot.itemId, loot.count);
            m_accounts->credit(state, loot.itemId, loot.count);
        }
        m_accounts->credit(state, kMoneyCode, copper);
        m_accounts->addExp(state, exp);
    }
    m_accounts->countDailyTasks(state, DemoAccounts::kDailyStagesCleared, count);
    m_accounts->countEventTasks(state, DemoAccounts::kEventStagesCleared, count);
    reply += "$" + int64ToString(state.number(kLevelField)) + "#" + int64ToString(state.number(kExpField)) +
             "#" + int64ToString(state.number(DemoAccounts::kPowerField)) + "#" + intToString(state.copper());
    return FakeGameReply::success(reply);
}
