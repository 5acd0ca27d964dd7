/*
 * Turns a loot text into bag credits. grantAndShow passes the text to grant, which sends each pair
 * found by parseLootList to the bag, and then hands the same raw text to the received-item window.
 * Nothing here remembers a grant, so a second call with the same text credits it again.
 */
#include "Classes/quests/TaskRewards.h"

#include <algorithm>
#include <iterator>

#include "Classes/base/TextUtils.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/shell/ScreenDoors.h"

namespace {

// The codes of copper, experience and stamina: granting only these leaves the generals as they are.
constexpr int kCurrencyCodes[] = {10, 20, 30};

}  // namespace

std::vector<TaskRewards::Entry> TaskRewards::parseLootList(const std::string& loot) {
    std::vector<Entry> entries;
    // "5001,3#10,200" becomes (5001, 3) and (10, 200); fields after the second are ignored.
    for (const std::string& entry : splitTrimmed(loot, "#")) {
        const std::vector<std::string> fields = splitString(entry, ",");
        int code = 0;
        int amount = 0;
        // "5001" or ",3" names no whole entry: nothing is granted for it.
        if (fields.size() >= 2 && parseLeadingInt(fields[0], code) && parseLeadingInt(fields[1], amount)) {
            entries.emplace_back(code, amount);
        }
    }
    return entries;
}

void TaskRewards::grant(const std::string& loot) {
    bool generals = false;
    for (const auto& [code, amount] : parseLootList(loot)) {
        _ItemInfo reward;
        reward.itemId = code;
        reward.count = amount;
        reward.value = static_cast<int>(DB_User::getInstance()->getServerTime());
        BagManager::getInstance()->grantReward(code, reward, "");
        // Once true the flag stays true: "5001,1#10,500" still asks for one refresh after the
        // loop, while "10,500" or an empty text asks for none.
        generals = generals || std::find(std::begin(kCurrencyCodes), std::end(kCurrencyCodes), code) ==
                                   std::end(kCurrencyCodes);
    }
    if (generals) {
        DB_User::getInstance()->notifyGeneralsRefresh();
    }
}

std::string TaskRewards::claimedTitle(const std::string& taskName) {
    return "完成：" + taskName;
}

void TaskRewards::grantAndShow(const std::string& title, const std::string& loot) {
    grant(loot);
    ScreenDoors::openReceivedItems(title, loot);
}
