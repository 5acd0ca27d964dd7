/*
 * Merges the player into the event's listed leaders and answers either his rank alone or the whole
 * ranking. Both go through ranked, which parses the list, sorts it by merit, inserts the player
 * and raises the ranks down the list, so the two answers agree. answer runs inside
 * DemoAccounts::update, so merit, name and legion are read from one state of the account.
 */
#include "Classes/localserver/EventRankPeer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/localserver/DemoAccounts.h"

namespace {

using Row = EventRankPeer::Row;

// The row id in front counts too, though its value is not read: text numbers the rows anew.
constexpr size_t kRowFields = 6;

// An entry with fewer than six fields is dropped, and a negative merit counts as 0.
std::vector<Row> parseRows(const std::string& listed) {
    std::vector<Row> rows;
    forEachField(listed, "#", [&rows](std::string_view entry) {
        const std::vector<std::string> fields = splitString(entry, ",");
        if (fields.size() < kRowFields) {
            return;
        }
        rows.push_back({fields[1], std::max(stringToInt(fields[2]), 0), stringToInt(fields[3]),
                        stringToInt(fields[4]), stringToInt(fields[5])});
    });
    return rows;
}

// The ranking, and the player's place in it (the rows' count when he is left out).
std::pair<std::vector<Row>, size_t> ranked(const std::string& listed, const Row& player) {
    std::vector<Row> rows = parseRows(listed);
    // Stable, so leaders of equal merit keep the order of the list.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.merit > b.merit; });
    size_t place = rows.size();
    if (player.merit > 0) {
        // The first row strictly below him, so he lands under those of equal merit. The place is
        // taken before the insert, which invalidates the iterator.
        const auto below = std::find_if(rows.begin(), rows.end(),
                                        [&player](const Row& row) { return row.merit < player.merit; });
        place = static_cast<size_t>(below - rows.begin());
        Row placed = player;
        // Merit 250 gives 100 - 25 = 75; from 990 on the rank is 1.
        placed.rank = std::max(1, EventRankPeer::kLastPlace - player.merit / EventRankPeer::kMeritPerPlace);
        rows.insert(below, placed);
    }
    // Has to follow the insert: a player at 75 moves a leader below him from demo rank 3 to 76.
    for (size_t i = 1; i < rows.size(); ++i) {
        rows[i].rank = std::max(rows[i].rank, saturatingSum(rows[i - 1].rank, 1));
    }
    return {rows, place};
}

// Clamped before the cast, so a 64-bit merit cannot wrap to a negative int.
int meritOf(const DemoAccounts::Account& account) {
    return static_cast<int>(std::clamp<int64_t>(account.number(DemoAccounts::kMeritField), 0, INT_MAX));
}

}  // namespace

std::vector<Row> EventRankPeer::ranking(const std::string& listed, const Row& player) {
    return ranked(listed, player).first;
}

// Only merit decides the place, so the other fields stay unset. Without merit the place equals the
// rows' count, which gives 0.
int EventRankPeer::rankOf(int merit, const std::string& listed) {
    Row player;
    player.merit = merit;
    const auto [rows, place] = ranked(listed, player);
    return place < rows.size() ? rows[place].rank : 0;
}

std::string EventRankPeer::text(const std::vector<Row>& rows) {
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        text += (i == 0 ? "" : "#") + intToString(static_cast<int>(i + 1)) + "," + row.name + "," +
                intToString(row.merit) + "," + intToString(row.head) + "," + intToString(row.rank) + "," +
                intToString(row.level);
    }
    return text;
}

EventRankPeer::EventRankPeer(std::shared_ptr<DemoAccounts> accounts) : m_accounts(std::move(accounts)) {}

void EventRankPeer::install(FakeGameServer& server, const std::shared_ptr<EventRankPeer>& peer) {
    for (const char* action : {kRankAction, kRankingAction}) {
        server.route(action, [peer](const FakeGameRequest& request) { return peer->answer(request); });
    }
}

FakeGameReply EventRankPeer::answer(const FakeGameRequest& request) {
    return m_accounts->update(requestParam(request.params, "userid"), [&](DemoAccounts::Account& account) {
        const std::string listed = m_accounts->demoText(account, kRankingAction);
        if (request.action == kRankAction) {
            const int standing = rankOf(meritOf(account), listed);
            return standing > 0 ? FakeGameReply::success(intToString(standing))
                                : FakeGameReply::status('0', "0");
        }
        Row player;
        player.name = account.field(DemoAccounts::kNameField);
        player.merit = meritOf(account);
        player.head = account.leadGeneral();
        player.level = static_cast<int>(account.number(DemoAccounts::kLevelField));
        return FakeGameReply::success(text(ranking(listed, player)));
    });
}
