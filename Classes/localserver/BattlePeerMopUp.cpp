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
// that won battles also change; stamina, copper and the loot are the account's.

namespace {

constexpr size_t kMoneyField = 4;
constexpr size_t kPowerField = 7;
constexpr int kRewardPart = 5;
constexpr int kMoneyCode = 10;
constexpr int kExpCode = 20;
constexpr int kMoneyPerPower = 100;
constexpr int kSweepsPerLevel = 10;

std::string rewardPart(int code, int64_t amount) {
    return "|" + intToString(kRewardPart) + "#" + intToString(code) + "#" + int64ToString(amount) + "#0";
}

}  // namespace

BattlePeer::Purse& BattlePeer::purseOf(const std::string& account) {
    return PeerLogin::stateOf(m_purses, account, [this](const std::string&) {
        const std::vector<std::string>& fields = loginFields();
        Purse purse;
        if (fields.size() > kPowerField) {
            purse.money = std::max<int64_t>(stringToInt64(fields[kMoneyField]), 0);
            purse.power = std::max(stringToInt(fields[kPowerField]), 0);
        }
        return purse;
    });
}

FakeGameReply BattlePeer::mopUp(const std::string& account, const Params& params) {
    const BattleStageRecord* stage = m_stages->find(stringToInt(requestParam(params, "id")));
    const int count = stringToInt(requestParam(params, "count"));
    Progress& progress = PeerLogin::stateOf(m_progress, account,
                                            [this](const std::string& name) { return readProgress(name); });
    if (!stage || (count != 1 && count != 10) ||
        std::find(progress.won.begin(), progress.won.end(), stage->getId()) == progress.won.end()) {
        return FakeGameReply::status('0', "0");
    }
    Purse& purse = purseOf(account);
    const int cost = count * std::max(stage->getNeedEnergy(), 0);
    if (purse.power < cost) {
        return FakeGameReply::status('0', "体力不足");
    }
    purse.power -= cost;
    const AccountLevelRecord* next = m_levels->find(progress.level + 1);
    const int64_t exp = next ? (next->getExp() + kSweepsPerLevel - 1) / kSweepsPerLevel : 0;
    const int copper = kMoneyPerPower * std::max(stage->getBattlePower(), 1);
    std::string reply = "0";
    for (int battle = 1; battle <= count; ++battle) {
        reply += "$" + intToString(battle) + rewardPart(kMoneyCode, copper) + rewardPart(kExpCode, exp);
        for (const ItemCount& loot : stage->getLoot1()) {
            reply += rewardPart(loot.itemId, loot.count);
            if (m_state) {
                m_accounts->credit(*m_state, loot.itemId, loot.count);
            }
        }
        purse.money += copper;
        progress.exp += exp;
        const AccountLevelRecord* reached = m_levels->find(progress.level + 1);
        if (reached && progress.exp >= reached->getExp()) {
            progress.exp -= reached->getExp();
            ++progress.level;
        }
    }
    if (m_state) {
        m_accounts->countDailyTasks(*m_state, DemoAccounts::kDailyBattles, count);
        m_accounts->countEventTasks(*m_state, DemoAccounts::kEventStagesCleared, count);
    }
    reply += "$" + intToString(progress.level) + "#" + int64ToString(progress.exp) + "#" +
             intToString(purse.power) + "#" + int64ToString(purse.money);
    return FakeGameReply::success(reply);
}
