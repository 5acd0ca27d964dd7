/*
 * Checks the mailbox singleton that fetches mails, merges them by id, keeps the list of read ids
 * on the device and claims rewards. The first mailbox() call makes it and sends the first request,
 * so replies, the stored list and the event log must be in place before that call. Results are
 * read from the mails held, from the stored list, from the parameters of the requests and from
 * m_events, where events and notices stand in the order they were posted.
 */
#include "Classes/social/CMailboxs.h"

#include <gtest/gtest.h>
#include <chrono>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/net/WebEvent.h"
#include "Classes/social/CMail.h"
#include "Classes/social/COtherPlayer.h"
#include "engine/files/GxFileUtils.h"
#include "engine/files/GxUserDefault.h"
#include "tests/Classes/social/SocialFixture.h"
#include "tests/support/GameLog.h"

namespace gx::test {
namespace {

using Log = std::vector<std::string>;
using Ids = std::vector<int>;

// The events that m_events can hold, beside the notice below. In the log 10026 is a mail removed,
// 10081 a reward claimed, 10087 the list changed and 10089 a mail read. Events the tests post
// themselves, such as kEventMailRemovedByServer, are not listed and leave no line.
constexpr int kEvents[] = {kWebEventNothingNew,
                           kWebEventRewardMailRefused,
                           CMailboxs::kEventMailRemoved,
                           CMailboxs::kEventRewardClaimed,
                           CMailboxs::kEventMailListChanged,
                           CMailboxs::kEventMailRead};
constexpr const char* kNotifications[] = {CMailboxs::kRemindNotice};

CMailboxs* mailbox() {
    return CMailboxs::getInstance();
}

// A mail as the server sends it; its sort key is its id.
std::string mail(int id, int type = 0, int sender = 0, const std::string& attachments = "") {
    // mail(3, 2) gives "3#标题3#正文#0#2#3#": seven fields, the last one empty without attachments.
    // Lacking the final '#', the text would have six fields and be refused.
    return std::to_string(id) + "#标题" + std::to_string(id) + "#正文#" + std::to_string(sender) + "#" +
           std::to_string(type) + "#" + std::to_string(id) + "#" + attachments;
}

std::string joined(const std::vector<std::string>& mails) {
    std::string text;
    for (const std::string& piece : mails) {
        // '%' goes between mails and not after the last; an empty list gives an empty text.
        text += (text.empty() ? "" : "%") + piece;
    }
    return text;
}

std::string storedSeenList() {
    return GxUserDefault::sharedUserDefault()->getStringForKey(CMailboxs::kSeenListKey);
}

// Ids come in the order getMails gives them, so comparisons also check the order of the mails.
Ids mailIds(bool onlyNew) {
    std::vector<CMail*> mails;
    mailbox()->getMails(mails);
    Ids ids;
    for (const CMail* kept : mails) {
        if (!onlyNew || kept->isNew()) {
            ids.push_back(kept->getId());
        }
    }
    return ids;
}

class CMailboxsTest : public SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        // The item table of the sample pack, for the rewards' grants.
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/"});
        // Made before the first mailbox() call, so that what the first answer announces is logged.
        m_log = std::make_unique<GameLog>(kEvents, kNotifications, m_events);
    }
    void TearDown() override {
        m_log.reset();
        SocialFixture::TearDown();
    }

    // Stores a read list, as an earlier run left it.
    static void storeSeenList(const std::string& text) {
        // Has to run before the first mailbox() call, since the first merge works from the stored
        // list.
        GxUserDefault::sharedUserDefault()->setStringForKey(CMailboxs::kSeenListKey, text);
        GxUserDefault::sharedUserDefault()->flush();
    }

    // Makes the mailbox, whose first request the server answers with these mails ("0#0" for none), and
    // forgets what that announced.
    void open(const std::vector<std::string>& mails) {
        // The reply is set first because making the mailbox sends the request at once.
        m_server.reply("User/GetMail", mails.empty() ? FakeGameReply::status('0', "0")
                                                     : FakeGameReply::success(joined(mails)));
        mailbox();
        ASSERT_TRUE(waitForAnswers());
        m_events.clear();
    }

    // Another request of the mailbox, answered with these mails.
    void fetch(const std::vector<std::string>& mails) {
        // With no mails this is a success with an empty text, unlike the status reply of open. The
        // events are not cleared here, so a test can check what the answer announced.
        m_server.reply("User/GetMail", FakeGameReply::success(joined(mails)));
        mailbox()->requestMails();
        ASSERT_TRUE(waitForAnswers());
    }

    std::vector<std::string> sentTimes() {
        EXPECT_TRUE(waitForAnswers());
        std::vector<std::string> times;
        for (const FakeGameRequest& request : m_server.requests("User/GetMail")) {
            // Times stand in the order the requests were sent, the mailbox's own first request
            // included.
            times.push_back(request.params.at("time"));
        }
        return times;
    }

    // Declared before m_log, so it is destroyed after the log that writes into it.
    Log m_events;
    std::unique_ptr<GameLog> m_log;
};

// The first merge and the read list stored on the device.
struct SeenCase {
    const char* name;
    // Ids of read mails joined with '#', the form in which markRead stores them.
    const char* stored;
    std::vector<std::string> mails;
    Ids kept;
    // Ids of the kept mails that are still new after the merge.
    Ids fresh;
    // What the merge leaves of the list: the stored ids whose mails were sent again.
    const char* storedAfter;
};

// GoogleTest finds this by the argument's type and prints the name in failures instead of the
// bytes of the struct.
void PrintTo(const SeenCase& c, std::ostream* os) {
    *os << c.name;
}

class CMailboxsFirstMergeTest : public CMailboxsTest, public ::testing::WithParamInterface<SeenCase> {};

TEST_P(CMailboxsFirstMergeTest, TheStoredReadListDecidesWhatIsNew) {
    const SeenCase& c = GetParam();
    storeSeenList(c.stored);
    m_server.reply("User/GetMail", FakeGameReply::success(joined(c.mails)));
    mailbox();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(mailIds(false), c.kept);
    EXPECT_EQ(mailIds(true), c.fresh);
    EXPECT_EQ(storedSeenList(), c.storedAfter);
    EXPECT_TRUE(mailbox()->isLoaded());
    EXPECT_EQ(mailbox()->hasNewMail(), !c.fresh.empty());
    // The notice comes before the list event, and both come once for the whole merge, not once for
    // each mail.
    EXPECT_EQ(m_events, (Log{"note MailboxRemindNotice: ", "event 10087: "}));
}

// With 3#7 stored and mails 3 and 5 sent, 3 is read, 5 is new and 7 drops out, which leaves 3 in
// the list. In the case on types, 4 and -1 lie outside the range and 7#短 has two fields of seven,
// so three of the seven mails are skipped. The function at the end names the tests, so the names
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CMailboxsFirstMergeTest,
    ::testing::Values(
        SeenCase{"ReadOnesStayRead", "3#7", {mail(3), mail(5), mail(7)}, {3, 5, 7}, {5}, "3#7"},
        SeenCase{"IdsNoLongerSentDropOut", "3#7", {mail(3), mail(5)}, {3, 5}, {5}, "3"},
        SeenCase{"NothingStored", "", {mail(9)}, {9}, {9}, ""},
        SeenCase{"EmptyStoredFieldsMatchNoMail", "#3#", {mail(3), mail(4)}, {3, 4}, {4}, "3"},
        SeenCase{"TypesZeroToThreeAreKept",
                 "",
                 {mail(1, 4), mail(2, -1), mail(3, 2), mail(4, 1), mail(5, 0), mail(6, 3), "7#短"},
                 {3, 4, 5, 6},
                 {3, 4, 5, 6},
                 ""},
        SeenCase{"ARepeatedIdKeepsTheFirst", "", {mail(8, 0, 10003), mail(8, 2)}, {8}, {8}, ""}),
    [](const ::testing::TestParamInfo<SeenCase>& info) { return std::string(info.param.name); });

TEST_F(CMailboxsTest, MailsKeepTheirFieldsAndClass) {
    open({mail(3, 2), mail(5, 0, 10003, "101,5$203,1")});
    EXPECT_NE(dynamic_cast<CMailRaid*>(mailbox()->getMail(3)), nullptr);
    CMail* letter = mailbox()->getMail(5);
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(dynamic_cast<CMailRaid*>(letter), nullptr);
    EXPECT_EQ(letter->getSenderId(), 10003);
    std::vector<_ItemInfo> items;
    ASSERT_TRUE(letter->getAttachments(items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].itemId, 203);
    EXPECT_EQ(mailbox()->getMail(4), nullptr);
    // Mail 3 has sender 0, for which no profile is asked: the request names 10003 alone.
    EXPECT_EQ(m_server.lastRequest("User/GetPlayerInfo").params["id"], "10003") << "the senders asked for";
}

TEST_F(CMailboxsTest, ALaterAnswerAddsNewMailsAndKeepsKnownOnes) {
    open({mail(12)});
    CMail* kept = mailbox()->getMail(12);
    mailbox()->markRead(12);
    m_events.clear();
    // The same id comes with another title. The mail already held wins, both as an object and in
    // its fields, so pointers to it stay good across a merge.
    fetch({"12#另一个标题#正文#0#0#12#", mail(13)});
    EXPECT_EQ(mailbox()->getMail(12), kept);
    EXPECT_EQ(kept->getTitle(), "标题12");
    EXPECT_FALSE(kept->isNew()) << "its read state stays";
    EXPECT_EQ(mailIds(true), Ids{13});
    EXPECT_EQ(storedSeenList(), "12") << "only the first merge rewrites the list";
    EXPECT_EQ(m_events, (Log{"note MailboxRemindNotice: ", "event 10087: "}));
}

TEST_F(CMailboxsTest, AnEmptyAnswerChangesNothing) {
    open({});
    const int64_t before = mailbox()->getLastTime();
    // Neither the status reply nor an empty success counts as a merge, so the last time stands
    // still and the mailbox stays unloaded.
    fetch({});
    EXPECT_EQ(m_events, Log{});
    EXPECT_EQ(mailbox()->getLastTime(), before);
    EXPECT_FALSE(mailbox()->isLoaded());
}

TEST_F(CMailboxsTest, MarkingReadAppendsToTheStoredList) {
    open({mail(9), mail(11)});
    mailbox()->markRead(9);
    EXPECT_EQ(storedSeenList(), "9");
    mailbox()->markRead(11);
    EXPECT_EQ(storedSeenList(), "9#11");
    // A mail already read and an id not held change nothing, so neither adds an event or a list
    // entry.
    mailbox()->markRead(9);
    mailbox()->markRead(404);
    EXPECT_EQ(m_events, (Log{"event 10089: 9", "note MailboxRemindNotice: ", "event 10089: 11",
                             "note MailboxRemindNotice: "}))
        << "once each";
    EXPECT_FALSE(mailbox()->hasNewMail());
}

TEST_F(CMailboxsTest, RemovalsLetTheMailGo) {
    open({mail(5), mail(6)});
    mailbox()->markRead(6);
    m_events.clear();
    mailbox()->deleteMail(5);
    mailbox()->deleteMail(5);
    EXPECT_EQ(m_events, Log{"event 10026: 5"}) << "no notice";
    // These three posts bring one removal. Mail 7 is not held, and mail 6 goes once, this time
    // with the notice that deleteMail leaves out.
    GameListener::postEvent(CMailboxs::kEventMailRemovedByServer, "6");
    GameListener::postEvent(CMailboxs::kEventMailRemovedByServer, "1#7");
    GameListener::postEvent(CMailboxs::kEventMailRemovedByServer, "1#6");
    EXPECT_EQ(m_events, (Log{"event 10026: 5", "event 10026: 6", "note MailboxRemindNotice: "}));
    EXPECT_EQ(mailIds(false), Ids{});
    EXPECT_EQ(storedSeenList(), "6") << "the read list is not touched";
}

TEST_F(CMailboxsTest, RequestsCarryTheSendTimeOfTheLastMergedAnswer) {
    open({mail(1)});
    setServerTime(kServerNow + 40);
    fetch({});
    setServerTime(kServerNow + 80);
    fetch({mail(2)});
    setServerTime(kServerNow + 120);
    fetch({});
    // The first request carries 0. Its mail is merged, so the one at +40 carries kServerNow. That
    // is answered empty, so the one at +80 still carries kServerNow. It brings mail 2, so the
    // last, at +120, carries kServerNow + 80.
    EXPECT_EQ(sentTimes(),
              (std::vector<std::string>{"0", std::to_string(kServerNow), std::to_string(kServerNow),
                                        std::to_string(kServerNow + 80)}));
}

TEST_F(CMailboxsTest, AFailedLaterRequestSkipsNoMail) {
    open({mail(1)});
    // Two fetches under way, the first unanswered long enough to be asked again: the first is answered,
    // the later one fails.
    m_server.script("User/GetMail", {FakeGameReply::success(mail(2)), FakeGameReply::httpError(500)});
    setServerTime(kServerNow + 40);
    const size_t before = m_server.requestCount();
    mailbox()->requestMails();
    // The script answers in the order requests arrive: the later one must not overtake the first.
    ASSERT_TRUE(m_server.waitForRequests(before + 1, std::chrono::seconds(10)));
    // From here the first fetch counts as lost, so requestMails sends a second one beside it.
    setServerTime(kServerNow + 40 + CMailboxs::kRefreshSeconds);
    mailbox()->requestMails();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.requests("User/GetMail").size(), 3u);
    // This time moves with merged answers alone. Had it gone on to that of the failed request, the
    // next request would pass over mails that arrived in between.
    EXPECT_EQ(mailbox()->getLastTime(), kServerNow + 40) << "not the failed request's time";
    // The request time moves when a request is sent, whatever becomes of it.
    EXPECT_EQ(mailbox()->getRequestTime(), kServerNow + 40 + CMailboxs::kRefreshSeconds);
}

TEST_F(CMailboxsTest, OneRequestIsUnderWayAtATime) {
    // Holding the answers keeps the first request, sent by mailbox() itself, under way through the
    // calls that follow.
    m_server.hold("User/GetMail");
    mailbox();
    // The mailbox screen opened as the first use asks too, and so does the town's refresh.
    mailbox()->requestMails();
    setServerTime(kServerNow + CMailboxs::kRefreshSeconds - 1);
    mailbox()->requestMails();
    ASSERT_TRUE(m_server.waitForRequests(1, std::chrono::seconds(10)));
    EXPECT_TRUE(mailbox()->isRequestUnderWay());
    // Unanswered for as long as a refresh waits: taken as lost, and asked again.
    setServerTime(kServerNow + CMailboxs::kRefreshSeconds);
    mailbox()->requestMails();
    m_server.release("User/GetMail");
    ASSERT_TRUE(waitForAnswers());
    // Being asked four times, the mailbox sent two requests: the first, and the one at
    // kRefreshSeconds. Both carry 0, as nothing had been merged when they went out.
    EXPECT_EQ(sentTimes(), (std::vector<std::string>{"0", "0"}));
    EXPECT_FALSE(mailbox()->isRequestUnderWay());

    // Answered, refused or failed, the next asking sends.
    for (const FakeGameReply& reply :
         {FakeGameReply::success(mail(3)), FakeGameReply::status('0', "0"), FakeGameReply::httpError(500)}) {
        m_server.reply("User/GetMail", reply);
        const size_t before = m_server.requests("User/GetMail").size();
        // The clock does not move in this loop: requestMails has no waiting time of its own once
        // the previous request has ended.
        mailbox()->requestMails();
        ASSERT_TRUE(waitForAnswers());
        EXPECT_EQ(m_server.requests("User/GetMail").size(), before + 1);
        EXPECT_FALSE(mailbox()->isRequestUnderWay());
    }
}

TEST_F(CMailboxsTest, NoRefreshBeforeAnAnswerThenEveryThirtySeconds) {
    m_server.reply("User/GetMail", FakeGameReply::status('0', "0"));
    mailbox();
    setServerTime(kServerNow + 100);
    mailbox()->refreshIfDue();
    // 100 s have gone by, yet refreshIfDue sends nothing before the first answer. requestMails, in
    // contrast, asks again once kRefreshSeconds have passed.
    EXPECT_EQ(requestsInFlight(), 1) << "only the first request";
    ASSERT_TRUE(waitForAnswers());
    EXPECT_FALSE(mailbox()->isLoaded()) << "an empty first answer";
    // Seconds after the latest request, and the requests sent by then.
    const std::pair<int64_t, size_t> steps[] = {{29, 1}, {30, 2}, {29, 2}, {30, 3}, {-5, 4}};
    for (const auto& [seconds, requests] : steps) {
        // Counted from the latest request, whose time moves with each send: 29 s is too early, 30
        // s sends the second, 29 s after that is too early again, and 30 s sends the third. A
        // clock standing 5 s before the latest request counts as due and sends the fourth.
        setServerTime(mailbox()->getRequestTime() + seconds);
        mailbox()->refreshIfDue();
        ASSERT_TRUE(waitForAnswers());
        EXPECT_EQ(m_server.requests("User/GetMail").size(), requests) << seconds << " s after";
    }
}

// Claims of a reward mail.
TEST_F(CMailboxsTest, AClaimCreditsItsRewardsThenReadsTheMail) {
    open({mail(12, 3, 0, "10,500")});
    const int money = DB_User::getInstance()->getMoney();
    // '|' parts the pieces. The first names mail 12, 5#10#500#0 credits 500 of money, and 5#5001
    // ends before a count.
    m_server.reply("User/get_mail_item", FakeGameReply::success("0#12|5#10#500#0|6#1#1#0|5#5001"));
    mailbox()->claimReward(12);
    ASSERT_TRUE(waitForAnswers());
    // The mail lists 10,500 as an attachment too, yet money rises by 500 and not by 1000: the
    // reward is credited once.
    EXPECT_EQ(DB_User::getInstance()->getMoney(), money + 500) << "one grant";
    EXPECT_EQ(BagManager::getInstance()->getItemCount(1), 0) << "kind 6 is no reward";
    EXPECT_FALSE(mailbox()->getMail(12)->isNew());
    // The claim is announced last, so a listener finds the mail already read.
    EXPECT_EQ(m_events, (Log{"event 10089: 12", "note MailboxRemindNotice: ", "event 10081: 12"}));
    EXPECT_EQ(m_server.lastRequest("User/get_mail_item").params["id"], "12");
}

TEST_F(CMailboxsTest, AClaimWithoutRewardsStillReadsTheMail) {
    open({mail(12, 3)});
    const int money = DB_User::getInstance()->getMoney();
    // Posting the web event reaches the mailbox without a request, which lets the test choose the
    // exact answer text.
    GameListener::postEvent(kWebEventRewardMailClaimed, "0#12");
    EXPECT_EQ(DB_User::getInstance()->getMoney(), money);
    EXPECT_EQ(m_events, (Log{"event 10089: 12", "note MailboxRemindNotice: ", "event 10081: 12"}));
    GameListener::postEvent(kWebEventRewardMailClaimed, "0#13");
    EXPECT_EQ(m_events.back(), "event 10081: 13") << "a mail not held is announced all the same";
    m_events.clear();
    // The first piece has one field and so no mail id; the reward behind it must not be credited
    // either.
    GameListener::postEvent(kWebEventRewardMailClaimed, "12|5#10#500#0");
    EXPECT_EQ(m_events, Log{}) << "no mail id";
    EXPECT_EQ(DB_User::getInstance()->getMoney(), money);
}

TEST_F(CMailboxsTest, ARefusedClaimChangesNothing) {
    open({mail(12, 3)});
    m_server.reply("User/get_mail_item", FakeGameReply::status('0', "9"));
    mailbox()->claimReward(12);
    ASSERT_TRUE(waitForAnswers());
    // The server's 9 is passed on in both events, and neither a read nor a claimed event follows.
    EXPECT_EQ(m_events, (Log{"event 0: 9", "event 78: 9"}));
    EXPECT_TRUE(mailbox()->getMail(12)->isNew());
}

// The demo world's mailbox, through the social peer.
TEST_F(CMailboxsTest, TheDemoMailboxHoldsFourMailsAndItsRewardOnce) {
    mailbox();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(mailIds(true), (Ids{1, 2, 3, 4}));
    EXPECT_TRUE(mailbox()->hasNewMail());
    ASSERT_NE(COtherPlayer::getInstance()->findPlayer(10010), nullptr) << "the senders' profiles";

    const int money = DB_User::getInstance()->getMoney();
    const int grain = BagManager::getInstance()->getItemCount(5001);
    mailbox()->claimReward(2);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(DB_User::getInstance()->getMoney(), money + 5000);
    EXPECT_EQ(BagManager::getInstance()->getItemCount(5001), grain + 3);
    // The peer refuses the second claim of the same mail, so money stays at one grant of 5000.
    mailbox()->claimReward(2);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_events.back(), "event 78: 0") << "claimed before";
    EXPECT_EQ(DB_User::getInstance()->getMoney(), money + 5000);

    setServerTime(mailbox()->getRequestTime() + 30);
    mailbox()->refreshIfDue();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(mailIds(false), (Ids{1, 2, 3, 4})) << "a mail had is not added again";
    // Index 1 is the refresh. It carries kServerNow, the time at which the first, merged request
    // was sent.
    EXPECT_EQ(sentTimes()[1], std::to_string(kServerNow));
}

}  // namespace
}  // namespace gx::test
