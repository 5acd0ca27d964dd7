/*
 * Tests the daily sign-in: the month's reward list, the two counters (days signed and parts
 * received today), and the claims that move them. Replies come from a fake server, go through the
 * client's parsing, and are then checked on the counters, the bag, the player's gems, the toasts,
 * the notifications and the touch lock. Most tests load a month and set the counters before they
 * claim, since the two together decide which entry is open. One test runs the claims against the
 * demo world's quest peer, and the last starts from destroyed singletons with no fixture at all.
 */
#include "Classes/quests/EveryDay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/localserver/QuestPeer.h"
#include "Classes/ui/CommonUtils.h"
#include "tests/Classes/data/AccountRecordFixture.h"
#include "tests/support/NotificationRecorder.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

// The doubled, featured second day of a short month.
constexpr const char* kTwoDays = "10,1000,0,0#80,20,3,1";

class EveryDayTest : public AccountRecordFixture<PopupFixture> {
protected:
    static EveryDay* signIn() { return DB_User::getInstance()->getEveryDay(); }

    // Puts the client's counters in place directly, with no request, so a test can start on
    // whichever day it needs.
    void setCounters(int signedDays, int receivedToday) {
        signIn()->setSignedDays(signedDays);
        signIn()->setReceivedToday(receivedToday);
    }

    // Claims as the calendar does, locking touches after the call; the reward heard, if any.
    std::vector<_CReward> claim(const FakeGameReply& reply, bool* failed = nullptr) {
        // The route is set before the claim is sent, so the request finds this reply waiting.
        m_server.reply(EveryDay::kRewardAction, reply);
        return claimFromRoute(failed);
    }
    // Claims against whatever already answers the reward action, which lets the quest peer test
    // use its own replies. The callbacks refer to locals of this call and of the caller, so the
    // answer has to arrive before it returns. After a granted claim the touch lock is still held,
    // and the test must release it before it claims again; after a failed one the lock goes with
    // the toast.
    std::vector<_CReward> claimFromRoute(bool* failed = nullptr) {
        std::vector<_CReward> heard;
        signIn()->getEveryDayReward([&heard](_CReward reward) { heard.push_back(reward); },
                                    [failed] {
                                        if (failed) {
                                            *failed = true;
                                        }
                                    });
        CommonUtils::lockTouches();
        EXPECT_TRUE(waitForAnswers());
        return heard;
    }

    // Declared before the two recorders because members are built in order of declaration and both
    // take the log in their initialisers. Sharing one log also keeps the order between the two
    // notifications visible.
    Texts m_log;
    NotificationRecorder m_rewards{EveryDay::kRewardReceived, m_log};
    NotificationRecorder m_counters{EveryDay::kCountersChanged, m_log};
};

// The same reply is fetched twice, as two logins would do. Parsing must replace the list, not
// append to it, or the second pass would leave four entries instead of two.
TEST_F(EveryDayTest, TheMonthListKeepsTheRepliesOrderAndReplacesTheLastOne) {
    m_server.reply(EveryDay::kItemListAction, FakeGameReply::success(kTwoDays));
    int completions = 0;
    for (int login = 0; login < 2; ++login) {
        signIn()->updateItemList([&completions] { ++completions; });
        ASSERT_TRUE(waitForAnswers());
    }
    EXPECT_EQ(completions, 2);
    const std::vector<EveryDayItem>& list = signIn()->getItemList();
    ASSERT_EQ(list.size(), 2u) << "a second login does not double the month";
    EXPECT_EQ(list[0].itemId, 10);
    EXPECT_EQ(list[0].count, 1000);
    EXPECT_EQ(list[0].doubleVipLevel, 0);
    EXPECT_EQ(list[0].highlight, 0);
    EXPECT_EQ(list[1].itemId, 80);
    EXPECT_EQ(list[1].doubleVipLevel, 3);
    EXPECT_EQ(list[1].highlight, 1);

    // Records short of numbers read 0 for the missing ones.
    signIn()->parseItemList("5001#80,20");
    // The first record has only its item id, so its count reads 0; the second stops after the
    // count, so its highlight reads 0.
    ASSERT_EQ(signIn()->getItemList().size(), 2u);
    EXPECT_EQ(signIn()->getItemList()[0].itemId, 5001);
    EXPECT_EQ(signIn()->getItemList()[0].count, 0);
    EXPECT_EQ(signIn()->getItemList()[1].count, 20);
    EXPECT_EQ(signIn()->getItemList()[1].highlight, 0);
    signIn()->parseItemList("");
    EXPECT_TRUE(signIn()->getItemList().empty());
}

// A reply with one number sets the signed days and leaves today's count at 0, and an empty reply
// clears both. After a server error the completion must not run, so code waiting on it never takes
// old counters for new ones.
TEST_F(EveryDayTest, TheCountersComeFromTheServerAndAFailureKeepsThemAndShowsTheRetry) {
    struct Case {
        const char* reply;
        int signedDays;
        int receivedToday;
    };
    for (const Case& c : {Case{"1,1", 1, 1}, Case{"4", 4, 0}, Case{"", 0, 0}}) {
        m_server.reply(EveryDay::kReceiveInfoAction, FakeGameReply::success(c.reply));
        bool done = false;
        signIn()->updateReceiveInfo([&done] { done = true; });
        ASSERT_TRUE(waitForAnswers());
        EXPECT_TRUE(done);
        EXPECT_EQ(signIn()->getSignedDays(), c.signedDays) << c.reply;
        EXPECT_EQ(signIn()->getReceivedToday(), c.receivedToday) << c.reply;
    }
    // Values other than zero, so that a failure which cleared the counters would show.
    setCounters(2, 1);
    m_server.reply(EveryDay::kReceiveInfoAction, FakeGameReply::httpError(500));
    bool done = false;
    signIn()->updateReceiveInfo([&done] { done = true; });
    ASSERT_TRUE(waitForAnswers());
    EXPECT_FALSE(done);
    EXPECT_EQ(signIn()->getSignedDays(), 2);
    EXPECT_EQ(popups().size(), 1u) << "the retry popup";
}

TEST_F(EveryDayTest, RepliesBeyondAMonthAreBroughtInsideIt) {
    // A list of 6,000 days keeps a month's 31.
    std::string days;
    for (int i = 0; i < 6000; ++i) {
        days += (days.empty() ? "" : "#") + std::to_string(10 + i) + ",1,0,0";
    }
    m_server.reply(EveryDay::kItemListAction, FakeGameReply::success(days));
    signIn()->updateItemList({});
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(signIn()->getItemList().size(), static_cast<size_t>(EveryDay::kMostDays));
    // Ids start at 10, so the thirty-first entry is 10 + 30 = 40: the front of the list is kept
    // and the rest is cut off.
    EXPECT_EQ(signIn()->getItemList().back().itemId, 40);

    // Counters at the ends of int: no arithmetic on them overflows, and no entry is open.
    struct Case {
        const char* reply;
        int signedDays;
        int receivedToday;
        int open;
    };
    user()->setVipLevel(0);
    // Signed days are held between 0 and 31 and today's count between 0 and 2. With 31 days signed
    // and nothing received, the next entry would be the thirty-second, so none is open. With 30
    // signed and the negative count raised to 0, entry 31 is still open and gives the one claim in
    // the third case.
    for (const Case& c : {Case{"2147483647,0", EveryDay::kMostDays, 0, 0}, Case{"-2147483648,1", 0, 1, 0},
                          Case{"30,-2147483648", 30, 0, 1}, Case{"2,2147483647", 2, 2, 0}}) {
        m_server.reply(EveryDay::kReceiveInfoAction, FakeGameReply::success(c.reply));
        signIn()->updateReceiveInfo({});
        ASSERT_TRUE(waitForAnswers());
        EXPECT_EQ(signIn()->getSignedDays(), c.signedDays) << c.reply;
        EXPECT_EQ(signIn()->getReceivedToday(), c.receivedToday) << c.reply;
        EXPECT_EQ(signIn()->getAvailableRewardCount(), c.open) << c.reply;
    }
    // A claim on the last day of a full month counts no day past it.
    setCounters(EveryDay::kMostDays - 1, 0);
    claim(FakeGameReply::success("1|0#10#100#0"));
    EXPECT_EQ(signIn()->getSignedDays(), EveryDay::kMostDays);
    EXPECT_EQ(signIn()->getAvailableRewardCount(), 0);
}

// Today's entry depends on both counters. While nothing has been received it is the one after the
// signed days; once something has, it is the last signed day itself. So 1,0 and 2,1 both mean the
// second entry: the first with its plain and double parts open at VIP 3, the second with only the
// double part left.
TEST_F(EveryDayTest, TheOpenClaimsFollowTheDaysEntryAndTheVipLevel) {
    struct Case {
        int signedDays;
        int receivedToday;
        int vip;
        int open;
    };
    signIn()->parseItemList(kTwoDays);
    for (const Case& c : {Case{0, 0, 0, 1},     // entry 1, not claimed
                          Case{1, 1, 0, 0},     // entry 1, claimed today
                          Case{1, 0, 3, 2},     // entry 2, doubled from VIP 3: both claims
                          Case{2, 1, 3, 1},     // the double part left
                          Case{2, 2, 3, 0},     // both taken
                          Case{1, 0, 2, 1},     // VIP 2 on the VIP-3 day
                          Case{2, 1, 2, 0},     // ... after the plain claim
                          Case{2, 0, 5, 0},     // every entry of the month claimed
                          Case{0, 1, 0, 0}}) {  // a claim today before any sign-in: no entry
        setCounters(c.signedDays, c.receivedToday);
        user()->setVipLevel(c.vip);
        EXPECT_EQ(signIn()->getAvailableRewardCount(), c.open)
            << c.signedDays << "," << c.receivedToday << " VIP " << c.vip;
    }
    signIn()->parseItemList("");
    setCounters(0, 0);
    EXPECT_EQ(signIn()->getAvailableRewardCount(), 0) << "an empty month";
}

// Follows one successful claim through all its effects: the callback gets the reward, the bag gets
// the item, two notifications go out and both counters move from 0 to 1.
TEST_F(EveryDayTest, AClaimGrantsTellsTheCallerAndMovesTheCounters) {
    signIn()->parseItemList("110025,1,0,0#80,20,3,1");
    // The item must be missing beforehand, or the alreadyOwned check below would prove nothing.
    ASSERT_EQ(BagManager::getInstance()->getItemCount(110025), 0);
    const std::vector<_CReward> heard = claim(FakeGameReply::success("1|0#110025#1#0"));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].itemId, 110025);
    EXPECT_EQ(heard[0].count, 1);
    EXPECT_FALSE(heard[0].alreadyOwned) << "read before the grant";
    EXPECT_EQ(BagManager::getInstance()->getItemCount(110025), 1);
    // The order matters: the note with the reward's payload comes first, then the one with an
    // empty payload.
    EXPECT_EQ(m_log, (Texts{"note GetSignInItem_SUCCESS: 1|0#110025#1#0", "note EveryDayReward: "}));
    EXPECT_EQ(signIn()->getSignedDays(), 1);
    EXPECT_EQ(signIn()->getReceivedToday(), 1);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1) << "the caller's, until it shows the reward";
}

// At VIP 3 or above one claim takes both parts of the second day, so today's count goes from 0
// straight to 2. At VIP 2 it goes to 1, and nothing more is open because the double part is out of
// reach.
TEST_F(EveryDayTest, OnTheDoubledDayTheVipLevelDecidesWhatAClaimCounts) {
    struct Case {
        int vip;
        int afterFirst;
        int openAfterFirst;
    };
    for (const Case& c : {Case{3, 2, 0}, Case{2, 1, 0}, Case{4, 2, 0}}) {
        signIn()->parseItemList(kTwoDays);
        setCounters(1, 0);
        user()->setVipLevel(c.vip);
        const int gems = user()->getGem();
        // The server names the amount and the client grants it as told: the 40 gems arrive even at
        // VIP 2, where the entry itself would give 20.
        claim(FakeGameReply::success("2|0#80#40#0"));
        // The claim left its touch lock in place; releasing it keeps locks from piling up over the
        // cases.
        CommonUtils::unlockTouches();
        EXPECT_EQ(user()->getGem(), gems + 40) << c.vip;
        EXPECT_EQ(signIn()->getSignedDays(), 2) << c.vip;
        EXPECT_EQ(signIn()->getReceivedToday(), c.afterFirst) << c.vip;
        EXPECT_EQ(signIn()->getAvailableRewardCount(), c.openAfterFirst) << c.vip;
    }
    // The double part, claimed once the level is reached, counts the day fully claimed.
    setCounters(2, 1);
    user()->setVipLevel(3);
    ASSERT_EQ(signIn()->getAvailableRewardCount(), 1);
    claim(FakeGameReply::success("2|0#80#20#0"));
    // The day was already counted by the plain claim, so the signed days stay at 2 and only
    // today's count moves, from 1 to 2.
    EXPECT_EQ(signIn()->getSignedDays(), 2);
    EXPECT_EQ(signIn()->getReceivedToday(), 2);
    EXPECT_EQ(signIn()->getAvailableRewardCount(), 0);
}

TEST_F(EveryDayTest, AnItemAlreadyOwnedAndAReplyShortOfFields) {
    signIn()->parseItemList(kTwoDays);
    // Two pieces are put in the bag first, so the claim of three finds the item owned and brings
    // the total to 2 + 3 = 5.
    BagManager::getInstance()->grantRewardList("x|0#5001#2#0", "");
    std::vector<_CReward> heard = claim(FakeGameReply::success("1|0#5001#3#0"));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].alreadyOwned);
    EXPECT_EQ(BagManager::getInstance()->getItemCount(5001), 5);
    CommonUtils::unlockTouches();

    setCounters(0, 0);
    // A reply without a reward record still counts as a claim: the callback runs once with item 0
    // and count 0, and the day is signed.
    heard = claim(FakeGameReply::success("1|0"));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].itemId, 0);
    EXPECT_EQ(heard[0].count, 0);
    EXPECT_EQ(signIn()->getSignedDays(), 1) << "the server accepted the claim";
}

// For a refusal the toast shows the server's own words; for an HTTP error it shows the client's
// general message. Either way the failure callback runs, the success callback does not, and
// neither counters nor bag change.
TEST_F(EveryDayTest, EveryFailedClaimGivesTheLockBackAndSaysWhy) {
    struct Case {
        FakeGameReply reply;
        const char* toast;
    };
    signIn()->parseItemList(kTwoDays);
    for (const Case& c : {Case{FakeGameReply::status('0', "今日已签到"), "今日已签到"},
                          Case{FakeGameReply::status('2', "账号校验失败"), "账号校验失败"},
                          Case{FakeGameReply::httpError(500), "服务器错误"}}) {
        setCounters(0, 0);
        // Toasts add up over the cases, so the check is for exactly one more than before.
        const size_t shown = toasts().size();
        bool failed = false;
        EXPECT_TRUE(claim(c.reply, &failed).empty()) << c.toast;
        EXPECT_TRUE(failed);
        ASSERT_EQ(toasts().size(), shown + 1) << c.toast;
        EXPECT_EQ(toasts().back(), c.toast);
        EXPECT_EQ(signIn()->getSignedDays(), 0);
        EXPECT_EQ(signIn()->getReceivedToday(), 0);
        EXPECT_EQ(BagManager::getInstance()->getItemCount(10), 0) << "nothing granted";
        // The lock is given back only when the toast has gone, so time has to pass before the
        // count can be 0. This also lets the next case start unlocked.
        step(3.0f);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "once the toast has gone: " << c.toast;
    }
    EXPECT_TRUE(m_log.empty()) << "no notification";
}

// The demo world: the quest peer hands out the month in turn, doubled from the day's VIP level, and refuses
// what the day does not allow.
TEST_F(EveryDayTest, TheQuestPeerHandsOutTheNextRewardAndRefusesWhatTheDayDoesNotAllow) {
    struct Case {
        const char* counters;
        int vip;
        std::vector<std::string> replies;
        const char* finalCounters;
    };
    // Three days: item 10 without doubling, 20 of item 80 doubled from VIP 1, and 5 of item 5001
    // doubled from VIP 2.
    const std::string month = "10,100,0,0#80,20,1,1#5001,5,2,0";
    // At 1,0 with VIP 1 the second day pays 2 x 20 = 40 and ends at 2,2, so a further claim is
    // refused. At 2,0 with VIP 1 the third day needs VIP 2 to double, so it pays the plain 5 and
    // ends at 3,1. At 2,1 with VIP 1 only the double part is left, which pays 20. At 3,0 the month
    // has no entry left, whatever the level.
    for (const Case& c :
         {Case{"0,0", 0, {"1|0#10#100#0", "今日奖励已领取"}, "1,1"},
          Case{"1,0", 1, {"2|0#80#40#0", "今日奖励已领取"}, "2,2"}, Case{"1,1", 0, {"今日奖励已领取"}, "1,1"},
          Case{"2,0", 1, {"3|0#5001#5#0", "今日奖励已领取"}, "3,1"}, Case{"2,1", 1, {"2|0#80#20#0"}, "2,2"},
          Case{"3,0", 5, {"本月签到奖励已全部领取"}, "3,0"}}) {
        SCOPED_TRACE(c.counters);
        // A new peer for each case, so claims made in one are not counted in the next. It learns
        // the VIP level from field 28 of the login record it is given.
        auto peer = std::make_shared<QuestPeer>(std::string(GX_RES_DIR) + "/Data/",
                                                [vip = c.vip](const std::string&) {
                                                    return loginWith({{28, std::to_string(vip)}});
                                                });
        // The sources answer with a leading "1#" before the payload, whereas parseItemList below
        // takes the payload alone.
        peer->setSignInSources(
            [month](const std::string&) { return "1#" + month; },
            [counters = c.counters](const std::string&) { return "1#" + std::string(counters); });
        QuestPeer::install(m_server, peer);
        signIn()->parseItemList(month);
        signIn()->updateReceiveInfo(nullptr);
        ASSERT_TRUE(waitForAnswers());
        for (const std::string& expected : c.replies) {
            const size_t shown = toasts().size();
            const std::vector<_CReward> heard = claimFromRoute();
            CommonUtils::unlockTouches();
            // No reward heard means the peer refused, and the expected text is then a toast;
            // otherwise it is the payload of the reward notification.
            if (heard.empty()) {
                ASSERT_EQ(toasts().size(), shown + 1);
                EXPECT_EQ(toasts().back(), expected);
            } else {
                // A granted claim writes two notes, the reward's payload and then an empty one, so
                // the payload is second from the end.
                EXPECT_EQ(m_log[m_log.size() - 2], "note GetSignInItem_SUCCESS: " + expected);
            }
        }
        // Asks the peer again, so the comparison sees the counters it holds after the claims.
        signIn()->updateReceiveInfo(nullptr);
        ASSERT_TRUE(waitForAnswers());
        EXPECT_EQ(
            std::to_string(signIn()->getSignedDays()) + "," + std::to_string(signIn()->getReceivedToday()),
            c.finalCounters)
            << "the client counted as the server did";
        step(3.0f);
    }
}

// Whatever asks first, the menu's dot or a screen before the game has set anything up, finds a sign-in
// with an empty month and nothing to claim, which the login's replies then fill.
TEST(EveryDayFirstUseTest, TheAccountRecordMakesAnEmptySignInWithoutAnySetUp) {
    // Removes whatever earlier tests left, so the account record and its sign-in are made by the
    // very next call. The same call at the end keeps this test's month from reaching later ones.
    destroyAllConfigSingletons();
    EveryDay* signIn = DB_User::getInstance()->getEveryDay();
    ASSERT_NE(signIn, nullptr);
    EXPECT_TRUE(signIn->getItemList().empty());
    EXPECT_EQ(signIn->getSignedDays(), 0);
    EXPECT_EQ(signIn->getReceivedToday(), 0);
    // With no entries there is no item for today, so callers must be ready for null.
    EXPECT_EQ(signIn->getTodayItem(), nullptr);
    EXPECT_EQ(signIn->getAvailableRewardCount(), 0);
    signIn->parseItemList(kTwoDays);
    // Counters of 0,0 point to the first entry, so filling the list is enough to open one claim.
    EXPECT_EQ(signIn->getAvailableRewardCount(), 1);
    EXPECT_EQ(DB_User::getInstance()->getEveryDay(), signIn) << "made once";
    destroyAllConfigSingletons();
}

}  // namespace
}  // namespace gx::test
