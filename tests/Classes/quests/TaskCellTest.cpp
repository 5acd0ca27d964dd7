/*
 * Drives the rows of the task list, main and daily, against a logged-in account, a fake server and
 * the real window stack. The login's task field decides which tasks are listed; rowOf puts a row
 * for one of them on the current page. From there go presses the row's button and returns the new
 * toasts, while handIn taps the row and waits for the reply. Level, server clock, toasts and
 * windows are shared through one test, so the login comes first, a reply is set before the hand-in
 * it answers, and popAll clears the windows between cases that count them.
 */
#include "Classes/quests/TaskCell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/battle/CLayerLegion.h"
#include "Classes/campaign/BattleSelectView.h"
#include "Classes/campaign/CLayerBattleEndLevelUp.h"
#include "Classes/campaign/CLayerChallenge.h"
#include "Classes/campaign/WeekBattleSelectView.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DailyBattlefieldTable.h"
#include "Classes/quests/CLayerEventMainPageAndSelector.h"
#include "Classes/quests/CLayerGoldMint.h"
#include "Classes/quests/CLayerQuest.h"
#include "Classes/quests/DailyTaskCell.h"
#include "Classes/quests/MainTaskCell.h"
#include "Classes/social/CLayerFriends.h"
#include "Classes/ui/BaseItemAvatar.h"
#include "Classes/ui/CLayerReceiveItemWindow.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/controls/GxControlButton.h"
#include "tests/Classes/quests/TaskFixture.h"
#include "tests/support/GeneralChangeRecorder.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

class TaskCellTest : public TaskFixture {
protected:
    // A row of the listed task, on the current page at the screen's centre.
    TaskCell* rowOf(int id, int rowIndex = -1) {
        // The id must be in the login's task field: callers use the returned row without a check,
        // and the failure added here names the id that was missing.
        BaseTaskInfo* task = tasks()->findTask(id);
        if (!task) {
            ADD_FAILURE() << "task " << id << " not listed";
            return nullptr;
        }
        // The two factories return different pointer types, so both branches are cast to the
        // shared base to give the conditional one type.
        TaskCell* cell = BaseTaskInfo::isDailyId(id)
                             ? static_cast<TaskCell*>(DailyTaskCell::create(task, -10))
                             : static_cast<TaskCell*>(MainTaskCell::create(task, -10));
        cell->setTask(task, rowIndex);
        // This is the row's resting place. A row with index 2 is found kWidth to the right of it
        // until its slide has run.
        cell->setPosition(GxPoint(480.0f, 320.0f));
        windows()->getCurrentSceneNode()->addChild(cell);
        return cell;
    }
    // Presses go on the row; answers the toasts shown since.
    Texts go(int id) {
        // The second's step comes before the count, so that what earlier actions still had to show
        // is counted as old.
        step(1.0f);
        const size_t before = toasts().size();
        TaskCell* cell = rowOf(id);
        // The handler is called directly, so it also runs for a row whose button is hidden, such
        // as 1006.
        cell->onGo(nullptr, 0);
        // Some buttons change the window only after their handler has returned; this step gives
        // that change its frame.
        step(0.1f);
        const Texts shown = toasts();
        cell->removeFromParent();
        // The start is held to the list's present size in case old toasts left during the step:
        // with 2 before and 1 now, the range starts at the end and is empty.
        return Texts(shown.begin() + static_cast<long>(std::min(before, shown.size())), shown.end());
    }
    // Taps the row (a hand-in when it is ready) and lets the reply come.
    void handIn(TaskCell* cell) {
        cell->postSelect();
        // A failed assertion leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(waitForAnswers());
        step(0.1f);
    }
    // Every window closed, and the stage selection's kept state with them.
    void popAll() {
        while (windowCount() > 0) {
            windows()->popWindow(nullptr);
        }
        // The kept state is stored outside the window and outlives it, so closing the windows
        // alone would carry it into the next case.
        windows()->removeObject(BattleSelectView::kSavedStateKey);
    }
};

TEST_F(TaskCellTest, AMainRowShowsItsProgressIconAndRewards) {
    // The field holds main ids before the semicolon and daily "id,count" items joined by # after
    // it. This one lists two main tasks and no daily one.
    ASSERT_NO_FATAL_FAILURE(login("1001,1002;"));
    TaskCell* ready = rowOf(1001);
    EXPECT_STREQ(ready->getTitleLabel()->getString(), "first");
    EXPECT_STREQ(ready->getDescriptionLabel()->getString(), "win 10101");
    // Stage 10101 is won in the sample login, so the label reads 1/1 even though the group around
    // it is hidden on a ready row.
    EXPECT_STREQ(ready->getProgressLabel()->getString(), "1/1");
    EXPECT_FALSE(ready->getProgressGroup()->isVisible());
    EXPECT_TRUE(ready->getClaimMarker()->isVisible());
    EXPECT_EQ(ready->getBackgroundName(), "ahuo_dong_zhan_gong_bei_jing.png");
    EXPECT_EQ(ready->getStripName(), "ahuo_dong_zhan_gong_bei_jing_1.png");
    // Icon "0": the first loot item's icon.
    ASSERT_EQ(ready->getIconHolder()->getChildrenCount(), 1u);
    auto* icon = dynamic_cast<BaseItemAvatar*>(ready->getIconHolder()->getChildren()->objectAtIndex(0));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getItemId(), 10);
    // "10,500#1001,1": each icon 25 points wide, its count 25 points on, the next 20 points after the text;
    // 1001 is no item of the table and shows the avatar's empty plate.
    GxArray* rewards = ready->getRewardRow()->getChildren();
    ASSERT_EQ(rewards->count(), 4u);
    auto* copper = dynamic_cast<BaseItemAvatar*>(rewards->objectAtIndex(0));
    auto* copperCount = dynamic_cast<GxLabelTTF*>(rewards->objectAtIndex(1));
    auto* unknown = dynamic_cast<BaseItemAvatar*>(rewards->objectAtIndex(2));
    auto* unknownCount = dynamic_cast<GxLabelTTF*>(rewards->objectAtIndex(3));
    ASSERT_TRUE(copper && copperCount && unknown && unknownCount);
    EXPECT_EQ(unknown->getItemId(), 1001);
    EXPECT_STREQ(copperCount->getString(), "X 500");
    EXPECT_STREQ(unknownCount->getString(), "X 1");
    EXPECT_FLOAT_EQ(copper->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(copperCount->getPositionX(), 25.0f);
    // Positions are cut to whole points. With a text 31.4 wide, 25 + 31.4 + 20 = 76.4 puts the
    // next icon at 76 and its count at 101.
    const float next = std::floor(25.0f + copperCount->getContentSize().width + 20.0f);
    EXPECT_FLOAT_EQ(unknown->getPositionX(), next);
    EXPECT_FLOAT_EQ(unknownCount->getPositionX(), std::floor(next + 25.0f));
    // The avatar is scaled to fit, so its drawn width is the content width times the scale.
    EXPECT_NEAR(copper->getContentSize().width * copper->getScale(), 25.0f, 0.01f);

    TaskCell* waiting = rowOf(1002);
    EXPECT_STREQ(waiting->getProgressLabel()->getString(), "0/1");
    EXPECT_TRUE(waiting->getProgressGroup()->isVisible());
    EXPECT_FALSE(waiting->getClaimMarker()->isVisible());
    EXPECT_EQ(waiting->getBackgroundName(), "huo_dong_pai_ming_bei_3.png");
    EXPECT_STREQ(waiting->getGoLabel()->getString(), "前往");
    // A task that names an icon file gets a plain sprite, not the item avatar used for icon "0".
    auto* named = dynamic_cast<GxSprite*>(waiting->getIconHolder()->getChildren()->objectAtIndex(0));
    EXPECT_TRUE(shows(named, "item_5002_icon.png")) << "the row's own icon";
}

TEST_F(TaskCellTest, ADailyRowHoldsItsCountToTheTargetAndAnHourWindowWaits) {
    // Task 3 has a count of 7 against a target of 5 and shows 5/5. Task 2 opens at 12, and the
    // server's clock stands at 10:30 after the login.
    ASSERT_NO_FATAL_FAILURE(login(";3,7#2,0#1,0#5,0"));
    EXPECT_STREQ(rowOf(3)->getProgressLabel()->getString(), "5/5");
    TaskCell* noon = rowOf(2);
    EXPECT_STREQ(noon->getProgressLabel()->getString(), "时间未到");
    EXPECT_FALSE(noon->getGoButton()->isVisible());
    EXPECT_EQ(noon->getBackgroundName(), "huo_dong_pai_ming_bei_3.png");
    EXPECT_FALSE(noon->getClaimMarker()->isVisible());
    EXPECT_STREQ(rowOf(1)->getGoLabel()->getString(), "续费");
    EXPECT_STREQ(rowOf(5)->getGoLabel()->getString(), "前往");
    EXPECT_STREQ(rowOf(5)->getProgressLabel()->getString(), "0/5");

    // At noon the window's task opens and can be handed in.
    setServerNow(TimeFormat{2024, 3, 10, 12, 0, 0});
    // A new row is built, because the first one was filled while the window was still shut.
    TaskCell* open = rowOf(2);
    EXPECT_EQ(open->getBackgroundName(), "ahuo_dong_zhan_gong_bei_jing.png");
    EXPECT_TRUE(open->getClaimMarker()->isVisible());
}

TEST_F(TaskCellTest, OnlyATapThatIsNoDragOfMoreThanTenPointsHandsTheTaskIn) {
    ASSERT_NO_FATAL_FAILURE(login("1001;"));
    m_server.reply(TaskManager::kMainAction, FakeGameReply::status('0', "6"));
    TaskCell* cell = rowOf(1001);
    // The row's position is in the scene node's space, while the fingers press in world
    // coordinates.
    const GxPoint at = windows()->getCurrentSceneNode()->convertToWorldSpace(cell->getPosition());
    // 11 points are over the limit of 10, so the press is dropped: nothing is sent and the row is
    // back at full scale.
    m_fingers.drag(at, {GxPoint(at.x, at.y + 11.0f)});
    EXPECT_TRUE(m_server.requests(TaskManager::kMainAction).empty()) << "a drag of 11 points";
    EXPECT_FLOAT_EQ(cell->getScale(), 1.0f);
    // Exactly 10 points still count as a tap. The first drag sent nothing, so one request in total
    // belongs to this one.
    m_fingers.drag(at, {GxPoint(at.x, at.y + 10.0f)});
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.requests(TaskManager::kMainAction).size(), 1u) << "a drag of 10 points is a tap";
    EXPECT_EQ(m_server.requests(TaskManager::kMainAction)[0].params.at("id"), "1001");
}

TEST_F(TaskCellTest, TheRowSlidesInByItsIndex) {
    ASSERT_NO_FATAL_FAILURE(login("1001;"));
    // Index -1 and index 5 both put the row at its place at once; index 2 is the one that slides.
    TaskCell* still = rowOf(1001, -1);
    TaskCell* last = rowOf(1001, 5);
    EXPECT_FLOAT_EQ(still->getPositionX(), 480.0f);
    EXPECT_FLOAT_EQ(last->getPositionX(), 480.0f);
    TaskCell* third = rowOf(1001, 2);
    EXPECT_FLOAT_EQ(third->getPositionX(), 480.0f + TaskCell::kWidth);
    // At 0.04 s a row, index 2 waits at least 0.08 s. After 0.06 s the row has not moved, and
    // after 0.26 s in all it has arrived.
    step(0.06f);
    EXPECT_FLOAT_EQ(third->getPositionX(), 480.0f + TaskCell::kWidth) << "waiting 0.04 s a row";
    step(0.2f);
    EXPECT_FLOAT_EQ(third->getPositionX(), 480.0f);
}

TEST_F(TaskCellTest, MainGoButtonsLeadWhereTheTaskAdvances) {
    ASSERT_NO_FATAL_FAILURE(login("1002,1003,1004,1005,1006,1007,1008,1009,1010,1011,1012;"));
    // A stage missing from the campaigns and a locked one each give a toast of their own and open
    // nothing.
    EXPECT_EQ(go(1003), Texts{"未找到副本：99999"});
    EXPECT_EQ(windowCount(), 0u);
    EXPECT_EQ(go(1012), Texts{"该关卡尚未卡开启"});
    EXPECT_EQ(windowCount(), 0u);
    EXPECT_EQ(go(1006), Texts{}) << "type 4 has no button";
    EXPECT_FALSE(rowOf(1006)->getGoButton()->isVisible());
    EXPECT_FALSE(rowOf(1007)->getGoButton()->isVisible());
    EXPECT_EQ(windowCount(), 0u);

    struct Stage {
        int id;
        int mode;
    };
    // Only 1004, of type 2, leads to mode 1. Types 1, 6 and 9 open the same window in mode 0.
    for (const Stage& c : {Stage{1002, 0}, Stage{1004, 1}, Stage{1008, 0}, Stage{1011, 0}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(go(c.id), Texts{});
        auto* stages = topWindowAs<BattleSelectView>();
        ASSERT_NE(stages, nullptr);
        EXPECT_EQ(stages->getMode(), c.mode);
        EXPECT_EQ(stages->getEntryKind(), TaskCell::kStageSelectEntry);
        popAll();
    }
    // Opened again to check the chapter and the stage picked. The index counts from 0, so the
    // third stage is 2.
    go(1002);
    auto* stages = topWindowAs<BattleSelectView>();
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->getChapterId(), 1);
    EXPECT_EQ(stages->getIndexToSelect(), 2) << "10105, the third stage of the first chapter";
    popAll();

    go(1005);
    EXPECT_NE(topWindowAs<CLayerQuest>(), nullptr);
    popAll();
    go(1009);
    EXPECT_NE(topWindowAs<CLayerFriends>(), nullptr);
    popAll();
    go(1010);
    EXPECT_NE(topWindowAs<CLayerLegion>(), nullptr);
    popAll();
}

TEST_F(TaskCellTest, DailyGoButtonsLeadWhereTheTaskAdvancesFromTheirLevels) {
    // All counts are 0, so no daily task is done and each row leads onward instead of being ready
    // to hand in.
    ASSERT_NO_FATAL_FAILURE(login(";1,0#2,0#3,0#4,0#5,0#6,0#7,0#8,0#9,0#10,0#11,0#12,0"));
    EXPECT_EQ(go(1), Texts{"充值功能暂未开放"});
    EXPECT_EQ(windowCount(), 0u);
    // These five open at the sample account's own level. Task 4 is the elite one and expects mode
    // 1.
    for (int id : {3, 6, 11, 12, 4}) {
        SCOPED_TRACE(id);
        go(id);
        auto* stages = topWindowAs<BattleSelectView>();
        ASSERT_NE(stages, nullptr);
        EXPECT_EQ(stages->getMode(), id == 4 ? 1 : 0);
        popAll();
    }
    go(5);
    EXPECT_NE(topWindowAs<CLayerLegion>(), nullptr);
    popAll();
    go(10);
    EXPECT_NE(topWindowAs<CLayerGoldMint>(), nullptr);
    popAll();

    // The gates: the granary raid from 8, the pursuit from 15, the trial from 12.
    struct Gate {
        int id;
        int level;
        const char* toast;
    };
    for (const Gate& c : {Gate{7, 8, "军团等级达到8级才能进入"}, Gate{8, 15, "军团等级达到15级才能进入"},
                          Gate{9, 12, "军团等级达到12级才能进入"}}) {
        SCOPED_TRACE(c.id);
        // Each gate is tried on both sides of its limit: for task 7, level 7 gives the toast and
        // level 8 opens the window.
        user()->setLevel(c.level - 1);
        EXPECT_EQ(go(c.id), Texts{c.toast});
        EXPECT_EQ(windowCount(), 0u);
        user()->setLevel(c.level);
        EXPECT_EQ(go(c.id), Texts{});
        // Only the raid's window type is checked here; the pursuit's and the trial's have a test
        // of their own below.
        if (c.id == 7) {
            EXPECT_NE(topWindowAs<WeekBattleSelectView>(), nullptr);
        }
        popAll();
    }
}

TEST_F(TaskCellTest, TheWeekBattleIsTheWeekdaysRow) {
    ASSERT_NO_FATAL_FAILURE(login(";7,0"));
    // Level 20 is past the raid's gate of 8, so only the date decides the outcome.
    user()->setLevel(20);
    struct Day {
        int date;
        int battle;
    };
    // The row is 300 plus the weekday counted from Monday as 1: 11 March 2024 is a Monday and
    // gives 301, the 10th is a Sunday and gives 307.
    for (const Day& c : {Day{11, 301}, Day{10, 307}}) {
        SCOPED_TRACE(c.date);
        setServerNow(TimeFormat{2024, 3, c.date, 10, 0, 0});
        go(7);
        auto* week = topWindowAs<WeekBattleSelectView>();
        ASSERT_NE(week, nullptr);
        EXPECT_EQ(week->getMapId(), c.battle);
        popAll();
    }
}

TEST_F(TaskCellTest, WithoutTheWeekdaysRowNothingOpens) {
    // The table has Monday's row only, while the clock below is set to a Sunday, which needs 307.
    // It is written before the login.
    m_temp.write("tables/t_dailybattlefield.xml", "<d><day ID=\"301\" battleList=\"30101\"/></d>");
    ASSERT_NO_FATAL_FAILURE(login(";7,0"));
    user()->setLevel(20);
    setServerNow(TimeFormat{2024, 3, 10, 10, 0, 0});
    EXPECT_EQ(go(7), Texts{});
    EXPECT_EQ(windowCount(), 0u);
}

TEST_F(TaskCellTest, AGateWithoutItsRowStaysShutWithoutAToast) {
    m_temp.write("tables/system_open.xml", "<f><feature array_id=\"1\" open_lv=\"8\"/></f>");
    ASSERT_NO_FATAL_FAILURE(login(";8,0#9,0"));
    // A level of 99 would pass the usual gates of 15 and 12, so it is the absent rows that keep
    // the windows shut.
    user()->setLevel(99);
    EXPECT_EQ(go(8), Texts{});
    EXPECT_EQ(go(9), Texts{});
    step(0.1f);
    EXPECT_EQ(windowCount(), 0u);
}

TEST_F(TaskCellTest, ThePursuitAndTheTrialTakeTheWindowsPlaceAfterTheButtonsHandler) {
    ASSERT_NO_FATAL_FAILURE(login(";8,0#9,0"));
    user()->setLevel(20);
    struct Case {
        int id;
        // Lambdas without captures convert to a plain function pointer, which lets one table hold
        // a check for each window type.
        bool (*opened)(GxLayer*);
    };
    for (const Case& c :
         {Case{8, [](GxLayer* l) { return dynamic_cast<CLayerEventMainPageAndSelector*>(l) != nullptr; }},
          Case{9, [](GxLayer* l) { return dynamic_cast<CLayerChallenge*>(l) != nullptr; }}}) {
        SCOPED_TRACE(c.id);
        // The row needs a window of its own to sit in, since that window is what the button
        // replaces.
        windows()->pushWindow(WindowManager::factoryOf(GameWindow::GoldMint), nullptr);
        GxLayer* holder = topWindow();
        BaseTaskInfo* task = tasks()->findTask(c.id);
        TaskCell* cell = DailyTaskCell::create(task, -10);
        cell->setTask(task, -1);
        holder->addChild(cell);
        cell->onGo(nullptr, 0);
        // Replacing the window inside the handler would take away the row whose handler is still
        // running, so the change must wait for a later frame.
        EXPECT_EQ(topWindow(), holder) << "not inside the handler";
        EXPECT_NE(cell->getParent(), nullptr);
        step(0.1f);
        // One window before and one after: the new window replaced the holder and was not stacked
        // on it. The holder is not touched again from here.
        EXPECT_EQ(windowCount(), 1u);
        EXPECT_TRUE(c.opened(topWindow()));
        popAll();
    }
}

TEST_F(TaskCellTest, AnAcceptedHandInGrantsAndShowsTheLoot) {
    struct Case {
        int id;
        int copper;
        bool generals;
    };
    ASSERT_NO_FATAL_FAILURE(login(";20,1#21,1#22,1"));
    // One reply serves all three hand-ins; "0" accepts the task and names no follow-up.
    m_server.reply(TaskManager::kDailyAction, FakeGameReply::success("0"));
    // Task 21 grants 700 copper and two of item 5001, and is the only one to report a change of
    // generals. Task 22's loot "10,300#5001#,#20" has one complete pair, so it grants 300 copper
    // and no item.
    for (const Case& c : {Case{20, 700, false}, Case{21, 700, true}, Case{22, 300, false}}) {
        SCOPED_TRACE(c.id);
        const int money = user()->getMoney();
        const int grain = BagManager::getInstance()->getItemCount(5001);
        // The recorder is made before the hand-in so that it hears the change, and anew for each
        // case so that it holds that case's changes only.
        GeneralChangeRecorder generals;
        ASSERT_NO_FATAL_FAILURE(handIn(rowOf(c.id)));
        EXPECT_EQ(user()->getMoney(), money + c.copper);
        EXPECT_EQ(BagManager::getInstance()->getItemCount(5001), grain + (c.id == 21 ? 2 : 0));
        EXPECT_EQ(generals.changes().empty(), !c.generals);
        auto* received = topWindowAs<CLayerReceiveItemWindow>();
        ASSERT_NE(received, nullptr);
        // rfind from position 0 can match only at the start, so this tests for the prefix.
        EXPECT_EQ(received->getTitle().rfind("完成：", 0), 0u);
        EXPECT_EQ(tasks()->findTask(c.id), nullptr);
        popAll();
    }
    // Each touch lock taken for a hand-in must have been released by the time its reply was
    // handled.
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(TaskCellTest, AnAcceptedMainTaskListsTheNextAndShowsALevelUpPending) {
    ASSERT_NO_FATAL_FAILURE(login("1001;"));
    m_server.reply(TaskManager::kMainAction, FakeGameReply::success("1002"));
    // The level-up is raised before the hand-in, so that it is waiting when the loot is shown.
    user()->onLevelUp();
    ASSERT_NO_FATAL_FAILURE(handIn(rowOf(1001)));
    auto* received = topWindowAs<CLayerReceiveItemWindow>();
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->getTitle(), "完成：first");
    EXPECT_EQ(BagManager::getInstance()->getItemCount(1001), 1) << "an item of no table is granted";
    EXPECT_EQ(childrenOf<CLayerBattleEndLevelUp>(windows()->getCurrentSceneNode()).size(), 1u);
    EXPECT_EQ(tasks()->findTask(1001), nullptr);
    EXPECT_NE(tasks()->findTask(1002), nullptr);
}

TEST_F(TaskCellTest, AnAcceptedHandInGrantsEvenWhenItsRowHasGone) {
    ASSERT_NO_FATAL_FAILURE(login("1001;"));
    m_server.reply(TaskManager::kMainAction, FakeGameReply::success("0"));
    const int money = user()->getMoney();
    TaskCell* cell = rowOf(1001);
    cell->postSelect();
    // The row goes while its request is under way. The grant of 500 copper and the loot window
    // must not depend on it.
    cell->removeFromParent();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(user()->getMoney(), money + 500);
    EXPECT_NE(topWindowAs<CLayerReceiveItemWindow>(), nullptr);
}

TEST_F(TaskCellTest, AMainRowTheServerFindsShortIsRefilledOnlyWhileShown) {
    ASSERT_NO_FATAL_FAILURE(login("1001;"));
    // Code 1 means the server counts the task as not done.
    m_server.reply(TaskManager::kMainAction, FakeGameReply::status('0', "1"));
    TaskCell* shown = rowOf(1001);
    ASSERT_NO_FATAL_FAILURE(handIn(shown));
    // rowOf gave the row index -1, so a 0 shows that the reply filled it again.
    EXPECT_EQ(shown->getRowIndex(), 0) << "filled again";

    // The record is made anew, so the second hand-in starts from a task that is not being
    // submitted.
    tasks()->createTask(1001, 0);
    TaskCell* gone = rowOf(1001);
    gone->postSelect();
    gone->removeFromParent();
    ASSERT_TRUE(waitForAnswers());
    // The index is still the -1 from rowOf: a row that has left the page is not filled again.
    EXPECT_EQ(gone->getRowIndex(), -1);
    EXPECT_EQ(windowCount(), 0u);
    EXPECT_TRUE(toasts().empty()) << "nothing shown";
}

TEST_F(TaskCellTest, OtherAnswersShowNothingButTooMuchStamina) {
    ASSERT_NO_FATAL_FAILURE(login(";20,1"));
    m_server.reply(TaskManager::kDailyAction, FakeGameReply::status('0', "2"));
    ASSERT_NO_FATAL_FAILURE(handIn(rowOf(20)));
    EXPECT_EQ(windowCount(), 0u);
    EXPECT_TRUE(toasts().empty());
    // The handler is called with the result itself and a null first argument, so the toast must
    // not need a row.
    DailyTaskCell::onAnswered(nullptr, 20, TASK_POWER_TOO_HIGH);
    EXPECT_EQ(toasts(), Texts{"体力过多不可以交付一个领取体力的任务"});
}

}  // namespace
}  // namespace gx::test
