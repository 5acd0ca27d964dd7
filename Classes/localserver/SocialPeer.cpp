/*
 * Answers a client's social requests from a small fixed cast: player profiles, friend lists,
 * invitations, player search, the mailbox and its rewards. The routes share one SocialWorld, whose
 * methods match the "userid" to an account and return the result as one delimited string; sending
 * a mail only has its text checked. Players and mails are constant tables, so what changes is the
 * friends, the rewards claimed and the invitations accepted. That state lives in the DemoAccounts
 * passed to install, or in the world's own maps when there are none or, for friends and
 * invitations, when the userid is no demo account.
 */
#include "Classes/localserver/SocialPeer.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/localserver/DemoAccounts.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/social/CMail.h"

namespace {

// The rows of kPlayers are filled by position, so the order of the fields must match them. The
// name is a bare pointer: to a literal in the table, but into m_names in a copy made by ownedBy.
struct DemoPlayer {
    int id;
    const char* name;
    int attack;
    int defence;
    int hitPoints;
    int level;
    int officeGrade;
    int avatarId;
    // When the player last logged in, before the server's clock.
    int secondsAgo;
};

constexpr int kHour = 3600;
constexpr int kDay = 86400;

// Every id in kFirstFriends and kRecommended, and every mail sender but 0, has a row here, so a
// client can ask for the profile of each id it is given. For the accounts in kFirstFriends the
// name, level and three battle values are only fallbacks once there are demo accounts.
const DemoPlayer kPlayers[] = {
    {10001, "主公", 180, 120, 1200, 1, 0, 110001, 0},
    {10002, "老将", 820, 640, 5200, 20, 3, 110002, 30 * 60},
    {10003, "江东小霸王", 760, 700, 4800, 16, 2, 110003, 3 * kDay},
    {10004, "青州刺史", 430, 380, 2600, 9, 1, 110002, 20 * 60},
    {10005, "虎痴将军", 510, 420, 3100, 11, 1, 110001, 5 * kHour},
    {10006, "凤雏先生", 390, 450, 2400, 8, 0, 110003, 26 * kHour},
    {10007, "西凉铁骑", 600, 380, 3600, 13, 2, 110002, 9 * kDay},
    {10008, "荆州牧", 350, 330, 2200, 7, 0, 110001, 40 * kDay},
    {10009, "锦帆游侠", 470, 360, 2800, 10, 1, 110003, 150 * kDay},
    {10010, "南阳隐士", 880, 720, 6000, 21, 4, 110002, 2 * kHour},
    {10011, "陶朱公", 980, 860, 7600, 30, 5, 110025, 10 * 60},
};

// The demo players' friends at the start, as their login data names them; any other account is taken for
// the new player.
constexpr int kNewPlayer = 10001;
// The keys also decide which userids count as demo accounts (accountOf, ownedBy). kNewPlayer has
// to stay among them, because friendsOf looks its list up with at(), which throws for a missing
// key.
const std::map<int, std::vector<int>> kFirstFriends = {
    {10001, {10002, 10003}}, {10002, {10001, 10003}}, {10011, {10001, 10002}}};
// No key of kFirstFriends may appear here: strangers() leaves out friends but does not check for
// the asker, who would be offered himself.
const std::vector<int> kRecommended = {10004, 10005, 10006, 10007, 10008, 10009};

// Title, body and attachments go unescaped into a list split by "#" and "%", so none of them may
// contain either character.
struct DemoMail {
    int id;
    const char* title;
    const char* body;
    int senderId;
    int type;
    // Sent this long before the world began.
    int secondsBefore;
    // Listed with the mail but never credited; rewards is what gets credited. Neither is derived
    // from the other, so they must be changed together: in mail 2, "10,5000$5001,3" and
    // "5#10#5000#0|5#5001#3#0" both stand for 5000 of 10 and 3 of 5001.
    const char* attachments;
    // What claiming it credits, once per account: records "5#type#amount#value" joined by "|".
    const char* rewards;
};

// Only a mail of this type can be accepted through addFriend; its senderId is the friend gained.
constexpr int kInvitationType = 1;
// The login data field with the friend ids joined by ",", read by friendsOf and written by
// writeFriends.
constexpr size_t kFriendsField = 16;
// This key and the next share the account's texts, each holding mail ids joined by ",", so they
// must differ from each other.
constexpr const char* kClaimedRecord = "SocialPeer/mails claimed";
// The invitations accepted: they leave the mailbox.
constexpr const char* kAcceptedRecord = "SocialPeer/invitations accepted";

// Every account's mailbox: a notice, a reward mail of copper and an item, a letter from the friend both
// demo players have, and an invitation.
const DemoMail kMails[] = {
    {1, "系统公告", "欢迎来到三国乱世！每日签到可领取奖励，军团等级越高，可结交的好友越多。", 0, 0, 2 * kDay,
     "", ""},
    {2, "新手奖励", "主公初临乱世，特赠铜钱与粮草，望早日一统天下。", 0, 3, kDay, "10,5000$5001,3",
     "5#10#5000#0|5#5001#3#0"},
    {3, "来信", "主公，明日共赴虎牢关，不见不散。", 10003, 0, 5 * kHour, "", ""},
    {4, "好友邀请", "久闻主公大名，愿结为好友。", 10010, kInvitationType, 2 * kHour, "", ""},
};

// The pointer leads into the constant table and stays valid without the lock; an unknown id gives
// null, which callers must check.
const DemoMail* findMail(int id) {
    for (const DemoMail& mail : kMails) {
        if (mail.id == id) {
            return &mail;
        }
    }
    return nullptr;
}

// The common "0#0" reply. It also stands for an empty mailbox, while addFriend answers "0#1" for
// someone who is already a friend.
FakeGameReply refused() {
    return FakeGameReply::status('0', "0");
}

// What the routes share: whom each demo account has for friends.
class SocialWorld {
public:
    // The accounts may be null; the world then keeps all its state in its own maps.
    explicit SocialWorld(std::shared_ptr<DemoAccounts> accounts) : m_accounts(std::move(accounts)) {}

    // Takes several ids joined by "," and joins the profiles by "^". Unknown ids are skipped, so
    // the reply can hold fewer profiles than ids asked for; it is refused only when none is known.
    FakeGameReply playerInfo(const FakeGameRequest& request) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string profiles;
        for (const int id : idsOf(request)) {
            if (const DemoPlayer* player = find(id)) {
                profiles += (profiles.empty() ? "" : "^") + profile(ownedBy(*player));
            }
        }
        return profiles.empty() ? refused() : FakeGameReply::success(profiles);
    }

    FakeGameReply friendList(const FakeGameRequest& request) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return FakeGameReply::success(joinInts(friendsOf(request)));
    }

    // The "id" is the mail's, not the player's: accepting mail 4 adds player 10010 and answers
    // with 10010. Only the asker's list grows; the sender's own list is left as it is.
    FakeGameReply addFriend(const FakeGameRequest& request) {
        const DemoMail* invitation = findMail(number(request, "id"));
        if (!invitation || invitation->type != kInvitationType) {
            return refused();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<int>& friends = friendsOf(request);
        if (contains(friends, invitation->senderId)) {
            return FakeGameReply::status('0', "1");
        }
        // The reference points into m_friends. Calling friendsOf again before writeFriends would
        // reload a demo account's list from its login data and lose the new friend.
        friends.push_back(invitation->senderId);
        writeFriends(request);
        accept(request, invitation->id);
        return FakeGameReply::success(intToString(invitation->senderId));
    }

    // Removes the friend from the asker's list only. A known player who is not a friend is
    // answered with success too, so repeating the request does no harm.
    FakeGameReply deleteFriend(const FakeGameRequest& request) {
        const int id = number(request, "id");
        if (!find(id)) {
            return refused();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<int>& friends = friendsOf(request);
        friends.erase(std::remove(friends.begin(), friends.end(), id), friends.end());
        writeFriends(request);
        return FakeGameReply::success(intToString(id));
    }

    // Only checks that the invitation makes sense: a known player, not the asker and not yet a
    // friend. Nothing is stored, so the other player's mailbox and friends do not change.
    FakeGameReply sendInvitation(const FakeGameRequest& request) {
        const int id = number(request, "id");
        // Needed even for this check, because friendsOf may insert or refresh an entry of
        // m_friends.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!find(id) || id == accountOf(request) || contains(friendsOf(request), id)) {
            return refused();
        }
        return FakeGameReply::success(intToString(id));
    }

    // Reads constant tables only, hence no lock. Any part of a name matches and the asker is left
    // out: "公" sent by 10001 finds 10011 but not 10001 himself. No match is still a success, with
    // no ids.
    FakeGameReply search(const FakeGameRequest& request) const {
        const std::string text = requestParam(request.params, "str");
        if (text.empty()) {
            return refused();
        }
        std::vector<int> found;
        for (const DemoPlayer& player : kPlayers) {
            if (player.id != accountOf(request) && std::string(player.name).find(text) != std::string::npos) {
                found.push_back(player.id);
            }
        }
        return FakeGameReply::success(joinInts(found));
    }

    FakeGameReply strangers(const FakeGameRequest& request) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::vector<int>& friends = friendsOf(request);
        std::vector<int> offered;
        for (const int id : kRecommended) {
            if (!contains(friends, id)) {
                offered.push_back(id);
            }
        }
        return FakeGameReply::success(joinInts(offered));
    }

    // The mails sent after "time", joined by "%", but the invitations the account accepted; "0#0" when there
    // are none.
    FakeGameReply mails(const FakeGameRequest& request) {
        // The lock must not be held here: acceptedBy takes m_mutex itself, and a std::mutex cannot
        // be locked twice by one thread.
        const long long since = number(request, "time");
        const std::vector<int> accepted = acceptedBy(request);
        std::string listed;
        for (const DemoMail& mail : kMails) {
            // Fixed for the life of the world, so a client can pass the newest time it has seen
            // and get only later mails. With m_start at 1000000 the mails date from 827200,
            // 913600, 982000 and 992800; a "time" of 913600 lists mails 3 and 4, as the comparison
            // is strict.
            const long long sentAt = m_start - mail.secondsBefore;
            if (sentAt > since && !contains(accepted, mail.id)) {
                listed += (listed.empty() ? "" : "%") + intToString(mail.id) + "#" + mail.title + "#" +
                          mail.body + "#" + intToString(mail.senderId) + "#" + intToString(mail.type) + "#" +
                          std::to_string(sentAt) + "#" + mail.attachments;
            }
        }
        return listed.empty() ? refused() : FakeGameReply::success(listed);
    }

    // Only mails with rewards can be claimed, which is mail 2 alone; its success text is
    // "0#2|5#10#5000#0|5#5001#3#0".
    FakeGameReply claimReward(const FakeGameRequest& request) {
        const DemoMail* mail = findMail(number(request, "id"));
        if (!mail || std::string(mail->rewards).empty()) {
            return refused();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_accounts) {
            // The check, the record and the credit happen within one update of the account, so a
            // second claim finds the id recorded and credits nothing.
            return m_accounts->update(
                requestParam(request.params, "userid"), [&](DemoAccounts::Account& account) {
                    std::string& claimed = account.texts[kClaimedRecord];
                    const std::vector<int> ids = splitToInts(claimed, ",");
                    if (contains(ids, mail->id)) {
                        return refused();
                    }
                    claimed += (claimed.empty() ? "" : ",") + intToString(mail->id);
                    m_accounts->creditRecords(account, mail->rewards);
                    return FakeGameReply::success("0#" + intToString(mail->id) + "|" + mail->rewards);
                });
        }
        // Without demo accounts nothing is credited; the set only remembers the claim, and insert
        // reports false when the id was already there.
        if (!m_claimed[accountOf(request)].insert(mail->id).second) {
            return refused();
        }
        return FakeGameReply::success("0#" + intToString(mail->id) + "|" + mail->rewards);
    }

private:
    static const DemoPlayer* find(int id) {
        for (const DemoPlayer& player : kPlayers) {
            if (player.id == id) {
                return &player;
            }
        }
        return nullptr;
    }

    // The player as his demo account now stands: its name, level, and the attack, defence and hit points of
    // its selected legion, whose power (attack + defence + a quarter of the hit points) is the one the
    // player's legion editor shows.
    DemoPlayer ownedBy(const DemoPlayer& player) {
        // Works on a copy, since the table is constant. Players who are no demo accounts come back
        // with their table values.
        DemoPlayer owned = player;
        if (m_accounts && kFirstFriends.count(player.id) != 0) {
            m_accounts->update(intToString(player.id), [&owned, this](DemoAccounts::Account& account) {
                m_names[owned.id] = account.field(DemoAccounts::kNameField);
                owned.level = static_cast<int>(account.number(DemoAccounts::kLevelField));
                const LegionPower legion = m_accounts->legionPower(account);
                owned.attack = legion.atkSum;
                owned.defence = legion.defSum;
                owned.hitPoints = legion.hpSum;
                return 0;
            });
            // The pointer holds until this player's entry in m_names is next assigned, so the
            // caller must build the profile while still under the lock. An account without a name
            // shows the table's.
            owned.name = m_names[owned.id].empty() ? player.name : m_names[owned.id].c_str();
        }
        return owned;
    }

    // Nine values joined by "%", in an order the client relies on. The last login is counted back
    // from the present clock, so it moves along with it: player 10002 always appears as last seen
    // 1800 s ago.
    static std::string profile(const DemoPlayer& player) {
        const long long lastOnline = static_cast<long long>(FakeGameServer::now()) - player.secondsAgo;
        return intToString(player.id) + "%" + player.name + "%" + intToString(player.attack) + "%" +
               intToString(player.defence) + "%" + intToString(player.hitPoints) + "%" +
               intToString(player.level) + "%" + intToString(player.officeGrade) + "%" +
               intToString(player.avatarId) + "%" + std::to_string(lastOnline);
    }

    static int number(const FakeGameRequest& request, const char* key) {
        return stringToInt(requestParam(request.params, key));
    }

    static std::vector<int> idsOf(const FakeGameRequest& request) {
        return splitToInts(requestParam(request.params, "id"), ",");
    }

    // Always returns a key of kFirstFriends: 10002 stays 10002, while 10004, a player without an
    // account, becomes 10001. Such askers therefore share one friend list in m_friends.
    static int accountOf(const FakeGameRequest& request) {
        const int account = number(request, "userid");
        return kFirstFriends.count(account) ? account : kNewPlayer;
    }

    static bool contains(const std::vector<int>& ids, int id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    // Under the lock: the account's friends, as they stand in this run; with the demo accounts, read from
    // its login data at each request (and written back by writeFriends).
    std::vector<int>& friendsOf(const FakeGameRequest& request) {
        const int account = accountOf(request);
        auto kept = m_friends.find(account);
        if (kept == m_friends.end()) {
            kept = m_friends.emplace(account, kFirstFriends.at(account)).first;
        }
        // Only an asker who really is the demo account reads its login data; one merely taken for
        // the new player gets the list as last held in memory.
        if (m_accounts && account == number(request, "userid")) {
            kept->second = m_accounts->update(intToString(account), [](DemoAccounts::Account& state) {
                return splitToInts(state.field(kFriendsField), ",");
            });
        }
        return kept->second;
    }

    // Under the lock: keeps the invitation the account accepted; a demo account's, with its state.
    void accept(const FakeGameRequest& request, int mailId) {
        // An invitation accepted again after the friend was deleted adds its id a second time to a
        // demo account's text, which does not matter, as the list is only searched.
        if (!ownsState(request)) {
            m_accepted[accountOf(request)].insert(mailId);
            return;
        }
        m_accounts->update(requestParam(request.params, "userid"), [mailId](DemoAccounts::Account& account) {
            std::string& accepted = account.texts[kAcceptedRecord];
            accepted += (accepted.empty() ? "" : ",") + intToString(mailId);
            return 0;
        });
    }

    // Locks by itself, unlike the helpers around it, and returns a copy that can be used after the
    // lock is released.
    std::vector<int> acceptedBy(const FakeGameRequest& request) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!ownsState(request)) {
            const std::set<int>& accepted = m_accepted[accountOf(request)];
            return std::vector<int>(accepted.begin(), accepted.end());
        }
        return m_accounts->update(requestParam(request.params, "userid"), [](DemoAccounts::Account& account) {
            const auto accepted = account.texts.find(kAcceptedRecord);
            return accepted == account.texts.end() ? std::vector<int>() : splitToInts(accepted->second, ",");
        });
    }

    // Whether the asking account is a demo account whose state the demo accounts keep.
    bool ownsState(const FakeGameRequest& request) const {
        return m_accounts && accountOf(request) == number(request, "userid");
    }

    // Under the lock: the account's friends into its login data.
    void writeFriends(const FakeGameRequest& request) {
        // Call it only after friendsOf in the same request: m_friends[account] would otherwise
        // create an empty list and write that over the account's friends.
        const int account = accountOf(request);
        if (m_accounts && account == number(request, "userid")) {
            const std::string friends = joinInts(m_friends[account]);
            m_accounts->update(intToString(account), [&friends](DemoAccounts::Account& state) {
                state.setField(kFriendsField, friends);
                return 0;
            });
        }
    }

    const std::shared_ptr<DemoAccounts> m_accounts;
    // The demo players' names as their accounts have them, which the profiles point at.
    std::map<int, std::string> m_names;
    // The server's clock when the world began: the mails were sent before it.
    const long long m_start = static_cast<long long>(FakeGameServer::now());
    // Guards the maps below and m_names. Where both are needed it is taken before the account's
    // update, an order new methods should keep.
    std::mutex m_mutex;
    // A std::map because friendsOf hands out references to its lists, which stay valid when other
    // accounts are inserted.
    std::map<int, std::vector<int>> m_friends;
    // The reward mails claimed and the invitations accepted, by account.
    std::map<int, std::set<int>> m_claimed;
    std::map<int, std::set<int>> m_accepted;
};

}  // namespace

// Each handler holds a share of the world, which thus lives as long as the routes do. The route
// names are matched as text, so their spelling must stay what the client sends.
void SocialPeer::install(FakeGameServer& server, std::shared_ptr<DemoAccounts> accounts) {
    auto world = std::make_shared<SocialWorld>(std::move(accounts));
    server.route("User/GetPlayerInfo",
                 [world](const FakeGameRequest& request) { return world->playerInfo(request); });
    server.route("User/getfirned",
                 [world](const FakeGameRequest& request) { return world->friendList(request); });
    server.route("User/addFriend",
                 [world](const FakeGameRequest& request) { return world->addFriend(request); });
    server.route("User/DelFriend",
                 [world](const FakeGameRequest& request) { return world->deleteFriend(request); });
    server.route("User/SendFriend",
                 [world](const FakeGameRequest& request) { return world->sendInvitation(request); });
    server.route("User/SearchFriend",
                 [world](const FakeGameRequest& request) { return world->search(request); });
    server.route("User/GetMail", [world](const FakeGameRequest& request) { return world->mails(request); });
    server.route("User/get_mail_item",
                 [world](const FakeGameRequest& request) { return world->claimReward(request); });
    // Needs no world, since the mail is not stored. A text with one of the list separators is
    // refused because it would break up a mail list it was placed in.
    server.route("User/SendMail", [](const FakeGameRequest& request) {
        const std::string text = requestParam(request.params, "text");
        return text.find_first_of(CMail::kListSeparators) != std::string::npos ? refused()
                                                                               : FakeGameReply::success("1");
    });
    server.route("User/RefashFirend",
                 [world](const FakeGameRequest& request) { return world->strangers(request); });
}
