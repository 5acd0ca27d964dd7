/*
 * Answers the requests for minting, tasks, prize draws, sign-in and week battles from an account's
 * state and the game's data tables. Each routed request takes the peer's lock, loads the tables if
 * that is still to be done, and runs its handler inside DemoAccounts::update on the account its
 * "userid" names. The handlers check everything first and refuse with status '0' before they
 * change anything; then they pay, credit, rewrite the login fields or kept texts, and build the
 * reply from the new state. Records in the account's texts remember what was handed in or drawn,
 * so later requests see it.
 */
#include "Classes/localserver/QuestPeer.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Classes/base/ServerCalendar.h"
#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/CItem.h"
#include "Classes/data/ItemTable.h"
#include "Classes/localserver/DemoAccounts.h"
#include "Classes/localserver/PeerLogin.h"
#include "Classes/quests/EveryDay.h"
#include "Classes/quests/MintRules.h"
#include "Classes/quests/QuestManager.h"
#include "Classes/quests/WeekBattleRules.h"
#include "engine/base/GxLog.h"

namespace {

// The login data's fields the peer reads.
constexpr size_t kLevelField = 2;
constexpr size_t kCopperField = 4;
constexpr size_t kGemsField = 5;
constexpr size_t kVipField = 28;
constexpr size_t kMintsField = 33;
constexpr size_t kWeekBattlesField = 35;
constexpr size_t kWeekBattlesBoughtField = 36;
// A mint request's count must lie between 1 and this, so 0 and 11 are both refused.
constexpr int kMostInARequest = 10;
// Every this many mints of the day, the mint is doubled.
constexpr int kDoubledEvery = 3;
// A draw of ten gives this many prizes and costs this many times the single price, with no
// discount.
constexpr int kDrawsOfTen = 10;
// The one kind paid for in copper; every other kind costs gems.
constexpr int kCopperKind = 2;
constexpr int kPaidInGems = 0;
constexpr int kPaidInCopper = 1;
// The refusal of a kind the explore data gives no prizes.
constexpr int kNoPrizes = 4;
constexpr size_t kTasksField = 27;
constexpr size_t kEventsField = 32;
constexpr size_t kWonStagesField = 12;
constexpr size_t kFriendsField = 16;
constexpr size_t kHandPatternsField = 26;
constexpr size_t kRechargeField = 30;
// The client reads the hand patterns' counts only from a list this long.
constexpr size_t kHandPatterns = 20;
// The main tasks' types and the item types they count.
constexpr int kStageWon = 1;
constexpr int kEliteStageWon = 2;
constexpr int kGeneralsOwned = 3;
constexpr int kType19Owned = 4;
constexpr int kStrategiesOwned = 5;
constexpr int kLevelReached = 6;
constexpr int kFriendsMade = 7;
constexpr int kGeneralsOfGrade = 8;
constexpr int kHandPatternPlayed = 9;
constexpr int kGeneralCardType = 11;
constexpr int kType19Items = 19;
constexpr int kStrategyType = 14;
// The daily tasks' types the client reckons itself.
constexpr int kRechargeTask = 1;
constexpr int kHoursTask = 2;
// The event tasks' types the client reckons itself.
constexpr int kEventLevelTask = 8;
constexpr int kEventMeritTask = 4;
constexpr int kEventVipTask = 3;
// The refusals of a task short of its target.
constexpr int kTaskNotDone = 1;
constexpr int kEventTaskNotDone = 2;
constexpr int kSecondsPerDay = 86400;
constexpr int kSecondsPerHour = 3600;
// The account's own records.
constexpr const char* kPrizesDrawnRecord = "QuestPeer/prizes drawn";
// The main tasks handed in (before the daily ones had a record of their own, these too).
constexpr const char* kTasksRecord = "QuestPeer/tasks handed in";
constexpr const char* kEventTasksRecord = "QuestPeer/event tasks handed in";

// The separator goes between texts only, so empty texts keep their place: "a", "" and "b" with ";"
// give "a;;b". The callers rely on this when they put a field back together after changing one
// part.
std::string joined(const std::vector<std::string>& texts, const char* separator) {
    std::string text;
    for (size_t i = 0; i < texts.size(); ++i) {
        text += (i == 0 ? "" : separator) + texts[i];
    }
    return text;
}

bool contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The count the login's task list keeps for the daily task; 0 when it lists none.
int listedCount(const DemoAccounts::Account& account, int id) {
    const std::vector<std::string> parts = splitString(account.field(kTasksField), ";");
    int count = 0;
    if (parts.size() >= 2) {
        forEachField(parts[1], "#", [id, &count](std::string_view entry) {
            // Entries that are not exactly two numbers are passed over, and when an id is listed
            // twice the later entry counts.
            const std::vector<int> numbers = splitToInts(entry, ",");
            if (numbers.size() == 2 && numbers[0] == id) {
                count = numbers[1];
            }
        });
    }
    return count;
}

// Whether the ","-list holds the id; adds it when it does not.
bool addToList(std::string& list, int id) {
    const std::vector<int> ids = splitToInts(list, ",");
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
        return false;
    }
    // "3,7" and 9 give "3,7,9", while an empty list becomes "9" with no leading comma.
    list += (list.empty() ? "" : ",") + intToString(id);
    return true;
}

// The explore data's free-draw state after a free draw of the kind: its entry (the kind's place in the
// third part) holds the free draws used and the next free time.
std::string withFreeState(const std::string& explore, int kind, int freeUsed, int64_t nextFreeTime) {
    // Data without a third part is returned unchanged, since there is no place for the state.
    // Otherwise the other parts, and any numbers after the entry's second, are kept as they were.
    // For kind 2 and a third part "1,50,0", the list first grows to "1,50,0#0,0,0" and then its
    // second entry is rewritten.
    std::vector<std::string> parts = splitString(explore, "$");
    if (kind < 1 || parts.size() < 3) {
        return explore;
    }
    std::vector<std::string> entries = splitString(parts[2], "#");
    // An empty third part means no entries. A blank piece left from the split would count as the
    // first kind's entry and not be filled with "0,0,0".
    if (parts[2].empty()) {
        entries.clear();
    }
    entries.resize(std::max(entries.size(), static_cast<size_t>(kind)), "0,0,0");
    std::vector<std::string> numbers = splitString(entries[static_cast<size_t>(kind - 1)], ",");
    numbers.resize(std::max<size_t>(numbers.size(), 3), "0");
    numbers[0] = intToString(freeUsed);
    numbers[1] = int64ToString(nextFreeTime);
    entries[static_cast<size_t>(kind - 1)] = joined(numbers, ",");
    parts[2] = joined(entries, "#");
    return joined(parts, "$");
}

}  // namespace

// The reader captures the shared Sources, not the peer, so functions set later by setSignInSources
// are seen by accounts already built. The capture copies m_sources, which therefore has to be
// initialized before m_accounts.
QuestPeer::QuestPeer(std::string dataFolder, LoginSource login, LoginSource explore)
    : m_dataFolder(std::move(dataFolder)),
      m_sources(std::make_shared<Sources>(Sources{std::move(login), std::move(explore), {}, {}})),
      m_accounts(std::make_shared<DemoAccounts>(
          [sources = m_sources](const std::string& action, const std::string& account) {
              // An action outside these four, or one whose function was not set, gives an empty
              // text. The handlers take that as having no data: a draw, for example, is refused.
              const LoginSource* source = action == DemoAccounts::kLoginAction     ? &sources->login
                                          : action == DemoAccounts::kExploreAction ? &sources->explore
                                          : action == EveryDay::kItemListAction    ? &sources->month
                                          : action == EveryDay::kReceiveInfoAction ? &sources->counters
                                                                                   : nullptr;
              return source && *source ? (*source)(account) : std::string();
          })) {}

// The accounts passed in bring their own sources. They are not linked to this peer's m_sources,
// which starts out empty.
QuestPeer::QuestPeer(std::string dataFolder, std::shared_ptr<DemoAccounts> accounts)
    : m_dataFolder(std::move(dataFolder)),
      m_sources(std::make_shared<Sources>()),
      m_accounts(std::move(accounts)) {}

QuestPeer::~QuestPeer() = default;

// Takes no lock, though the accounts may read these functions while a request is answered; call it
// before the server gets requests for this peer.
void QuestPeer::setSignInSources(LoginSource month, LoginSource counters) {
    m_sources->month = std::move(month);
    m_sources->counters = std::move(counters);
}

void QuestPeer::install(FakeGameServer& server, const std::shared_ptr<QuestPeer>& peer) {
    for (const char* action : {kMintAction, kMainTaskAction, kDailyTaskAction, kEventTaskAction, kDrawAction,
                               kDrawTenAction, kSignInCountAction, kSignInAction, kWeekBattleAction}) {
        // Each route holds its own shared_ptr, so the peer lives at least as long as the server
        // keeps the route.
        server.route(action, [peer](const FakeGameRequest& request) { return peer->answer(request); });
    }
}

FakeGameReply QuestPeer::answer(const FakeGameRequest& request) {
    // Held for the whole answer: it guards the one-time table load, and is taken before
    // DemoAccounts::update is entered. Code running inside update must not call answer again, as
    // this mutex is not recursive.
    std::lock_guard<std::mutex> lock(m_mutex);
    loadTables();
    return m_accounts->update(requestParam(request.params, "userid"),
                              [&](Account& account) { return apply(account, request); });
}

// Runs inside DemoAccounts::update, with the tables loaded. An action newly added to install needs
// a branch here too, or it falls through to the 404.
FakeGameReply QuestPeer::apply(Account& account, const FakeGameRequest& request) {
    if (request.action == kMintAction) {
        return mint(account, request);
    }
    if (request.action == kMainTaskAction || request.action == kDailyTaskAction) {
        return handIn(account, request);
    }
    if (request.action == kEventTaskAction) {
        return handInEventTask(account, request);
    }
    if (request.action == kDrawAction || request.action == kDrawTenAction) {
        return draw(account, request);
    }
    if (request.action == kWeekBattleAction) {
        return buyWeekBattle(account);
    }
    if (request.action == kSignInAction) {
        return claimSignIn(account);
    }
    if (request.action == kSignInCountAction) {
        EveryDay counters;
        // The same kept text that claimSignIn rewrites, so the count shows a claim at once. Asking
        // for it changes no counter.
        counters.parseReceiveInfo(m_accounts->keptText(account, EveryDay::kReceiveInfoAction));
        return FakeGameReply::success(intToString(counters.getSignedDays()) + "," +
                                      intToString(counters.getReceivedToday()));
    }
    return FakeGameReply::httpError(404);
}

void QuestPeer::loadTables() {
    if (m_loaded) {
        return;
    }
    // Set before the files are read, so the tables are read once per peer even if a file is
    // missing; a later request does not try again.
    m_loaded = true;
    TableRow::forEachInFile(m_dataFolder + "t_vipinfo.xml", [this](const TableRow& row) {
        // A VIP level listed twice takes its last row here, whereas the task tables below use
        // try_emplace and keep the first row of an id.
        m_mintLimits[row.getInt("viplv")] = row.getInt("BuyCash");
        m_weekBattleLimits[row.getInt("viplv")] = row.getInt("weekbattle");
    });
    TableRow::forEachInFile(m_dataFolder + "t_questlist.xml", [this](const TableRow& row) {
        m_mainTasks.try_emplace(row.getInt("quest_id"), MainTask{row.getInt("next"), row.getInt("type"),
                                                                 row.getText("info"), row.getText("loot")});
    });
    TableRow::forEachInFile(m_dataFolder + "t_dayquest.xml", [this](const TableRow& row) {
        DailyTask task{row.getInt("type"), 1, row.getInt("starttime"), row.getInt("endtime"),
                       row.getText("loot")};
        // The target starts at 1 and is replaced only by what readInt finds in "info". A task by
        // hours is worth 1 at most, so 1 is the target that fits it.
        row.readInt("info", task.target);
        m_dailyTasks.try_emplace(row.getInt("quest_id"), std::move(task));
    });
    TableRow::forEachInFile(m_dataFolder + "t_event_quest.xml", [this](const TableRow& row) {
        m_eventTasks.try_emplace(row.getInt("id"),
                                 EventTask{row.getInt("type"), row.getInt("info"), row.getText("loot")});
    });
    // ownedOfType uses m_items without a null check, so this has to be done before any task is
    // valued.
    m_items = std::make_unique<ItemTable>(m_dataFolder + "t_iteminfo.xml");
}

// Loot is "item,count" entries joined by "#": "101,5#102,1" credits five of item 101 and one of
// 102. Numbers after the second are ignored, and an entry with fewer than two credits nothing.
void QuestPeer::creditLoot(Account& account, const std::string& loot) {
    forEachField(loot, "#", [&](std::string_view entry) {
        const std::vector<int> numbers = splitToInts(entry, ",");
        if (numbers.size() >= 2) {
            m_accounts->credit(account, numbers[0], numbers[1]);
        }
    });
}

// A request for several mints is granted whole or not at all. The refusals are "0" for a bad
// count, "2" for the day's limit and "1" for too few gems, checked in that order.
FakeGameReply QuestPeer::mint(Account& account, const FakeGameRequest& request) const {
    int count = 0;
    if (!parseLeadingInt(requestParam(request.params, "count"), count) || count < 1 ||
        count > kMostInARequest) {
        return FakeGameReply::status('0', "0");
    }
    const int mints = static_cast<int>(account.number(kMintsField));
    const int level = static_cast<int>(account.number(kLevelField));
    const auto limit = m_mintLimits.find(static_cast<int>(account.number(kVipField)));
    // A VIP level without a row in the table is refused like one at its limit. With a limit of 5
    // and 4 mints done, a count of 2 makes 6 and is refused.
    if (limit == m_mintLimits.end() || saturatingSum(mints, count) > limit->second) {
        return FakeGameReply::status('0', "2");
    }
    int64_t gems = 0;
    // The cost depends on the mint's number in the day, so the total is added up before anything
    // is paid. After 4 mints, a count of 3 costs mints 5, 6 and 7.
    for (int k = mints + 1; k <= mints + count; ++k) {
        gems += mintCost(k);
    }
    if (account.gems() < gems) {
        return FakeGameReply::status('0', "1");
    }
    std::string records;
    for (int k = mints + 1; k <= mints + count; ++k) {
        // It is the mint's number in the day that decides, not its place in the request: after 4
        // mints, a count of 3 doubles only the second one, number 6.
        const int multiplier = k % kDoubledEvery == 0 ? 2 : 1;
        const int64_t copper = static_cast<int64_t>(mintCopper(k, level)) * multiplier;
        const int cost = mintCost(k);
        account.setGems(account.gems() - cost);
        account.setCopper(account.copper() + copper);
        // One "copper,cost,multiplier" record for each mint, joined by "%"; the copper given is
        // already multiplied.
        records += (records.empty() ? "" : "%") + int64ToString(copper) + "," + intToString(cost) + "," +
                   intToString(multiplier);
    }
    account.setNumber(kMintsField, mints + count);
    m_accounts->countDailyTasks(account, DemoAccounts::kDailyMints, count);
    return FakeGameReply::success(intToString(account.copper()) + "#" + intToString(account.gems()) + "#" +
                                  intToString(mints + count) + "#" + records);
}

// Buying does not raise an allowance: it takes one off the battles used, down to 0 at the lowest,
// and adds one to those bought. With 3 used and 1 bought, the account ends with 2 used and 2
// bought.
FakeGameReply QuestPeer::buyWeekBattle(Account& account) const {
    const int used = static_cast<int>(account.number(kWeekBattlesField));
    const int bought = static_cast<int>(account.number(kWeekBattlesBoughtField));
    const auto limit = m_weekBattleLimits.find(static_cast<int>(account.number(kVipField)));
    // The limit is tested before the gems, so a player short of both gets "2". A VIP level without
    // a row may buy none.
    if (limit == m_weekBattleLimits.end() || bought >= limit->second) {
        return FakeGameReply::status('0', "2");
    }
    // The price goes by the number of this purchase, counted from 1, so the first one asks for
    // weekBattlePrice(1).
    const int price = weekBattlePrice(bought + 1);
    if (account.gems() < price) {
        return FakeGameReply::status('0', "1");
    }
    account.setGems(account.gems() - price);
    account.setNumber(kWeekBattlesBoughtField, bought + 1);
    account.setNumber(kWeekBattlesField, std::max(saturatingSum(used, -1), 0));
    return FakeGameReply::success(int64ToString(account.number(kWeekBattlesField)) + "#" +
                                  intToString(account.gems()) + "#" + intToString(bought + 1));
}

// Serves main and daily tasks alike; the action picks the table, the record and the half of the
// login's list. A task is refused with "0" when unknown or already handed in, and with "1" when
// short of its target.
FakeGameReply QuestPeer::handIn(Account& account, const FakeGameRequest& request) {
    const int id = stringToInt(requestParam(request.params, "id"));
    const bool main = request.action == kMainTaskAction;
    const auto next = m_mainTasks.find(id);
    const auto daily = m_dailyTasks.find(id);
    // Both tables are searched, but only the action's own decides, since one id may stand in both.
    // Past this check, only that table's iterator may be used.
    const bool known = main ? next != m_mainTasks.end() : daily != m_dailyTasks.end();
    std::string& handedIn = account.texts[main ? kTasksRecord : DemoAccounts::kDailyTasksHandedInRecord];
    if (!known || contains(splitToInts(handedIn, ","), id)) {
        return FakeGameReply::status('0', "0");
    }
    // A main task that cannot be judged has the value -1, below even the target 0 of an unknown
    // type, so it is refused.
    if (main && mainTaskValue(account, next->second) < mainTaskTarget(next->second)) {
        return FakeGameReply::status('0', intToString(kTaskNotDone));
    }
    if (!main && dailyTaskValue(account, id, daily->second) < daily->second.target) {
        // A daily refusal also carries the count from the login's list: a task with 2 listed
        // answers "1,2". For recharge and hours tasks this is not the value that was compared.
        return FakeGameReply::status('0',
                                     intToString(kTaskNotDone) + "," + intToString(listedCount(account, id)));
    }
    // This record is what stops a second reward; the login's list changed below is what the client
    // is shown at its next login.
    addToList(handedIn, id);
    creditLoot(account, main ? next->second.loot : daily->second.loot);
    // The login's list: the main tasks before ";", the daily tasks' "id,value" entries after it.
    std::vector<std::string> parts = splitString(account.field(kTasksField), ";");
    // Makes sure both halves exist, even when the field is empty or has no ";".
    parts.resize(std::max<size_t>(parts.size(), 2));
    std::vector<std::string> kept;
    for (const std::string& entry : splitTrimmed(parts[main ? 0 : 1], main ? "," : "#")) {
        // A daily entry is "id,value", so the comparison needs stringToInt to stop at the comma.
        if (stringToInt(entry) != id) {
            kept.push_back(entry);
        }
    }
    // A finished main task makes way for its successor, and 0 ends the chain. Handing in task 5,
    // followed by 6, turns "5,8;3,1" into "8,6;3,1".
    if (main && next->second.next != 0) {
        kept.push_back(intToString(next->second.next));
    }
    parts[main ? 0 : 1] = joined(kept, main ? "," : "#");
    account.setField(kTasksField, joined(parts, ";"));
    return FakeGameReply::success(intToString(main ? next->second.next : 0));
}

// Gives the distinct item ids of a type held in a count above 0, so five pieces of one card count
// once. Items the item table does not know are left out.
std::vector<int> QuestPeer::ownedOfType(const Account& account, int type) const {
    std::vector<int> owned;
    forEachField(account.field(DemoAccounts::kItemsField), "#", [&](std::string_view entry) {
        const std::vector<int> numbers = splitToInts(entry, ",");
        const CItem* item = numbers.size() >= 2 && numbers[1] > 0 ? m_items->find(numbers[0]) : nullptr;
        if (item && item->getType() == type && !contains(owned, numbers[0])) {
            owned.push_back(numbers[0]);
        }
    });
    return owned;
}

// Gives the progress that handIn compares with mainTaskTarget, or -1 when the type is unknown or
// its data cannot be read. How "info" is read depends on the type: a stage id, a plain target, or
// a target followed by a second number.
int QuestPeer::mainTaskValue(const Account& account, const MainTask& task) const {
    const std::vector<int> numbers = splitToInts(task.info, ",");
    switch (task.type) {
        case kStageWon:
        case kEliteStageWon:
            // Here "info" is the stage itself, not an amount: the value is 1 if the login lists it
            // as won, else 0. Both stage types look in the same list.
            return contains(splitToInts(account.field(kWonStagesField), ","), stringToInt(task.info)) ? 1 : 0;
        case kGeneralsOwned:
            return static_cast<int>(ownedOfType(account, kGeneralCardType).size());
        case kType19Owned:
            return static_cast<int>(ownedOfType(account, kType19Items).size());
        case kStrategiesOwned:
            return static_cast<int>(ownedOfType(account, kStrategyType).size());
        case kLevelReached:
            return static_cast<int>(account.number(kLevelField));
        case kFriendsMade:
            return static_cast<int>(splitToInts(account.field(kFriendsField), ",").size());
        // "3,4" asks for three generals whose third detail number is at least 4. The 3 is the
        // target, and a general without that much detail is not counted.
        case kGeneralsOfGrade: {
            if (numbers.size() < 2) {
                return -1;
            }
            const std::vector<int> generals = ownedOfType(account, kGeneralCardType);
            return static_cast<int>(std::count_if(generals.begin(), generals.end(), [&](int general) {
                const std::vector<int> detail = account.generalDetail(general);
                return detail.size() > 2 && detail[2] >= numbers[1];
            }));
        }
        // "10,5" asks for a count of 10 at place 5 of the list, counted from 0. A list too short
        // for the client to read, or a place outside it, gives -1.
        case kHandPatternPlayed: {
            std::vector<int> counts;
            for (const std::string& piece : splitTrimmed(account.field(kHandPatternsField), ",")) {
                counts.push_back(stringToInt(piece));
            }
            if (numbers.size() < 2 || counts.size() < kHandPatterns || numbers[1] < 0 ||
                static_cast<size_t>(numbers[1]) >= counts.size()) {
                return -1;
            }
            return counts[static_cast<size_t>(numbers[1])];
        }
        default:
            return -1;
    }
}

// A new type has to be added here and in mainTaskValue: with a value but no target, it would be
// compared with 0 and could be handed in at once.
int QuestPeer::mainTaskTarget(const MainTask& task) {
    switch (task.type) {
        case kStageWon:
        case kEliteStageWon:
            return 1;
        case kGeneralsOwned:
        case kType19Owned:
        case kStrategiesOwned:
        case kLevelReached:
        case kFriendsMade:
        case kGeneralsOfGrade:
        case kHandPatternPlayed:
            return stringToInt(task.info);
        default:
            return 0;
    }
}

int QuestPeer::dailyTaskValue(const Account& account, int id, const DailyTask& task) {
    if (task.type == kRechargeTask) {
        return static_cast<int>(account.number(kRechargeField));
    }
    if (task.type == kHoursTask) {
        const int64_t local = saturatingSum64(FakeGameServer::now(), ServerCalendar::kUtcOffset);
        // The second modulo keeps times before 1970 in range: -3600 becomes 82800, which is hour
        // 23 and not a negative hour.
        const int hour =
            static_cast<int>((local % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay / kSecondsPerHour);
        // The end hour is left out, so 12 to 14 holds from 12:00:00 to 13:59:59.
        return task.startHour <= hour && hour < task.endHour ? 1 : 0;
    }
    return listedCount(account, id);
}

// Level, merit and VIP tasks are read from the account as it stands now; other types use the
// progress listed at login. A task not listed there has progress 0.
int QuestPeer::eventTaskValue(const Account& account, int id, const EventTask& task) {
    switch (task.type) {
        case kEventLevelTask:
            return static_cast<int>(account.number(kLevelField));
        case kEventMeritTask:
            return static_cast<int>(account.number(DemoAccounts::kMeritField));
        case kEventVipTask:
            return static_cast<int>(account.number(kVipField));
        default:
            break;
    }
    // The login's events: the open ones, ";", each task's "id,progress" joined by "#", ";", the tasks
    // finished.
    const std::vector<std::string> parts = splitString(account.field(kEventsField), ";");
    int progress = 0;
    if (parts.size() >= 2) {
        forEachField(parts[1], "#", [id, &progress](std::string_view entry) {
            const std::vector<int> numbers = splitToInts(entry, ",");
            if (numbers.size() == 2 && numbers[0] == id) {
                progress = numbers[1];
            }
        });
    }
    return progress;
}

// Prizes come from the kind's pool in turn, not by chance, so a run can be repeated. All refusals
// come before the payment, and a refused draw does not move the turn on.
FakeGameReply QuestPeer::draw(Account& account, const FakeGameRequest& request) {
    const std::string explore = m_accounts->keptText(account, DemoAccounts::kExploreAction);
    if (explore.empty()) {
        gx::GxLog("QuestPeer: no explore data for the account; every draw is refused");
        return FakeGameReply::status('0', intToString(kNoPrizes));
    }
    QuestManager::QuestInfos infos;
    QuestManager::parseExploreData(explore, infos);
    const int type = stringToInt(requestParam(request.params, "id"));
    const auto found = infos.find(static_cast<QuestType>(type));
    // An unknown kind is simply not found. The empty pool has to be refused here because the turn
    // is later taken modulo the pool's size.
    if (found == infos.end() || found->second.pool.empty()) {
        return FakeGameReply::status('0', intToString(kNoPrizes));
    }
    const auto& info = found->second;
    const bool ten = request.action == kDrawTenAction;
    const int64_t now = FakeGameServer::now();
    // A draw of ten is always paid for, whatever its "free" parameter says.
    const bool free = !ten && requestParam(request.params, "free") == "1";
    if (free && info.freeUsed >= info.freeMax) {
        return FakeGameReply::status('0', intToString(kQuestNoFreeLeft));
    }
    // A free draw is allowed from the very second nextFreeTime names.
    if (free && info.nextFreeTime > now) {
        return FakeGameReply::status('0', intToString(kQuestFreeCooling));
    }
    const bool copper = type == kCopperKind;
    // Widened before multiplying, so ten times a high price does not overflow an int.
    const int64_t cost = free ? 0 : static_cast<int64_t>(info.price) * (ten ? kDrawsOfTen : 1);
    if ((copper ? account.copper() : account.gems()) < cost) {
        return FakeGameReply::status('0', intToString(kQuestCurrencyShort));
    }
    if (copper) {
        account.setCopper(account.copper() - cost);
    } else {
        account.setGems(account.gems() - cost);
    }
    if (free) {
        // Stored under the explore action, where the next draw's keptText looks. The prizes below
        // still come from info, parsed from the earlier text, so this write does not disturb them.
        account.texts[DemoAccounts::kExploreAction] =
            withFreeState(explore, type, info.freeUsed + 1, now + QuestManager::kFreeCoolDown);
    }
    // Which prize of each kind comes next, "kind,next" entries.
    std::map<int, int> drawn;
    forEachField(account.texts[kPrizesDrawnRecord], "#", [&drawn](std::string_view entry) {
        const std::vector<int> numbers = splitToInts(entry, ",");
        if (numbers.size() == 2) {
            drawn[numbers[0]] = numbers[1];
        }
    });
    std::string prizes;
    for (int i = 0; i < (ten ? kDrawsOfTen : 1); ++i) {
        int& turn = drawn[type];
        // With a pool of 4 and a turn of 6 the prize is at place 2, and a draw of ten goes on with
        // 3, 0, 1 and so forth. A negative turn in the record counts as 0.
        const size_t next = static_cast<size_t>(std::max(turn, 0)) % info.pool.size();
        turn = saturatingSum(turn, 1);
        const QuestPoolItem& prize = info.pool[next];
        m_accounts->credit(account, prize.itemId, prize.count);
        prizes += "|0#" + intToString(prize.itemId) + "#" + intToString(prize.count) + "#0";
    }
    std::vector<std::string> entries;
    // All kinds are written back, not just the one drawn, so the others keep their turn.
    for (const auto& [kind, next] : drawn) {
        entries.push_back(intToString(kind) + "," + intToString(next));
    }
    account.texts[kPrizesDrawnRecord] = joined(entries, "#");
    // The balances are read after the prizes are credited, so they include whatever a prize
    // changed. A gem draw might answer "500#1200#0|0#101#2#0": gems, copper, the currency paid in,
    // then one "|" group for each prize.
    return FakeGameReply::success(intToString(account.gems()) + "#" + intToString(account.copper()) + "#" +
                                  intToString(copper ? kPaidInCopper : kPaidInGems) + prizes);
}

// The codes differ from handIn's: here "1" means already handed in, and "2" means unknown or short
// of the target.
FakeGameReply QuestPeer::handInEventTask(Account& account, const FakeGameRequest& request) {
    const int id = stringToInt(requestParam(request.params, "id"));
    const auto task = m_eventTasks.find(id);
    if (task == m_eventTasks.end()) {
        return FakeGameReply::status('0', intToString(kEventTaskNotDone));
    }
    std::string& handedIn = account.texts[kEventTasksRecord];
    if (contains(splitToInts(handedIn, ","), id)) {
        return FakeGameReply::status('0', "1");
    }
    if (eventTaskValue(account, id, task->second) < task->second.target) {
        return FakeGameReply::status('0', intToString(kEventTaskNotDone));
    }
    addToList(handedIn, id);
    creditLoot(account, task->second.loot);
    // The login's events: the open ones, the progress, then the tasks finished.
    std::vector<std::string> parts = splitString(account.field(kEventsField), ";");
    // The finished tasks are the third part, so shorter fields are filled up with empty parts.
    // Finishing 12 turns "1;12,3" into "1;12,3;12", with the progress entry left in place.
    parts.resize(std::max<size_t>(parts.size(), 3));
    addToList(parts[2], id);
    account.setField(kEventsField, joined(parts, ";"));
    return FakeGameReply::success("");
}

// Of the day's counter, 0 means nothing claimed, 1 a single share and 2 the doubled reward. A
// player who took one share and whose VIP level now earns double may claim the second share the
// same day.
FakeGameReply QuestPeer::claimSignIn(Account& account) {
    EveryDay sample;
    sample.parseItemList(m_accounts->keptText(account, EveryDay::kItemListAction));
    sample.parseReceiveInfo(m_accounts->keptText(account, EveryDay::kReceiveInfoAction));
    const std::vector<EveryDayItem>& month = sample.getItemList();
    int signedDays = sample.getSignedDays();
    int receivedToday = sample.getReceivedToday();
    const int vipLevel = static_cast<int>(account.number(kVipField));
    const int days = static_cast<int>(month.size());
    int count = 0;
    const EveryDayItem* day = nullptr;
    if (receivedToday <= 0) {
        // The number of days signed is also the place of the next reward, so this both ends the
        // month and keeps the index below in range.
        if (signedDays < 0 || signedDays >= days) {
            return FakeGameReply::status('0', "本月签到奖励已全部领取");
        }
        day = &month[static_cast<size_t>(signedDays)];
        const bool doubled = EveryDay::earnsDouble(*day, vipLevel);
        count = doubled ? saturatingSum(day->count, day->count) : day->count;
        ++signedDays;
        receivedToday = doubled ? 2 : 1;
    } else {
        if (receivedToday == 1 && signedDays >= 1 && signedDays <= days) {
            // The first claim already moved signedDays on, so today's reward is one place back.
            // With a reward of 5 and 4 days signed, the first claim gives 5 and stores "5,1"; the
            // second reads place 4 again, gives 5 more and stores "5,2".
            day = &month[static_cast<size_t>(signedDays - 1)];
        }
        // A counter of 2 or more leaves day null and is refused here, as is a single share that
        // the VIP level does not double.
        if (!day || !EveryDay::earnsDouble(*day, vipLevel)) {
            return FakeGameReply::status('0', "今日奖励已领取");
        }
        count = day->count;
        receivedToday = 2;
    }
    account.texts[EveryDay::kReceiveInfoAction] = intToString(signedDays) + "," + intToString(receivedToday);
    // Each path that gets here has set day. It points into sample's list, so sample has to outlive
    // its use.
    m_accounts->credit(account, day->itemId, count);
    return FakeGameReply::success(intToString(signedDays) + "|0#" + intToString(day->itemId) + "#" +
                                  intToString(count) + "#0");
}
