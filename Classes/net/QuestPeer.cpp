/*
 * Answers quest and reward requests from per-account state kept in memory. answer takes the lock,
 * has loadTables fill the shared tables once and picks a handler by action name. Handlers that
 * need balances or counters get their Account from accountOf, while the task hand-ins only record
 * pairs of user and task. Limits and balances are checked before anything is paid, so a refusal
 * leaves them as they were. Explore and sign-in data is fetched only when an account first asks
 * for it, and then kept.
 */
#include "Classes/net/QuestPeer.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <utility>
#include <vector>

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"
#include "Classes/net/PeerLogin.h"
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
// The highest position readAccount insists on: a login reply needs at least 34 fields to count as
// an account.
constexpr size_t kMintsField = 33;
constexpr size_t kWeekBattlesField = 35;
// The last position read. The two pursuit fields are optional, and this one's presence implies the
// other's.
constexpr size_t kWeekBattlesBoughtField = 36;
constexpr int kMostInARequest = 10;
// Every this many mints of the day, the mint is doubled.
constexpr int kDoubledEvery = 3;
constexpr int kDrawsOfTen = 10;
constexpr int kCopperKind = 2;
constexpr int kPaidInGems = 0;
constexpr int kPaidInCopper = 1;
// The refusal of a kind the explore data gives no prizes.
constexpr int kNoPrizes = 4;

}  // namespace

QuestPeer::QuestPeer(std::string dataFolder, LoginSource login, LoginSource explore)
    : m_dataFolder(std::move(dataFolder)), m_login(std::move(login)), m_explore(std::move(explore)) {}

// Assigns without taking the lock, which is why it has to run before install lets the server's
// thread in.
void QuestPeer::setSignInSources(LoginSource month, LoginSource counters) {
    m_signInMonth = std::move(month);
    m_signInCounters = std::move(counters);
}

void QuestPeer::install(FakeGameServer& server, const std::shared_ptr<QuestPeer>& peer) {
    for (const char* action : {kMintAction, kMainTaskAction, kDailyTaskAction, kEventTaskAction, kDrawAction,
                               kDrawTenAction, kSignInCountAction, kSignInAction, kWeekBattleAction}) {
        // Each route's lambda holds its own copy of the shared pointer, so the peer lives as long
        // as any route does.
        server.route(action, [peer](const FakeGameRequest& request) { return peer->answer(request); });
    }
}

FakeGameReply QuestPeer::answer(const FakeGameRequest& request) {
    // Held for the whole answer, since the handlers change accounts and hand-in sets without
    // locking anything themselves. The tables and sources are read under it too, so a slow source
    // delays other requests.
    std::lock_guard<std::mutex> lock(m_mutex);
    loadTables();
    if (request.action == kMintAction) {
        return mint(accountOf(request), request);
    }
    if (request.action == kMainTaskAction || request.action == kDailyTaskAction) {
        return handIn(request);
    }
    if (request.action == kEventTaskAction) {
        return handInEventTask(request);
    }
    if (request.action == kDrawAction || request.action == kDrawTenAction) {
        return draw(accountOf(request), request);
    }
    if (request.action == kWeekBattleAction) {
        return buyWeekBattle(accountOf(request));
    }
    // Both sign-in actions go through signInOf, so whichever comes first fetches the month and the
    // counters. The count action reports them without changing them.
    if (request.action == kSignInCountAction || request.action == kSignInAction) {
        const std::string userId = requestParam(request.params, "userid");
        Account& account = accountOf(request);
        if (request.action == kSignInAction) {
            return claimSignIn(account, userId);
        }
        const SignIn& signIn = signInOf(account, userId);
        return FakeGameReply::success(intToString(signIn.signedDays) + "," +
                                      intToString(signIn.receivedToday));
    }
    return FakeGameReply::httpError(404);
}

void QuestPeer::loadTables() {
    if (m_loaded) {
        return;
    }
    // Set before the files are read, so whatever this one pass yields stands for the run and no
    // later request reads them again.
    m_loaded = true;
    TableRow::forEachInFile(m_dataFolder + "t_vipinfo.xml", [this](const TableRow& row) {
        m_mintLimits[row.getInt("viplv")] = row.getInt("BuyCash");
        m_weekBattleLimits[row.getInt("viplv")] = row.getInt("weekbattle");
    });
    TableRow::forEachInFile(m_dataFolder + "t_questlist.xml", [this](const TableRow& row) {
        // try_emplace keeps the first row of a repeated quest id, whereas the VIP limits above
        // take the last row of a repeated level.
        m_nextOfMain.try_emplace(row.getInt("quest_id"), row.getInt("next"));
    });
    TableRow::forEachInFile(m_dataFolder + "t_dayquest.xml",
                            [this](const TableRow& row) { m_daily.insert(row.getInt("quest_id")); });
    TableRow::forEachInFile(m_dataFolder + "t_event_quest.xml",
                            [this](const TableRow& row) { m_eventTasks.insert(row.getInt("id")); });
}

QuestPeer::Account QuestPeer::readAccount(const std::string& userId) const {
    Account account;
    const std::vector<std::string> field = PeerLogin::fields(m_login, userId);
    // Guards the indexing below: the highest required position is 33, so 33 fields are too few and
    // 34 are enough. A short reply yields an account with all values zero.
    if (field.size() <= kMintsField) {
        gx::GxLog("QuestPeer: the login reply holds no account; every mint is refused");
        return account;
    }
    account.level = stringToInt(field[kLevelField]);
    account.copper = stringToInt(field[kCopperField]);
    account.gems = stringToInt(field[kGemsField]);
    account.vipLevel = stringToInt(field[kVipField]);
    account.mints = stringToInt(field[kMintsField]);
    // A reply of 34 to 36 fields is still a valid account; its pursuit counters then stay at zero.
    if (field.size() > kWeekBattlesBoughtField) {
        account.weekBattles = stringToInt(field[kWeekBattlesField]);
        account.weekBattlesBought = stringToInt(field[kWeekBattlesBoughtField]);
    }
    return account;
}

QuestPeer::Account& QuestPeer::accountOf(const FakeGameRequest& request) {
    return PeerLogin::stateOf(m_accounts, requestParam(request.params, "userid"),
                              [this](const std::string& userId) { return readAccount(userId); });
}

// Works in two passes: the first prices the whole request, the second pays and records mint by
// mint. A request is therefore granted in full or not at all.
FakeGameReply QuestPeer::mint(Account& account, const FakeGameRequest& request) const {
    int count = 0;
    // A missing or non-numeric count is refused here, and the upper bound also limits both loops
    // below.
    if (!parseLeadingInt(requestParam(request.params, "count"), count) || count < 1 ||
        count > kMostInARequest) {
        return FakeGameReply::status('0', "0");
    }
    const auto limit = m_mintLimits.find(account.vipLevel);
    // The whole request must fit: with a limit of 20 and 18 mints made, a count of 2 passes and a
    // count of 3 is refused.
    if (limit == m_mintLimits.end() || account.mints + count > limit->second) {
        return FakeGameReply::status('0', "2");
    }
    int64_t gems = 0;
    // Prices depend on the mint's number within the day, so after 2 mints a count of 3 sums the
    // costs of mints 3, 4 and 5.
    for (int k = account.mints + 1; k <= account.mints + count; ++k) {
        gems += mintCost(k);
    }
    if (account.gems < gems) {
        return FakeGameReply::status('0', "1");
    }
    std::string records;
    for (int i = 0; i < count; ++i) {
        // Counts the mint first, so k is its own number and matches the numbers priced above.
        // After 2 mints, a count of 3 gives multipliers 2, 1 and 1, because only mint 3 divides by
        // kDoubledEvery.
        const int k = ++account.mints;
        const int multiplier = k % kDoubledEvery == 0 ? 2 : 1;
        const int64_t copper = static_cast<int64_t>(mintCopper(k, account.level)) * multiplier;
        const int cost = mintCost(k);
        account.gems -= cost;
        // The sum is formed in 64 bits, so it cannot wrap before saturatingInt turns it back into
        // an int.
        account.copper = saturatingInt(static_cast<double>(account.copper + copper));
        records += (records.empty() ? "" : "%") + int64ToString(copper) + "," + intToString(cost) + "," +
                   intToString(multiplier);
    }
    return FakeGameReply::success(intToString(account.copper) + "#" + intToString(account.gems) + "#" +
                                  intToString(account.mints) + "#" + records);
}

FakeGameReply QuestPeer::buyWeekBattle(Account& account) const {
    const auto limit = m_weekBattleLimits.find(account.vipLevel);
    // Purchases made must be below the limit: with a limit of 3 and 2 bought, one more is sold, at
    // the price of purchase number 3.
    if (limit == m_weekBattleLimits.end() || account.weekBattlesBought >= limit->second) {
        return FakeGameReply::status('0', "2");
    }
    const int price = weekBattlePrice(account.weekBattlesBought + 1);
    if (account.gems < price) {
        return FakeGameReply::status('0', "1");
    }
    account.gems -= price;
    ++account.weekBattlesBought;
    // The floor matters when an attempt is bought before any was used: the purchase is still paid
    // and counted, but the used count stays 0.
    account.weekBattles = std::max(account.weekBattles - 1, 0);
    return FakeGameReply::success(intToString(account.weekBattles) + "#" + intToString(account.gems) + "#" +
                                  intToString(account.weekBattlesBought));
}

// Needs no Account, as nothing is credited here; the reply only confirms the hand-in and names the
// next main task.
FakeGameReply QuestPeer::handIn(const FakeGameRequest& request) {
    const int id = stringToInt(requestParam(request.params, "id"));
    const bool main = request.action == kMainTaskAction;
    const auto next = m_nextOfMain.find(id);
    const bool known = main ? next != m_nextOfMain.end() : m_daily.count(id) != 0;
    // The order matters: an unknown task stops the test before emplace, so it is never recorded.
    // For a known one, emplace both records the pair and reports by its second value whether it
    // was new.
    if (!known || !m_handedIn.emplace(requestParam(request.params, "userid"), id).second) {
        return FakeGameReply::status('0', "0");
    }
    // The iterator is dereferenced only for a main task, where known has already shown that it is
    // not the end.
    return FakeGameReply::success(intToString(main ? next->second : 0));
}

void QuestPeer::readDraws(Account& account, const std::string& userId) const {
    // Marked before the source is asked, so an account whose reply has no payload is not fetched
    // again and keeps an empty set of kinds.
    account.drawsRead = true;
    const std::string reply = m_explore ? m_explore(userId) : std::string();
    const size_t payload = reply.find('#');
    if (payload == std::string::npos) {
        gx::GxLog("QuestPeer: no explore data for the account; every draw is refused");
        return;
    }
    QuestManager::QuestInfos infos;
    // Only the text after the first '#' is parsed; the status in front of it is dropped.
    QuestManager::parseExploreData(reply.substr(payload + 1), infos);
    for (const auto& [type, info] : infos) {
        DrawKind& kind = account.draws[type];
        kind.price = info.price;
        kind.freeUsed = info.freeUsed;
        kind.freeMax = info.freeMax;
        kind.nextFreeTime = info.nextFreeTime;
        // Pool order is kept, as draw hands the prizes out by position.
        for (const QuestPoolItem& prize : info.pool) {
            kind.prizes.emplace_back(prize.itemId, prize.count);
        }
    }
}

// Settles the kind, the free claim and the balance in that order, and changes the account only
// once all three pass.
FakeGameReply QuestPeer::draw(Account& account, const FakeGameRequest& request) const {
    if (!account.drawsRead) {
        readDraws(account, requestParam(request.params, "userid"));
    }
    const int type = stringToInt(requestParam(request.params, "id"));
    const auto found = account.draws.find(type);
    // An empty prize list must be turned away here, because the prize index below is taken modulo
    // its size.
    if (found == account.draws.end() || found->second.prizes.empty()) {
        return FakeGameReply::status('0', intToString(kNoPrizes));
    }
    DrawKind& kind = found->second;
    const bool ten = request.action == kDrawTenAction;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // The free flag is ignored for ten draws, which therefore go on to the price check.
    const bool free = !ten && requestParam(request.params, "free") == "1";
    if (free && kind.freeUsed >= kind.freeMax) {
        return FakeGameReply::status('0', intToString(kQuestNoFreeLeft));
    }
    if (free && kind.nextFreeTime > now) {
        return FakeGameReply::status('0', intToString(kQuestFreeCooling));
    }
    const bool copper = type == kCopperKind;
    // A reference, so the deduction below lands in the account itself and the reply shows the
    // reduced balance.
    int& balance = copper ? account.copper : account.gems;
    // Multiplied in 64 bits: a price of 50 costs 50 for one draw and 500 for ten, and a large
    // price cannot overflow before the comparison.
    const int64_t cost = free ? 0 : static_cast<int64_t>(kind.price) * (ten ? kDrawsOfTen : 1);
    if (balance < cost) {
        return FakeGameReply::status('0', intToString(kQuestCurrencyShort));
    }
    // The cast loses nothing, since the check above has shown that the cost is no more than an int
    // balance.
    balance -= static_cast<int>(cost);
    if (free) {
        ++kind.freeUsed;
        // The wait runs from this draw, not from the earlier free time, so free draws left unused
        // for long do not come in a burst.
        kind.nextFreeTime = now + QuestManager::kFreeCoolDown;
    }
    std::string reply = intToString(account.gems) + "#" + intToString(account.copper) + "#" +
                        intToString(copper ? kPaidInCopper : kPaidInGems);
    for (int i = 0; i < (ten ? kDrawsOfTen : 1); ++i) {
        // next keeps counting across requests, so the rotation resumes where it stopped. With 3
        // prizes and next at 0, ten draws give indices 0, 1, 2 three times and then 0, and the
        // following draw starts at 1.
        const auto& [itemId, count] = kind.prizes[kind.next++ % kind.prizes.size()];
        reply += "|0#" + intToString(itemId) + "#" + intToString(count) + "#0";
    }
    return FakeGameReply::success(reply);
}

FakeGameReply QuestPeer::handInEventTask(const FakeGameRequest& request) {
    const int id = stringToInt(requestParam(request.params, "id"));
    // Tested before the insertion, so only ids of the event table enter m_eventsHandedIn.
    if (m_eventTasks.count(id) == 0) {
        return FakeGameReply::status('0', "2");
    }
    if (!m_eventsHandedIn.emplace(requestParam(request.params, "userid"), id).second) {
        return FakeGameReply::status('0', "1");
    }
    return FakeGameReply::success("");
}

QuestPeer::SignIn& QuestPeer::signInOf(Account& account, const std::string& userId) const {
    SignIn& signIn = account.signIn;
    if (signIn.read) {
        return signIn;
    }
    // Set before the sources are asked, so they are consulted once per account; later calls return
    // the stored state with the claims made since.
    signIn.read = true;
    // The texts after the replies' status.
    const auto textOf = [&userId](const LoginSource& source) {
        // An unset source counts as an empty reply, and a reply without '#' also gives an empty
        // text.
        const std::string reply = source ? source(userId) : std::string();
        const size_t payload = reply.find('#');
        return payload == std::string::npos ? std::string() : reply.substr(payload + 1);
    };
    // A temporary EveryDay serves only as the parser; its results are copied out, and claims then
    // change the copies.
    EveryDay sample;
    sample.parseItemList(textOf(m_signInMonth));
    sample.parseReceiveInfo(textOf(m_signInCounters));
    signIn.month = sample.getItemList();
    signIn.signedDays = sample.getSignedDays();
    signIn.receivedToday = sample.getReceivedToday();
    return signIn;
}

// receivedToday drives the claim: 0 means nothing taken, 1 the plain reward, 2 the doubled one.
// For a day worth 50, a plain claim pays 50 and sets 1; if the VIP level then qualifies, a second
// claim pays the other 50 and sets 2.
FakeGameReply QuestPeer::claimSignIn(Account& account, const std::string& userId) const {
    SignIn& signIn = signInOf(account, userId);
    const int days = static_cast<int>(signIn.month.size());
    int count = 0;
    const EveryDayItem* day = nullptr;
    if (signIn.receivedToday <= 0) {
        if (signIn.signedDays < 0 || signIn.signedDays >= days) {
            return FakeGameReply::status('0', "本月签到奖励已全部领取");
        }
        // signedDays is the number of days already signed and so also the zero-based index of the
        // next one: with 4 signed, index 4 is the fifth day.
        day = &signIn.month[static_cast<size_t>(signIn.signedDays)];
        const bool doubled = EveryDay::earnsDouble(*day, account.vipLevel);
        count = doubled ? day->count * 2 : day->count;
        ++signIn.signedDays;
        signIn.receivedToday = doubled ? 2 : 1;
    } else {
        if (signIn.receivedToday == 1 && signIn.signedDays >= 1 && signIn.signedDays <= days) {
            // The first claim has already advanced signedDays, so today's entry lies one position
            // back. The range test keeps that index inside the month.
            day = &signIn.month[static_cast<size_t>(signIn.signedDays - 1)];
        }
        // The null test comes first because earnsDouble needs a day. Past this point day is set on
        // both paths, as the reply relies on.
        if (!day || !EveryDay::earnsDouble(*day, account.vipLevel)) {
            return FakeGameReply::status('0', "今日奖励已领取");
        }
        // Only the missing half is paid, and signedDays stays put because the day was counted at
        // the plain claim.
        count = day->count;
        signIn.receivedToday = 2;
    }
    return FakeGameReply::success(intToString(signIn.signedDays) + "|0#" + intToString(day->itemId) + "#" +
                                  intToString(count) + "#0");
}
