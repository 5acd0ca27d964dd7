/*
 * Opens the monthly sign-in window with a given reward list and given counters, claims days
 * against a scripted server and checks what the window shows afterwards. A claim takes a touch
 * lock, sends the request and then shows the reward, either at once or, for a general card, after
 * a reveal and one more tap. The day's cell is marked as claimed once the reward window is closed,
 * which is why most tests call closeReceived before they look at the ticks. Locks are shared by
 * the whole game, so many tests finish with expectNoLockLeft.
 */
#include "Classes/quests/CLayerEverydaySignIn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/cards/CLayerGetNewCardAnimation.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/quests/CLayerCoverSignIn.h"
#include "Classes/quests/EveryDay.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/TimeManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CLayerReceiveItemWindow.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/files/GxFileUtils.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/scrollview/GxScrollView.h"
#include "tests/Classes/data/AccountRecordFixture.h"
#include "tests/support/NotificationRecorder.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

using Entries = std::vector<CLayerReceiveItemWindow::Entry>;

// A copper day, a day doubled from VIP 3 with a glow, then three plain days.
constexpr const char* kMonth = "10,1000,0,0#80,20,3,1#5001,5,0,0#5002,2,0,0#20,300,0,0";

// Combines the account and popup fixtures with helpers that open the window, tap a day and close
// the reward. It also records the EveryDayReward notification.
class CLayerEverydaySignInTest : public AccountRecordFixture<PopupFixture> {
protected:
    void SetUp() override {
        AccountRecordFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Uncompressed/"});
    }

    static EveryDay* signIn() { return DB_User::getInstance()->getEveryDay(); }

    // List, counters and VIP level are stored before the push, because the window builds its cells
    // from them. The final step lets the opening animation run out, so that positions and scale
    // are settled.
    CLayerEverydaySignIn* open(const std::string& month, int signedDays, int receivedToday, int vip = 0) {
        signIn()->parseItemList(month);
        signIn()->setSignedDays(signedDays);
        signIn()->setReceivedToday(receivedToday);
        user()->setVipLevel(vip);
        auto* window = dynamic_cast<CLayerEverydaySignIn*>(
            WindowManager::getInstance()->pushWindow(&CLayerEverydaySignIn::create, nullptr));
        step(0.3f);
        return window;
    }

    // Looks at the stack of the loading scene, where these tests push their windows, and gives
    // null when it is empty.
    static GxLayer* topWindow() {
        const WindowManager::WindowStack& windows =
            WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
        return windows.empty() ? nullptr : windows.back()->getLayer();
    }

    // Taps the day's cell and lets a claim's reply come.
    void tapDay(CLayerEverydaySignIn* window, int index) {
        // Calls the cell's action directly, so a touch lock does not stop it; the test about a
        // second tap relies on this difference. Tapping a day that sends nothing is fine too, as
        // the wait then has nothing to wait for.
        window->onDaySelected(window->getDayButton(index), 0);
        ASSERT_TRUE(waitForAnswers());
        step(0.1f);
    }

    // The tick of the cell, or null when it has none.
    static GxSprite* tickOf(CLayerEverydaySignIn* window, int index) {
        // A cell holds several sprites, so the tick is found by its picture.
        for (GxSprite* sprite : childrenOf<GxSprite>(window->getDayButton(index))) {
            if (shows(sprite, "qian_dao_dui_gou.png")) {
                return sprite;
            }
        }
        return nullptr;
    }
    // A cell without a tick sprite and one whose tick is hidden both count as not ticked.
    static bool ticked(CLayerEverydaySignIn* window, int index) {
        GxSprite* tick = tickOf(window, index);
        return tick && tick->isVisible();
    }

    // Leaving the reward window through its own button is what makes the sign-in window update
    // today's cell. A missing reward window fails the test here instead of crashing.
    void closeReceived() {
        auto* received = dynamic_cast<CLayerReceiveItemWindow*>(topWindow());
        ASSERT_NE(received, nullptr);
        received->onOk();
        step(0.5f);
    }

    // Steps until the toasts have gone, then the locks must all be back.
    void expectNoLockLeft() {
        step(3.0f);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    }

    // Declared before the recorder, which takes a reference to it: members are built in the order
    // of their declaration.
    std::vector<std::string> m_log;
    NotificationRecorder m_rewards{"EveryDayReward", m_log};
};

TEST_F(CLayerEverydaySignInTest, TheFirstSignInOfTheMonthFramesTheFirstCellAndTicksNone) {
    CLayerEverydaySignIn* window = open(kMonth, 0, 0);
    ASSERT_NE(window, nullptr);
    // With nothing signed and nothing received today, today's index equals the number of signed
    // days, here 0.
    EXPECT_EQ(window->getTodayIndex(), 0);
    // The month is taken from the server's time, so the title does not depend on the device's
    // clock.
    const int month = TimeManager::toServerFields(user()->getServerTime()).month;
    EXPECT_EQ(std::string(window->getTitleLabel()->getString()), std::to_string(month) + "月签到奖励");
    EXPECT_STREQ(window->getCounterLabel()->getString(), "0");
    ASSERT_NE(window->getTodayFrame(), nullptr);
    EXPECT_TRUE(shows(window->getTodayFrame(), "qian_dao_huang_se_kuang.png"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(ticked(window, i)) << i;
    }
    // If the reward's picture took the touch, the cell below it would not claim.
    EXPECT_FALSE(window->getTodayReward()->isTouchable()) << "the tap reaches the cell";
    EXPECT_EQ(window->getMainNode()->getScale(), 1.0f);
    EXPECT_TRUE(window->getCloseButton()->getPosition().equals(GxPoint(346.5f, 202.5f)));
    // The doubled day's ribbon names its VIP level; the featured day glows.
    bool vipDigit = false;
    bool glow = false;
    // The second entry of the list, "80,20,3,1", carries VIP level 3 and the glow flag, so both
    // sprites are looked for in cell 1.
    for (GxSprite* sprite : childrenOf<GxSprite>(window->getDayButton(1))) {
        vipDigit = vipDigit || shows(sprite, "qian_dao_shuang_zi_3.png");
        glow = glow || shows(sprite, "wu_jiang_flash.png");
    }
    EXPECT_TRUE(vipDigit);
    EXPECT_TRUE(glow);
}

TEST_F(CLayerEverydaySignInTest, TwelveEntriesMakeThreeRowsOfFiveStartingAtTheTop) {
    std::string month;
    for (int i = 0; i < 12; ++i) {
        // The first entry gets no separator, as the text must not begin with an empty entry.
        month += (month.empty() ? "" : "#") + std::string("10,") + std::to_string(100 + i) + ",0,0";
    }
    CLayerEverydaySignIn* window = open(month, 0, 0);
    extension::GxScrollView* calendar = window->getCalendar();
    // Twelve entries in rows of five need three rows, the last with two cells; at 120 points a row
    // that makes 360.
    EXPECT_EQ(calendar->getContainer()->getContentSize().height, 360.0f);
    EXPECT_TRUE(calendar->getContentOffset().equals(GxPoint(0.0f, 30.0f)));
    struct Case {
        int index;
        GxPoint at;
    };
    // Column and row are the remainder and the quotient of the index by 5; x is 123 * column and y
    // is 239 - 120 * row. Index 11 is column 1 in row 2, which gives (123, -1).
    for (const Case& c :
         {Case{0, GxPoint(0.0f, 239.0f)}, Case{4, GxPoint(492.0f, 239.0f)}, Case{5, GxPoint(0.0f, 119.0f)},
          Case{10, GxPoint(0.0f, -1.0f)}, Case{11, GxPoint(123.0f, -1.0f)}}) {
        extension::GxControlButton* cell = window->getDayButton(c.index);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->getPosition().equals(c.at)) << c.index;
        // The tag ties the button to its day in the list.
        EXPECT_EQ(cell->getTag(), c.index);
    }
    // Past the last entry the answer is null; a later test uses this to end its loop over the
    // cells.
    EXPECT_EQ(window->getDayButton(12), nullptr);
}

TEST_F(CLayerEverydaySignInTest, APlainClaimShowsTheRewardThenTicksTheDay) {
    CLayerEverydaySignIn* window = open(kMonth, 0, 0);
    // The number before the bar is the new count of signed days. Item 10 and the amount 1000 come
    // back as the entry of the reward window.
    m_server.reply(EveryDay::kRewardAction, FakeGameReply::success("1|0#10#1000#0"));
    tapDay(window, 0);
    auto* received = dynamic_cast<CLayerReceiveItemWindow*>(topWindow());
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->getTitle(), "每日签到奖励");
    EXPECT_EQ(received->getEntries(), (Entries{{10, 1000}}));
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "given back as the reward shows";
    // The counters change with the reply, before the reward window is closed, whereas the cell is
    // checked after closing.
    EXPECT_EQ(signIn()->getSignedDays(), 1);
    EXPECT_EQ(signIn()->getReceivedToday(), 1);
    // One claim posts the notification once.
    EXPECT_EQ(m_log.size(), 1u);

    closeReceived();
    EXPECT_STREQ(window->getCounterLabel()->getString(), "1");
    EXPECT_TRUE(window->getTodayTick()->isVisible());
    EXPECT_EQ(window->getTodayTick()->getOpacity(), 255);
    EXPECT_TRUE(window->getTodayOverlay()->isVisible());
    EXPECT_FALSE(window->getTodayFrame()->getParent()->isVisible());
    EXPECT_EQ(window->getTodayReward()->getCount(), -1);
    // The opposite of its state before the claim: the cell has nothing left to claim, so the
    // reward's picture may take the touch.
    EXPECT_TRUE(window->getTodayReward()->isTouchable());

    // Nothing is open any more: a tap sends nothing.
    const size_t sent = m_server.requests(EveryDay::kRewardAction).size();
    tapDay(window, 0);
    tapDay(window, 1);
    EXPECT_EQ(m_server.requests(EveryDay::kRewardAction).size(), sent);
    expectNoLockLeft();
}

// Building the calendar leaves a lock held elsewhere as it was. A claim under way holds one lock of the
// window's beside the loading overlay's; a second tap on today's cell, through the screen or the cell's own
// action, sends no second claim and takes no lock more, and the reward gives back every lock the claim took.
TEST_F(CLayerEverydaySignInTest, ASecondTapWhileTheClaimIsUnderWaySendsNothingAndTheLocksStayBalanced) {
    // Starting from one foreign lock shows an error in both directions: 2 would mean a lock left
    // over, 0 one too many given back.
    CommonUtils::lockTouches();
    CLayerEverydaySignIn* window = open(kMonth, 0, 0);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1) << "the calendar's cells take none and give none back";
    CommonUtils::unlockTouches();
    ASSERT_EQ(CommonUtils::getTouchLockCount(), 0);

    m_server.reply(EveryDay::kRewardAction, FakeGameReply::success("1|0#10#1000#0"));
    extension::GxControlButton* today = window->getDayButton(0);
    // The middle of the cell in its own coordinates, turned into a point on the screen for a real
    // tap.
    const GxPoint centre = today->convertToWorldSpace(GxPoint(61.0f, 59.5f));
    m_fingers.tap(centre);
    ASSERT_TRUE(window->isHoldingTouchLock()) << "the tap claims";
    step(0.1f);
    const int held = CommonUtils::getTouchLockCount();
    EXPECT_EQ(held, 2) << "the window's and the loading overlay's";
    // The tap on the screen has to get past the locks, while the direct call below bypasses them
    // and tests the window's own guard against a second claim.
    m_fingers.tap(centre);
    window->onDaySelected(today, 0);
    step(0.1f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), held);

    ASSERT_TRUE(waitForAnswers());
    step(0.1f);
    // Counted after the answers have come, so that a late second request would show up as well.
    EXPECT_EQ(m_server.requests(EveryDay::kRewardAction).size(), 1u);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "given back as the reward shows";
    EXPECT_NE(dynamic_cast<CLayerReceiveItemWindow*>(topWindow()), nullptr);
    expectNoLockLeft();
}

TEST_F(CLayerEverydaySignInTest, OnTheDoubledDayVipThreeClaimsBothAndVipTwoIsOfferedARecharge) {
    CLayerEverydaySignIn* rich = open(kMonth, 1, 0, 3);
    EXPECT_EQ(rich->getTodayIndex(), 1);
    EXPECT_TRUE(ticked(rich, 0));
    // At VIP 3 the reply brings 40, twice the 20 of the list. Both parts are claimed by one
    // request, so the received counter goes straight to 2.
    m_server.reply(EveryDay::kRewardAction, FakeGameReply::success("2|0#80#40#0"));
    tapDay(rich, 1);
    closeReceived();
    EXPECT_EQ(rich->getReceivedToday(), 2);
    EXPECT_TRUE(rich->getTodayTick()->isVisible()) << "fully claimed at once";
    WindowManager::getInstance()->popWindow(nullptr);
    step(0.2f);

    // open() sets the counters again, which undoes the claim made just before and starts VIP 2 on
    // the same day.
    CLayerEverydaySignIn* window = open(kMonth, 1, 0, 2);
    m_server.reply(EveryDay::kRewardAction, FakeGameReply::success("2|0#80#20#0"));
    tapDay(window, 1);
    closeReceived();
    EXPECT_EQ(window->getReceivedToday(), 1);
    ASSERT_NE(window->getTodayFrame(), nullptr);
    // With half of the reward still open the frame stays but changes its picture, and the tick
    // must wait.
    EXPECT_TRUE(shows(window->getTodayFrame(), "qian_dao_zi_se_kuang.png"));
    EXPECT_FALSE(window->getTodayTick()->isVisible());

    const size_t sent = m_server.requests(EveryDay::kRewardAction).size();
    // The server is not asked: below the needed level the window offers a recharge by itself.
    tapDay(window, 1);
    auto* prompt = dynamic_cast<CLayerConfirmationDialog*>(topWindow());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getMessage(), "当日奖励已领取。升级至VIP3可领取双倍奖励，是否充值？");
    EXPECT_EQ(prompt->getTitle(), "充值提示");
    prompt->onConfirm();
    step(0.1f);
    EXPECT_EQ(toasts().back(), "充值功能暂未开放");
    EXPECT_EQ(m_server.requests(EveryDay::kRewardAction).size(), sent);

    // Once recharged to VIP 3, the double part is claimed.
    user()->setVipLevel(3);
    GxNotificationCenter::sharedNotificationCenter()->postNotification("SYSTEM_RECHARGE_SUCCESS", nullptr);
    // No new reply is set: the server repeats the last one, whose 20 fits the second part of the
    // reward.
    tapDay(window, 1);
    EXPECT_EQ(m_server.requests(EveryDay::kRewardAction).size(), sent + 1);
    closeReceived();
    EXPECT_EQ(window->getReceivedToday(), 2);
    EXPECT_TRUE(window->getTodayTick()->isVisible());
    expectNoLockLeft();
}

TEST_F(CLayerEverydaySignInTest, AGeneralCardIsRevealedAndItsRewardShownAfterTheNextTap) {
    // Item 110025 is a general card, which takes the way through the reveal instead of showing the
    // reward at once.
    CLayerEverydaySignIn* window = open("110025,1,0,1#10,100,0,0", 0, 0);
    m_server.reply(EveryDay::kRewardAction, FakeGameReply::success("1|0#110025#1#0"));
    tapDay(window, 0);
    EXPECT_EQ(topWindow(), window) << "nothing shown before the tap";
    // The animation and its cover are children of the game scene and not entries of the window
    // stack, which is why the sign-in window still counts as the top one.
    ASSERT_EQ(childrenOf<CLayerGetNewCardAnimation>(GameScene::getInstance()).size(), 1u);
    std::vector<CLayerCoverSignIn*> covers = childrenOf<CLayerCoverSignIn>(GameScene::getInstance());
    ASSERT_EQ(covers.size(), 1u);
    EXPECT_EQ(m_log.size(), 1u) << "the reminders hear of the card's claim too";
    // The card is in the bag as soon as the reply is in; the reveal just presents it.
    EXPECT_EQ(BagManager::getInstance()->getItemCount(110025), 1);

    // The cover accepts its tap once the reveal time has passed; the extra tenth of a second steps
    // safely over that moment.
    step(CLayerGetNewCardAnimation::kRevealTime + 0.1f);
    EXPECT_TRUE(covers[0]->isArmed());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "the reveal handed over";
    EXPECT_TRUE(offerTouch()) << "touches flow";
    covers[0]->touchBegan(nullptr, nullptr);
    // The reward window is not pushed from within the touch handler. It appears with the step that
    // follows.
    EXPECT_EQ(topWindow(), window) << "after the touch has been handled";
    step(0.1f);
    EXPECT_TRUE(childrenOf<CLayerCoverSignIn>(GameScene::getInstance()).empty());
    auto* received = dynamic_cast<CLayerReceiveItemWindow*>(topWindow());
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->getEntries(), (Entries{{110025, 1}}));
    closeReceived();
    step(0.5f);
    EXPECT_TRUE(childrenOf<CLayerGetNewCardAnimation>(GameScene::getInstance()).empty());
    EXPECT_TRUE(window->getTodayTick()->isVisible());
    expectNoLockLeft();
}

TEST_F(CLayerEverydaySignInTest, TheWindowLeavingDuringTheRevealGivesItsLockBack) {
    CLayerEverydaySignIn* window = open("110025,1,0,0", 0, 0);
    m_server.reply(EveryDay::kRewardAction, FakeGameReply::success("1|0#110025#1#0"));
    tapDay(window, 0);
    // During the reveal the lock still belongs to the window, which makes this the moment when
    // closing it could leave the lock behind.
    EXPECT_TRUE(window->isHoldingTouchLock());
    WindowManager::getInstance()->popWindow(nullptr);
    step(CLayerGetNewCardAnimation::kRevealTime + 0.5f);
    // The reveal goes on without its window, and a cover that is still there gets its tap. That
    // tap must not reach the window that was closed.
    for (CLayerCoverSignIn* cover : childrenOf<CLayerCoverSignIn>(GameScene::getInstance())) {
        cover->touchBegan(nullptr, nullptr);
    }
    step(0.5f);
    expectNoLockLeft();
}

TEST_F(CLayerEverydaySignInTest, AllSignedAndClaimedTicksEveryCellButTodaysFrame) {
    // With today's reward received, today is the last signed day: 5 - 1 = 4. Day 4 is plain, so
    // one claim completes it and no frame is drawn.
    CLayerEverydaySignIn* window = open(kMonth, 5, 1);
    EXPECT_EQ(window->getTodayIndex(), 4);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(ticked(window, i)) << i;
    }
    EXPECT_EQ(window->getTodayFrame(), nullptr) << "fully claimed";
    tapDay(window, 4);
    EXPECT_TRUE(m_server.requests(EveryDay::kRewardAction).empty());
}

TEST_F(CLayerEverydaySignInTest, CountersOutsideTheListLeaveNoTodayAndTapsDoNothing) {
    struct Case {
        const char* month;
        int signedDays;
        int ticked;
    };
    // With nothing received, today would be the day after the signed ones. Index 5 or 9 lies
    // outside a list of five, and an empty list has no day at all, so the index becomes -1. The
    // ticks stop at the five cells that exist even when nine days are signed.
    for (const Case& c : {Case{kMonth, 5, 5}, Case{kMonth, 9, 5}, Case{"", 0, 0}}) {
        CLayerEverydaySignIn* window = open(c.month, c.signedDays, 0);
        EXPECT_EQ(window->getTodayIndex(), -1) << c.signedDays;
        EXPECT_EQ(window->getTodayFrame(), nullptr);
        int ticks = 0;
        // Ends at the first missing cell, so the empty list taps nothing.
        for (int i = 0; window->getDayButton(i); ++i) {
            ticks += ticked(window, i) ? 1 : 0;
            tapDay(window, i);
        }
        EXPECT_EQ(ticks, c.ticked);
        EXPECT_TRUE(m_server.requests(EveryDay::kRewardAction).empty());
        WindowManager::getInstance()->popWindow(nullptr);
        step(0.2f);
    }
    expectNoLockLeft();
}

TEST_F(CLayerEverydaySignInTest, AListOfThousandsOfDaysAndCountersAtTheEndsOfIntShowOneMonth) {
    std::string days;
    // Far more entries than a month can have. The window must stop at kMostDays cells, whatever
    // the length of the list.
    for (int i = 0; i < 6000; ++i) {
        days += (days.empty() ? "" : "#") + std::string("10,") + std::to_string(100 + i) + ",0,0";
    }
    struct Case {
        int signedDays;
        int receivedToday;
        int todayIndex;
    };
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal. A
    // received reward makes today the signed days minus one, which would overflow at that end; the
    // expected index there is 0. The largest value lies beyond the list and gives -1.
    for (const Case& c : {Case{2147483647, 0, -1}, Case{-2147483647 - 1, 1, 0}}) {
        CLayerEverydaySignIn* window = open(days, c.signedDays, c.receivedToday);
        ASSERT_NE(window, nullptr);
        EXPECT_NE(window->getDayButton(EveryDay::kMostDays - 1), nullptr) << c.signedDays;
        EXPECT_EQ(window->getDayButton(EveryDay::kMostDays), nullptr) << c.signedDays;
        EXPECT_EQ(window->getTodayIndex(), c.todayIndex) << c.signedDays;
        WindowManager::getInstance()->popWindow(nullptr);
        step(0.2f);
    }
    expectNoLockLeft();
}

TEST_F(CLayerEverydaySignInTest, ARefusalIsToastedAndLeavesTheWindowAsItWas) {
    CLayerEverydaySignIn* window = open(kMonth, 0, 0);
    // The status '0' marks a refusal, and its text is what the player gets to read.
    m_server.reply(EveryDay::kRewardAction, FakeGameReply::status('0', "今日已签到"));
    tapDay(window, 0);
    EXPECT_EQ(toasts().back(), "今日已签到");
    EXPECT_EQ(topWindow(), window);
    // Counter, frame and lock are as before the tap, and no notification was posted, so nothing
    // stands in the way of another try.
    EXPECT_EQ(window->getSignedDays(), 0);
    EXPECT_TRUE(shows(window->getTodayFrame(), "qian_dao_huang_se_kuang.png"));
    EXPECT_FALSE(window->isHoldingTouchLock());
    EXPECT_TRUE(m_log.empty());
    expectNoLockLeft();

    // The same cell claims again once the server agrees.
    m_server.reply(EveryDay::kRewardAction, FakeGameReply::success("1|0#10#1000#0"));
    tapDay(window, 0);
    EXPECT_NE(dynamic_cast<CLayerReceiveItemWindow*>(topWindow()), nullptr);
}

TEST_F(CLayerEverydaySignInTest, TodaysYellowFrameAndAPastDaysTickAreDrawn) {
    // A 64 x 64 design over the 64 x 64 frame: the window is moved so that the point read lies in the
    // frame's middle.
    director()->getOpenGLView()->setDesignResolutionSize(64.0f, 64.0f, kResolutionExactFit);
    // Today is the third day, plain; the first is ticked.
    CLayerEverydaySignIn* window = open(kMonth, 2, 0);
    step(0.3f);
    struct Case {
        GxNode* part;
        GxPoint inPart;
        const char* what;
    };
    // The points are given in each part's own coordinates and lie on a spot whose colour is known:
    // the frame's band and the tick's stroke.
    for (const Case& c : {Case{window->getTodayFrame(), GxPoint(3.0f, 61.0f), "the yellow frame's band"},
                          Case{tickOf(window, 0), GxPoint(28.0f, 20.0f), "the tick's stroke"}}) {
        ASSERT_NE(c.part, nullptr) << c.what;
        // Measured anew in each round, because the round before has moved the window.
        const GxPoint at = c.part->convertToWorldSpace(c.inPart);
        // Moves the window by the distance from the wanted point to (32, 32). A point at (200,
        // 150) would shift it by (-168, -118).
        window->setPosition(window->getPosition() + GxPoint(32.0f, 32.0f) - at);
        refresh(2);
        const gxColor4B pixel = readPixel(32, 32);
        // Yellow means strong red and green with little blue. The tick is green, so there red must
        // be low. Bounds are used instead of exact colours.
        if (c.part == window->getTodayFrame()) {
            EXPECT_GT(pixel.r, 200) << c.what;
            EXPECT_GT(pixel.g, 170) << c.what;
            EXPECT_LT(pixel.b, 100) << c.what;
        } else {
            EXPECT_GT(pixel.g, 150) << c.what;
            EXPECT_LT(pixel.r, 120) << c.what;
        }
    }
}

}  // namespace
}  // namespace gx::test
