/*
 * Builds the event card alone, without its page, and checks what it derives from three sources:
 * the event's row, the account's counters and the server's clock. A test sets these up first and
 * then opens the card, and cards opened in a loop are removed before the next case. The longest
 * path is the fight button: it opens the legion choice while attempts are left, and otherwise
 * leads through a question, a gem check and a request whose reply updates the account and then the
 * rows. Touches are locked while that request runs, so several tests end by checking that the lock
 * count is back at zero.
 */
#include "Classes/quests/CLayerEventMainPageGridBox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Classes/battle/PVEManager.h"
#include "Classes/campaign/BattleLegionSelectView.h"
#include "Classes/data/DB_User.h"
#include "Classes/quests/AchievementReward.h"
#include "Classes/quests/CLayerEventEntrance.h"
#include "Classes/quests/HeroAchievement.h"
#include "Classes/quests/WeekBattleRules.h"
#include "Classes/quests/bgAreaCell.h"
#include "Classes/shell/TimeManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/StarLevelNode.h"
#include "engine/files/GxFileUtils.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/controls/GxControlButton.h"
#include "tests/Classes/quests/EventCardFixture.h"
#include "tests/support/GxTimeZone.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

using CLayerEventMainPageGridBoxTest = EventCardFixture;

TEST_F(CLayerEventMainPageGridBoxTest, TheCardIsAsTallAsItsStagesWithTheFirstAtTheTop) {
    struct Case {
        int event;
        int rows;
        int height;
    };
    // The height is 465 for the header plus 140 for a row: 885 with three rows, and the bare 465
    // for events that yield none.
    for (const Case& c : {Case{3, 3, 885}, Case{4, 0, 465}, Case{77, 0, 465}}) {
        setEvent(c.event, 450, 12);
        CLayerEventMainPageGridBox* card = open();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getRowCount(), c.rows) << c.event;
        EXPECT_EQ(card->getTotalHeight(), c.height);
        EXPECT_FLOAT_EQ(card->getContentSize().height, static_cast<float>(c.height));
        EXPECT_FLOAT_EQ(card->getContentSize().width, 775.0f);
        // Heights count from the bottom, so the header moves up by what the rows need: to 420 with
        // three rows and to 0 without any.
        EXPECT_FLOAT_EQ(card->getHeader()->getPositionY(), static_cast<float>(c.height - 465));
        for (int row = 0; row < c.rows; ++row) {
            // The first row hangs directly under the header and the last one touches the bottom:
            // 280, 140 and 0 for a card of 885.
            EXPECT_FLOAT_EQ(card->getFightButton(row)->getParent()->getPositionY(),
                            static_cast<float>(c.height - 465 - 140 * (row + 1)));
        }
        card->removeFromParentAndCleanup(true);
    }
}

TEST_F(CLayerEventMainPageGridBoxTest, EachRowShowsItsStageAndTheAttemptsLeft) {
    // The values are attempts used, VIP level, attempts bought and gems. One attempt used of three
    // leaves the 2 that the rows show.
    setAccount(1, 2, 0, 1000);
    CLayerEventMainPageGridBox* card = open();
    EXPECT_EQ(card->getStageIds(), (std::vector<int>{90101, 90102, 99999}));
    GxNode* first = card->getFightButton(0)->getParent();
    EXPECT_NE(labelShowing(first, "追击·黄巾残部"), nullptr);
    EXPECT_EQ(childrenOf<CItemAvatar>(first).size(), 2u) << "5001 x2 and 5002 for finishing 90101";
    EXPECT_EQ(childrenOf<CommonControls::StarLevelNode>(first).size(), 1u);
    // The attempts belong to the account and not to a stage, so the rows show the same number.
    EXPECT_EQ(attemptTexts(card), (Texts{"2", "2", "2"}));
    // A stage the table lacks: its id, no drops, no stars, and it cannot be fought.
    GxNode* missing = card->getFightButton(2)->getParent();
    EXPECT_NE(labelShowing(missing, "99999"), nullptr);
    EXPECT_TRUE(childrenOf<CItemAvatar>(missing).empty());
    EXPECT_TRUE(childrenOf<CommonControls::StarLevelNode>(missing).empty());
    // The second stage opens through the win on the first. The third is unknown to the table and
    // stays locked.
    EXPECT_TRUE(card->isStageUnlocked(1)) << "90101 is won";
    EXPECT_FALSE(card->isStageUnlocked(2));
}

TEST_F(CLayerEventMainPageGridBoxTest, TheHeaderShowsTheTimeWindowOnTheServersCalendarAndTheKingdoms) {
    // The device's zone must not move the dates or the weekdays.
    for (const char* zone : {"America/New_York", "UTC"}) {
        // Changes the device's zone for this pass of the loop; the expected texts are the same for
        // both zones.
        GxTimeZone timeZone(zone);
        CLayerEventMainPageGridBox* card = open();
        // The hour is padded with a space and the minute with a zero, so five past nine reads "
        // 9:05".
        EXPECT_EQ(lineOf(card->getOpeningLine()), (Texts{"2024/7/3", "(周三)", " 9:05", "开始,"})) << zone;
        EXPECT_EQ(lineOf(card->getClosingLine()), (Texts{"2024/7/10", "(周三)", "14:00", "结束"})) << zone;
        EXPECT_EQ(card->getEndTime(), at(2024, 7, 10, 14, 0, 0));
        card->removeFromParentAndCleanup(true);
    }
    CLayerEventMainPageGridBox* card = open();
    EXPECT_EQ(card->getAdvantageNations(), (std::vector<int>{1, 3})) << "kingdom 9 has no name";
    EXPECT_NE(labelShowing(card->getHeader(), "魏国"), nullptr);
    EXPECT_NE(labelShowing(card->getHeader(), "吴国"), nullptr);
    // The labels of a line follow one another.
    const std::vector<GxLabelTTF*>& line = card->getOpeningLine();
    // Starts at the second label, as a label is compared with the one before it. The next begins
    // where the measured width of the last one ends, so a longer date moves the rest of the line
    // along.
    for (size_t k = 1; k < line.size(); ++k) {
        EXPECT_FLOAT_EQ(line[k]->getPositionX(),
                        line[k - 1]->getPositionX() + line[k - 1]->getContentSize().width);
    }
}

TEST_F(CLayerEventMainPageGridBoxTest, TheTimeLeftIsWrittenInItsLargestUnit) {
    struct Case {
        int seconds;
        const char* unit;
        int number;
    };
    // Units are cut off, not rounded: 59 minutes 59 seconds gives 59 minutes, and 86399 seconds
    // gives 23 hours. The exception is the lowest end, where 30 seconds still show as 1 minute.
    // Zero and negative times give an empty unit and the number 0.
    for (const Case& c :
         {Case{30, "分钟", 1}, Case{59 * 60 + 59, "分钟", 59}, Case{2 * 3600 + 59 * 60, "小时", 2},
          Case{86399, "小时", 23}, Case{3 * 86400 + 3600, "天", 3}, Case{0, "", 0}, Case{-5, "", 0}}) {
        // Starts at a value that no case expects, so that a 0 proves the call wrote it.
        int number = -1;
        EXPECT_EQ(CLayerEventMainPageGridBox::formatRemainingTime(c.seconds, number), c.unit) << c.seconds;
        EXPECT_EQ(number, c.number) << c.seconds;
    }
}

TEST_F(CLayerEventMainPageGridBoxTest, TheTimeLeftIsRefreshedEveryEleventhTick) {
    // Three days and one hour before the closing time, which is cut to 3 days.
    setServerClock(at(2024, 7, 7, 13, 0, 0));
    CLayerEventMainPageGridBox* card = open();
    EXPECT_EQ(textOf(card->getRemainingStatus()), "剩余 ");
    EXPECT_EQ(textOf(card->getRemainingNumber()), "3");
    EXPECT_EQ(textOf(card->getRemainingUnit()), "天");
    // The number begins where the status text ends, and that text starts at 566.
    EXPECT_FLOAT_EQ(card->getRemainingNumber()->getPositionX(),
                    566.0f + card->getRemainingStatus()->getContentSize().width);

    // The closing moment itself already counts as over, since no seconds are left.
    setServerClock(at(2024, 7, 10, 14, 0, 0));
    // A tick takes 0.2 seconds. The extra hundredth keeps float rounding from losing the tenth
    // tick, and it stays well short of the eleventh at 2.2 seconds.
    step(10 * 0.2f + 0.01f);
    EXPECT_EQ(textOf(card->getRemainingUnit()), "天") << "ten ticks leave it";
    step(0.2f);
    EXPECT_EQ(textOf(card->getRemainingStatus()), "活动已结束");
    const gxColor3B red = card->getRemainingStatus()->getColor();
    EXPECT_TRUE(red.r == 255 && red.g == 0 && red.b == 0);
    // Number and unit must be emptied as well, or the old "3" and its unit would stay beside the
    // closing message.
    EXPECT_EQ(textOf(card->getRemainingNumber()), "");
    EXPECT_EQ(textOf(card->getRemainingUnit()), "");
}

TEST_F(CLayerEventMainPageGridBoxTest, TheRankPanelCountsDownToFiveOnTheServersClock) {
    CLayerEventMainPageGridBox* card = open();
    ASSERT_NE(card->getRankPanel(), nullptr);
    // The fixture's clock stands at 10:20:30. That is 5:20:30 after the last five o'clock, which
    // leaves 18:39:30 until the next.
    EXPECT_EQ(textOf(card->getRankPanel()->getCountdownLabel()), "18:39:30");
    // At five sharp the count starts over with a full day and does not show zero.
    setServerClock(at(2024, 7, 8, 5, 0, 0));
    // One tick is enough here, unlike the time left in the header, which waits for the eleventh.
    step(0.21f);
    EXPECT_EQ(textOf(card->getRankPanel()->getCountdownLabel()), "24:00:00");
    setServerClock(at(2024, 7, 8, 4, 59, 59));
    step(0.2f);
    EXPECT_EQ(textOf(card->getRankPanel()->getCountdownLabel()), "00:00:01");
}

TEST_F(CLayerEventMainPageGridBoxTest, ThePanelsAimAtTheNextRewards) {
    struct Case {
        int merit;
        int rank;
        bool hasNext;
        int target;
        int reward;
        int rankTarget;
    };
    // Merit equal to a target has earned it, so 500 aims at 1000, and 1000 has nothing left to aim
    // at. The rank aims at the bound of the next better group: 12 at 10, 7 at 3 and 2 at 1. Rank 0
    // aims at 1.
    for (const Case& c : {Case{450, 12, true, 500, 5002, 10}, Case{500, 7, true, 1000, 5003, 3},
                          Case{1000, 2, false, 0, 0, 1}, Case{0, 0, true, 200, 5001, 1}}) {
        setEvent(3, c.merit, c.rank);
        CLayerEventMainPageGridBox* card = open();
        EXPECT_EQ(card->hasNextCreditReward(), c.hasNext) << c.merit;
        EXPECT_EQ(card->getNextCreditTarget(), c.target) << c.merit;
        EXPECT_EQ(card->getNextCreditReward(), c.reward) << c.merit;
        EXPECT_EQ(card->getRankTarget(), c.rankTarget) << c.rank;
        card->removeFromParentAndCleanup(true);
    }
    setEvent(3, 500, 7);
    CLayerEventMainPageGridBox* card = open();
    // From rank 7 to the bound 3 there are 7 - 3 = 4 places to climb.
    EXPECT_NE(labelShowing(card->getRankPanel(), "4"), nullptr) << "还差 4 名 to the third place";
    EXPECT_NE(labelShowing(card->getRankPanel(), "名"), nullptr);
}

TEST_F(CLayerEventMainPageGridBoxTest, RankBoundsGiveTheBoundOfTheBetterReward) {
    struct Case {
        const char* bounds;
        int rank;
        int target;
    };
    // An entry gives the last rank of its group before the ^. Rank 7 belongs to the group ending
    // at 10, so the better one ends at 3; rank 10 still belongs to that group and gives 3 too. A
    // rank behind the last bound gives 1, and an empty text gives 0.
    for (const Case& c :
         {Case{"1^a#3^b#10^c#50^d", 7, 3}, Case{"1^a#3^b#10^c#50^d", 2, 1}, Case{"1^a#3^b#10^c#50^d", 80, 1},
          Case{"1^a#3^b#10^c#50^d", 10, 3}, Case{"", 7, 0}}) {
        EXPECT_EQ(CLayerEventMainPageGridBox::rankTargetOf(c.bounds, c.rank), c.target)
            << c.bounds << " " << c.rank;
    }
}

TEST_F(CLayerEventMainPageGridBoxTest, ThePriceRisesWithThePurchasesOfTheDay) {
    struct Case {
        int bought;
        int price;
    };
    for (const Case& c : {Case{0, 50}, Case{1, 50}, Case{2, 100}, Case{5, 100}, Case{6, 200}, Case{8, 200},
                          Case{9, 300}, Case{11, 300}, Case{12, 400}, Case{40, 400}}) {
        // The function takes the number of the purchase about to be made, hence the + 1. With two
        // bought the third one costs 100; the price rises at the 3rd, 7th, 10th and 13th purchase.
        EXPECT_EQ(weekBattlePrice(c.bought + 1), c.price) << c.bought << " bought";
    }
}

TEST_F(CLayerEventMainPageGridBoxTest, AFightOpensTheLegionChoiceWhileAttemptsAreLeft) {
    // Two of three attempts are used, so one fight is left and no purchase question gets in the
    // way.
    setAccount(2, 2, 0, 1000);
    CLayerEventMainPageGridBox* card = open();
    fight(card, 2);
    // A locked stage ends in a toast before any window opens, even with an attempt left.
    EXPECT_EQ(toasts(), Texts{"该关卡未解锁，请通关对应难度战役"});
    fight(card, 1);
    auto* legions = dynamic_cast<BattleLegionSelectView*>(topWindow());
    ASSERT_NE(legions, nullptr);
    // The choice must carry the id of the tapped row and not the row number.
    EXPECT_EQ(legions->getStageId(), 90102);
}

TEST_F(CLayerEventMainPageGridBoxTest, WithoutAttemptsTheFightOffersOneForItsPrice) {
    // The message column holds the price of the offer. Left empty, it stands for the question
    // about recharging, unless a toast is given, in which case no question may open.
    struct Case {
        int used;
        int vipLevel;
        int bought;
        const char* message;
        const char* title;
        const char* toast;
    };
    const char* offer = "主公你今天已经没法参加追击战了，是否花费%d钻石购买1次参加资格?";
    const auto offerOf = [offer](int price) {
        char text[256];
        std::snprintf(text, sizeof(text), offer, price);
        return std::string(text);
    };
    const std::string recharge = "今日买活动次数已用尽，提升VIP等级可获得更多次数，是否充值?";
    // VIP 15 may buy with 0 or 2 bought, but 7 and 12 are over the limit and end in a toast. At
    // VIP 2 with one bought, and at VIP 0 with none, the limit is also reached, but there the
    // player is pointed to a higher level.
    for (const Case& c : {Case{3, 15, 0, "50", "购买次数", ""}, Case{4, 15, 2, "100", "购买次数", ""},
                          Case{3, 15, 12, "", "", "今日购买的追击战参加资格的次数已达上限"},
                          Case{3, 2, 1, "", "充值提醒", ""}, Case{3, 0, 0, "", "充值提醒", ""},
                          Case{3, 15, 7, "", "", "今日购买的追击战参加资格的次数已达上限"}}) {
        setAccount(c.used, c.vipLevel, c.bought, 1000);
        CLayerEventMainPageGridBox* card = open();
        fight(card, 0);
        if (*c.toast) {
            EXPECT_EQ(question(), nullptr);
            // Toasts add up over the cases, so the newest one is compared.
            EXPECT_EQ(toasts().back(), c.toast);
        } else {
            ASSERT_NE(question(), nullptr) << c.vipLevel << " " << c.bought;
            EXPECT_EQ(question()->getTitle(), c.title);
            EXPECT_EQ(question()->getMessage(), *c.message ? offerOf(std::stoi(c.message)) : recharge);
            // Closes the question, so that a later case expecting none does not find this one.
            WindowManager::getInstance()->popWindow(nullptr);
        }
        card->removeFromParentAndCleanup(true);
    }
}

TEST_F(CLayerEventMainPageGridBoxTest, TheGemsMustPayThePriceBeforeAnythingIsSent) {
    // One gem short of the first price of 50.
    setAccount(3, 2, 0, 49);
    CLayerEventMainPageGridBox* card = open();
    fight(card, 0);
    question()->onConfirm();
    // Confirming replaces the offer with a second question, so it has to be fetched again rather
    // than kept in a pointer.
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(question()->getMessage(), "命石不足，是否充值");
    EXPECT_EQ(question()->getTitle(), "充值命石");
    question()->onConfirm();
    EXPECT_EQ(toasts().back(), "充值功能暂未开放");
    EXPECT_TRUE(m_server.requests("user/BuyWeekBattle").empty());
    // The toast holds touches for a moment. Letting that pass means that the locks counted further
    // down come from the purchase.
    step(1.0f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "the toast's hold is over";

    // Exactly the price is enough, which leaves the 0 gems that the scripted reply reports.
    DB_User::getInstance()->setGem(50);
    m_server.script("user/BuyWeekBattle", {FakeGameReply::success("2#0#1")});
    fight(card, 0);
    question()->onConfirm();
    // At least one, not exactly one, since this test does not fix how many locks a request takes.
    EXPECT_GE(CommonUtils::getTouchLockCount(), 1) << "touches wait for the reply";
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.requests("user/BuyWeekBattle").size(), 1u);
    step(1.0f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(CLayerEventMainPageGridBoxTest, APurchaseShowsTheStoredAttemptsInEveryRow) {
    CLayerEventMainPageGridBox* card = open();
    // The account as the fixture leaves it: three attempts used, 1000 gems and nothing bought.
    EXPECT_EQ(attemptTexts(card), (Texts{"0", "0", "0"}));
    // The three fields are attempts used, gems and attempts bought, as the checks below confirm.
    m_server.script("user/BuyWeekBattle", {FakeGameReply::success("2#950#1")});
    fight(card, 0);
    question()->onConfirm();
    ASSERT_TRUE(waitForAnswers());
    DB_User* user = DB_User::getInstance();
    EXPECT_EQ(user->getWeekBattleCount(), 2);
    EXPECT_EQ(user->getGem(), 950);
    EXPECT_EQ(user->getWeekBattleBuyCount(), 1);
    // A purchase lowers the used count from 3 to 2, and 3 - 2 leaves one attempt.
    EXPECT_EQ(card->getAttemptsLeft(), 1);
    EXPECT_EQ(attemptTexts(card), (Texts{"1", "1", "1"}));
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    EXPECT_TRUE(popups().empty());
}

TEST_F(CLayerEventMainPageGridBoxTest, AFailedOrShortPurchaseChangesNoCounterAndGivesTheLockBack) {
    struct Case {
        const char* name;
        FakeGameReply reply;
        bool popup;
    };
    // A refusal and a transport error bring up the retry popup, while a success with unusable
    // content passes without one. In "2#x#1" the first field is fine, yet it must not be stored:
    // the reply has to be checked as a whole before any counter changes.
    for (const Case& c : {Case{"refused", FakeGameReply::status('0', "2"), true},
                          Case{"transport", FakeGameReply::httpError(500), true},
                          Case{"short", FakeGameReply::success("2#950"), false},
                          Case{"not a number", FakeGameReply::success("2#x#1"), false}}) {
        CLayerEventMainPageGridBox* card = open();
        m_server.script("user/BuyWeekBattle", {c.reply});
        fight(card, 0);
        question()->onConfirm();
        ASSERT_TRUE(waitForAnswers()) << c.name;
        DB_User* user = DB_User::getInstance();
        EXPECT_EQ(user->getWeekBattleCount(), 3) << c.name;
        EXPECT_EQ(user->getGem(), 1000) << c.name;
        EXPECT_EQ(user->getWeekBattleBuyCount(), 0) << c.name;
        EXPECT_EQ(attemptTexts(card), (Texts{"0", "0", "0"})) << c.name;
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << c.name;
        EXPECT_EQ(popups().size(), c.popup ? 1u : 0u) << c.name;
        // Popups outlive the card, and a leftover would be counted in the next case.
        for (CLayerRetry* popup : popups()) {
            popup->removeFromParentAndCleanup(true);
        }
        card->removeFromParentAndCleanup(true);
    }
}

TEST_F(CLayerEventMainPageGridBoxTest, ACardGoneBeforeTheReplyLeavesNothingLocked) {
    CLayerEventMainPageGridBox* card = open();
    // The delay ensures that the card is removed while the request is still on its way.
    m_server.setReplyDelay(std::chrono::milliseconds(200));
    m_server.script("user/BuyWeekBattle", {FakeGameReply::success("2#950#1")});
    fight(card, 0);
    question()->onConfirm();
    // With the card gone, the lock it took can no longer be given back by its own reply handling,
    // so its leaving must not strand the lock.
    card->removeFromParentAndCleanup(true);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    // Storing the result does not depend on the card, so a purchase that was paid for still
    // reaches the account.
    EXPECT_EQ(DB_User::getInstance()->getWeekBattleCount(), 2) << "the reply is the account's";
}

TEST_F(CLayerEventMainPageGridBoxTest, ThePanelsAndTheDetailButtonOpenTheirWindows) {
    CLayerEventMainPageGridBox* card = open();
    // The handlers are called directly, and each window is popped before the next, so that the top
    // window belongs to the last call.
    card->onCreditPanel(nullptr);
    EXPECT_NE(dynamic_cast<AchievementReward*>(topWindow()), nullptr);
    WindowManager::getInstance()->popWindow(nullptr);
    card->onRankPanel(nullptr);
    EXPECT_NE(dynamic_cast<HeroAchievement*>(topWindow()), nullptr);
    WindowManager::getInstance()->popWindow(nullptr);
    card->onEventDetail();
    EXPECT_NE(dynamic_cast<CLayerEventEntrance*>(topWindow()), nullptr);
    WindowManager::getInstance()->popWindow(nullptr);
    card->removeFromParentAndCleanup(true);

    // Without the event's row: over, and nothing opens.
    setEvent(77, 450, 12);
    GxLayer* below = topWindow();
    card = open();
    EXPECT_EQ(textOf(card->getRemainingStatus()), "活动已结束");
    card->onCreditPanel(nullptr);
    card->onRankPanel(nullptr);
    card->onEventDetail();
    EXPECT_EQ(topWindow(), below);
}

}  // namespace
}  // namespace gx::test
