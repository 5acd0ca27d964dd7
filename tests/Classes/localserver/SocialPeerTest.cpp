/*
 * Sends the demo server's social requests (profiles, friends, invitations, name searches, mails)
 * through CWeb and checks what the game hears back. SetUp installs a SocialPeer on the fixture's
 * server and starts a GameLog that writes the posted events into m_events. A test makes a request,
 * then answer() waits for the reply and drains that vector, so an expectation covers just the
 * requests since the last drain. Refusals without an event show as popups, counted apart. Tests
 * change the asking player by storing other credentials.
 */
#include "Classes/localserver/SocialPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/LegionFormation.h"
#include "Classes/localserver/DemoAccounts.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/WebEvent.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxCredentialStore.h"
#include "tests/support/GameLog.h"
#include "tests/support/GameServerFixture.h"

namespace gx::test {
namespace {

using Log = std::vector<std::string>;

// kWebEventPlayerProfiles is not in the list, so a profiles answer leaves the log empty;
// ProfilesHeard picks its payload up instead. An event left out here cannot show in an expected
// log.
constexpr int kEvents[] = {kWebEventNothingNew,         kWebEventFriendInvited,    kWebEventFriendRemoved,
                           kWebEventPlayersFound,       kWebEventNoPlayerFound,    kWebEventFriendAccepted,
                           kWebEventFriendAcceptFailed, kWebEventMailSent,         kWebEventNoPlayerProfiles,
                           kWebEventStrangers,          kWebEventFriendList,       kWebEventMailList,
                           kWebEventRewardMailClaimed,  kWebEventRewardMailRefused};
constexpr const char* kNoNotifications[] = {"none"};

CWeb* web() {
    return CWeb::getInstance();
}

// The social world of the demo server, through the game's own client.
class SocialPeerTest : public GameServerFixture {
protected:
    // The peer is installed before the page shows, and the log starts last, so events posted
    // before that point stay out of m_events.
    void SetUp() override {
        GameServerFixture::SetUp();
        SocialPeer::install(m_server);
        ASSERT_NO_FATAL_FAILURE(showLoadingPage());
        m_log = std::make_unique<GameLog>(kEvents, kNoNotifications, m_events);
    }
    void TearDown() override {
        m_log.reset();
        GameServerFixture::TearDown();
    }

    // The events the request brought, forgotten afterwards.
    Log answer() {
        // EXPECT rather than ASSERT: GoogleTest's ASSERT macros return without a value, which does
        // not compile in a function returning a Log.
        EXPECT_TRUE(waitForAnswers());
        Log events;
        // The swap empties the very vector GameLog writes to, so the next request starts from an
        // empty log.
        events.swap(m_events);
        return events;
    }

    // Declared before m_log and so destroyed after it, since the log writes into this vector.
    Log m_events;
    std::unique_ptr<GameLog> m_log;
};

// Keeps the payload of the last profiles answer heard.
struct ProfilesHeard : GameListener {
    // Holds a reference to the caller's string, so the string has to be declared before the
    // listener and outlive it.
    explicit ProfilesHeard(std::string& body) : body(body) { addListener(kWebEventPlayerProfiles, this); }
    void onEvent(int, std::string payload) override { body = payload; }
    std::string& body;
};

TEST_F(SocialPeerTest, ProfilesComeInTheOrderAskedJoinedByCarets) {
    std::string body;
    ProfilesHeard profiles(body);
    // Asks for two known ids around an unknown one: 99999 is left out of the answer without
    // failing it, so two pieces come back, 10004 first.
    web()->GetPlayerInfo({{"id", "10004,99999,10002"}});
    EXPECT_EQ(answer(), Log{});
    ASSERT_EQ(body.substr(0, 2), "1#");
    const std::vector<std::string> pieces = splitString(body.substr(2), "^");
    ASSERT_EQ(pieces.size(), 2u);
    const std::vector<std::string> second = splitString(pieces[1], "%");
    ASSERT_EQ(second.size(), 9u);
    // The ninth field depends on the clock, so the first eight are compared exactly and the time
    // apart, within 60 seconds of now minus 1800.
    EXPECT_EQ(std::vector<std::string>(second.begin(), second.end() - 1),
              (std::vector<std::string>{"10002", "老将", "820", "640", "5200", "20", "3", "110002"}));
    const long long halfAnHourAgo = static_cast<long long>(std::time(nullptr)) - 1800;
    EXPECT_NEAR(static_cast<double>(stringToInt64(second[8])), static_cast<double>(halfAnHourAgo), 60.0);
    EXPECT_EQ(splitString(pieces[0], "%")[1], "青州刺史");

    web()->GetPlayerInfo({{"id", "99999"}});
    EXPECT_EQ(answer(), Log{"event 71: 0#0"});
}

TEST_F(SocialPeerTest, FriendsAreKeptForTheRun) {
    web()->updateFriend();
    EXPECT_EQ(answer(), Log{"event 73: 10002,10003"});
    // addFriend takes the id of an invitation mail, not of a player: mail 4 comes from 10010, who
    // becomes the friend. Mail 1 is no invitation, hence the different refusal payloads 1 and 0.
    web()->addFriend(4);
    EXPECT_EQ(answer(), Log{"event 39: 1#10010"}) << "the invitation mail's sender";
    web()->addFriend(4);
    EXPECT_EQ(answer(), Log{"event 40: 1"}) << "friends already";
    web()->addFriend(1);
    EXPECT_EQ(answer(), Log{"event 40: 0"}) << "no invitation";
    web()->deleteFriend("10002");
    EXPECT_EQ(answer(), Log{"event 33: 1#10002"});
    web()->updateFriend();
    EXPECT_EQ(answer(), Log{"event 73: 10003,10010"});
}

TEST_F(SocialPeerTest, EachDemoAccountHasItsOwnFriends) {
    web()->addFriend(4);
    EXPECT_EQ(answer(), Log{"event 39: 1#10010"});
    // Requests from here on come from player 10002, against the same peer. His list lacks 10010,
    // whom the first player just befriended, and mail 4 is still open to him.
    ASSERT_TRUE(GxCredentialStore::setStrings({{"userID", "10002"}, {"userPassWord", "tavrel-veteran"}}));
    web()->updateFriend();
    EXPECT_EQ(answer(), Log{"event 73: 10001,10003"}) << "the returning player's";
    web()->addFriend(4);
    EXPECT_EQ(answer(), Log{"event 39: 1#10010"}) << "invited too";
    // The name 老将 of player 10002 holds this text, yet he is the one asking.
    web()->searchFriend("老");
    EXPECT_EQ(answer(), Log{"event 35: "}) << "not the asking player himself";
    web()->SendFriend("10002");
    EXPECT_EQ(answer(), Log{});
    EXPECT_EQ(popups().size(), 1u) << "no invitation to himself";
}

TEST_F(SocialPeerTest, InvitationsGoToKnownPlayersWhoAreNoFriends) {
    web()->SendFriend("10004");
    EXPECT_EQ(answer(), Log{"event 31: 1#10004"});
    for (const char* id : {"10002", "99999"}) {
        web()->SendFriend(id);
        EXPECT_EQ(answer(), Log{}) << id;
    }
    EXPECT_EQ(popups().size(), 2u) << "refused";
}

TEST_F(SocialPeerTest, SearchesMatchAPartOfTheName) {
    web()->searchFriend("州");
    EXPECT_EQ(answer(), Log{"event 35: 10004,10008"});
    // A search without a match still succeeds with an empty list (event 35), while an empty text
    // is refused (event 36).
    web()->searchFriend("诸葛");
    EXPECT_EQ(answer(), Log{"event 35: "});
    web()->searchFriend("");
    EXPECT_EQ(answer(), Log{"event 36: 0"});
    web()->searchFriend("州#%$,;|^");
    EXPECT_EQ(answer(), Log{"event 35: "}) << "the answer carries ids only, never the text";
}

TEST_F(SocialPeerTest, MailsSentAfterTheTimeAskedAndEachRewardOncePerAccount) {
    web()->GetMail("0");
    const Log listed = answer();
    ASSERT_EQ(listed.size(), 1u);
    const std::vector<std::string> mails =
        splitString(listed[0].substr(std::string("event 75: ").size()), "%");
    ASSERT_EQ(mails.size(), 4u);
    std::vector<std::string> heads;
    for (const std::string& text : mails) {
        const std::vector<std::string> field = splitString(text, "#");
        ASSERT_EQ(field.size(), 7u) << text;
        heads.push_back(field[0] + "," + field[3] + "," + field[4] + "," + field[6]);
    }
    EXPECT_EQ(heads, (std::vector<std::string>{"1,0,0,", "2,0,3,10,5000$5001,3", "3,10003,0,", "4,10010,1,"}))
        << "id, sender, type, attachments";
    web()->GetMail(std::to_string(static_cast<long long>(std::time(nullptr)) + 10));
    EXPECT_EQ(answer(), Log{"event 0: 0"}) << "nothing newer";

    // The claim spells out mail 2's attachments: 10,5000 comes back as 5#10#5000#0 and 5001,3 as
    // 5#5001#3#0, after a head naming the mail.
    web()->GetSystemRewardMail(2);
    EXPECT_EQ(answer(), Log{"event 77: 0#2|5#10#5000#0|5#5001#3#0"});
    web()->GetSystemRewardMail(2);
    EXPECT_EQ(answer(), (Log{"event 0: 0", "event 78: 0"})) << "claimed before";
    web()->GetSystemRewardMail(3);
    EXPECT_EQ(answer(), (Log{"event 0: 0", "event 78: 0"})) << "no reward";
    ASSERT_TRUE(GxCredentialStore::setStrings({{"userID", "10002"}, {"userPassWord", "tavrel-veteran"}}));
    web()->GetSystemRewardMail(2);
    EXPECT_EQ(answer(), Log{"event 77: 0#2|5#10#5000#0|5#5001#3#0"}) << "the other account's";

    web()->SendMail("明日再战", "江东小霸王", 10003);
    EXPECT_EQ(answer(), Log{"event 41: 1#1"});
}

// The receiver's list cuts mails at "#" and fields at "%" and reads a body whole: a letter holding either is
// refused as the letter window refuses it, one holding the other separators is accepted, and the list
// still reads as the same four mails.
TEST_F(SocialPeerTest, ALetterHoldingAMailListSeparatorIsRefused) {
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"明日#再战", false}, {"明日%再战", false}, {"明日$再战", true}, {"明日,再战", true},
        {"明日;再战", true},  {"明日|再战", true},  {"明日^再战", true},
    };
    size_t refusals = 0;
    for (const Case& c : cases) {
        web()->SendMail(c.text, "", 10002);
        // An accepted letter posts event 41; a refused one posts nothing and adds a popup, so
        // refusals runs up over the loop to 2.
        EXPECT_EQ(answer(), c.accepted ? Log{"event 41: 1#1"} : Log{}) << c.text;
        refusals += c.accepted ? 0 : 1;
        EXPECT_EQ(popups().size(), refusals) << c.text << ": a refusal shows the error popup";
    }
    web()->GetMail("0");
    const Log listed = answer();
    ASSERT_EQ(listed.size(), 1u);
    const std::vector<std::string> mails =
        splitString(listed[0].substr(std::string("event 75: ").size()), "%");
    ASSERT_EQ(mails.size(), 4u);
    for (const std::string& mail : mails) {
        EXPECT_EQ(countFields(mail, "#"), 7u) << mail;
    }
}

// An accepted invitation is answered: it leaves the mailbox of the account that accepted it, and of no other.
TEST_F(SocialPeerTest, AnAcceptedInvitationLeavesTheMailbox) {
    const auto mailIds = [this] {
        web()->GetMail("0");
        const Log listed = answer();
        std::vector<int> ids;
        for (const std::string& mail :
             splitString(listed.at(0).substr(std::string("event 75: ").size()), "%")) {
            // Reads the number at the start of the mail, its id, and stops at the first #.
            ids.push_back(stringToInt(mail));
        }
        return ids;
    };
    web()->addFriend(4);
    EXPECT_EQ(answer(), Log{"event 39: 1#10010"});
    EXPECT_EQ(mailIds(), (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(GxCredentialStore::setStrings({{"userID", "10002"}, {"userPassWord", "tavrel-veteran"}}));
    EXPECT_EQ(mailIds(), (std::vector<int>{1, 2, 3, 4})) << "the returning player's";
}

// With the demo accounts, a demo player's profile tells the attack, defence and hit points of his selected
// legion: the power others see of him is the one his legion editor shows, as the game reckons it from the
// same login.
TEST_F(SocialPeerTest, ADemoPlayersPowerIsTheOneHisLegionEditorShows) {
    std::string login = gxReadFile(std::string(GX_FIXTURES_DIR) + "/login/GetInfo.txt");
    // Line breaks at the end would become part of the last field. For a text of nothing else npos
    // + 1 is 0, and the erase empties it.
    login.erase(login.find_last_not_of("\r\n") + 1);
    // A second install, now with demo accounts whose login text is the fixture for the login
    // action and empty for other actions.
    SocialPeer::install(m_server, std::make_shared<DemoAccounts>(
                                      [login](const std::string& action, const std::string&) {
                                          return action == DemoAccounts::kLoginAction ? login : std::string();
                                      },
                                      std::string(GX_RES_DIR) + "/Data/"));
    GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/"});
    ASSERT_TRUE(DB_User::getInstance()->parseUserInfo(login));
    const int editor = CFormationConfig::getInstance()->getCurrentFormation()->getPower();
    EXPECT_GT(editor, 600) << "more than the world's own numbers for him";

    std::string body;
    ProfilesHeard profiles(body);
    web()->GetPlayerInfo({{"id", "10001"}});
    ASSERT_TRUE(waitForAnswers());
    OtherPlayerInfo profile;
    // Skips the 1# in front; the min keeps substr from throwing on a body shorter than two
    // characters.
    ASSERT_TRUE(profile.parse(body.substr(std::min<size_t>(body.size(), 2))));
    EXPECT_EQ(profile.getBattlePower(), editor);
}

TEST_F(SocialPeerTest, StrangersAreTheRecommendedPlayers) {
    // The list holds neither the asking player's friends 10002 and 10003 nor 10010, whose
    // invitation is still open.
    web()->RefashFirend();
    EXPECT_EQ(answer(), Log{"event 72: 10004,10005,10006,10007,10008,10009"});
}

}  // namespace
}  // namespace gx::test
