/*
 * Drives the event window against a fake game server and checks what it lists, what it sends and
 * what a claimed task changes. A test hands a field string to open(), which has GameEventsManager
 * parse it before the window is pushed, then acts through claim(), a notification or a finger.
 * Replies are scripted before the claim that needs them, and step() moves time on for toasts and
 * selections. The account and the touch lock are shared by the whole game, so the copper gained is
 * measured against the amount read beforehand.
 */
#include "Classes/quests/CLayerGameEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/quests/GameEventCell.h"
#include "Classes/quests/GameEventTableView.h"
#include "Classes/quests/GameEventTaskCell.h"
#include "Classes/quests/GameEventsManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CLayerReceiveItemWindow.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxInteger.h"
#include "engine/files/GxFileUtils.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "tests/Classes/data/AccountRecordFixture.h"
#include "tests/Classes/quests/EventTablesText.h"
#include "tests/support/GeneralChangeRecorder.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

using Ids = std::vector<int>;
using Texts = std::vector<std::string>;

class CLayerGameEventsTest : public AccountRecordFixture<PopupFixture> {
protected:
    void SetUp() override {
        AccountRecordFixture::SetUp();
        writeEventTables(m_temp);
        GxFileUtils::sharedFileUtils()->setSearchPaths({m_temp.path() + "tables/", "Data/", "Uncompressed/"});
        m_server.reply("user/push", FakeGameReply::success(""));
    }

    static GameEventsManager* events() { return GameEventsManager::getInstance(); }

    // The field has three parts divided by semicolons: the open events, the progress as
    // task,amount pairs joined by #, and the tasks already done. So "101,102;1,9;" opens two
    // events with task 1 at 9, and "102;;4" leaves event 102 without an open task. Parsing comes
    // first because the window takes its events from the manager. The result is null if the window
    // pushed is of another type.
    CLayerGameEvents* open(const std::string& field) {
        events()->parseEventInfo(field);
        auto* window = dynamic_cast<CLayerGameEvents*>(
            WindowManager::getInstance()->pushWindow(&CLayerGameEvents::create, nullptr));
        step(0.5f);
        return window;
    }
    // Gives null both when the table has no cell at this index and when the cell's child with tag
    // 1000 is missing or no task cell.
    static GameEventTaskCell* row(CLayerGameEvents* window, unsigned int index) {
        extension::GxTableViewCell* cell = window->getTaskTable()->cellAtIndex(index);
        return cell ? dynamic_cast<GameEventTaskCell*>(cell->getChildByTag(1000)) : nullptr;
    }
    // Looks at the first child only. An empty result can mean no children, a first child that is
    // no label, or a label without text.
    static std::string labelText(GxNode* holder) {
        auto* children = holder->getChildren();
        auto* label =
            children && children->count() ? dynamic_cast<GxLabelTTF*>(children->objectAtIndex(0)) : nullptr;
        return label ? label->getString() : "";
    }
    // Claims the task of the row and lets the reply come.
    void claim(CLayerGameEvents* window, unsigned int index) {
        GameEventTaskCell* cell = row(window, index);
        // A fatal check here ends only this helper, and the test that called it goes on with its
        // next line.
        ASSERT_NE(cell, nullptr);
        cell->postSelect(nullptr, 0);
        // This wait has to succeed as well when the claim was refused on the spot and no request
        // went out.
        ASSERT_TRUE(waitForAnswers());
        step(0.2f);
    }
    static GxLayer* topWindow() {
        const WindowManager::WindowStack& windows =
            WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
        return windows.empty() ? nullptr : windows.back()->getLayer();
    }
};

TEST_F(CLayerGameEventsTest, WithoutAnOpenTaskNothingIsListedOrSelected) {
    CLayerGameEvents* window = open("102;;4");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getEventList()->getEventIds(), Ids{});
    EXPECT_EQ(window->getSelectedEventId(), 0);
    EXPECT_EQ(window->getTaskTable()->getDataSource()->numberOfCellsInTableView(window->getTaskTable()), 0u);
    EXPECT_EQ(labelText(window->getDateNode()), "");
}

TEST_F(CLayerGameEventsTest, OpeningSelectsTheFirstEventWithItsDatesTasksAndProgress) {
    CLayerGameEvents* window = open("101,102;1,9;");
    EXPECT_EQ(window->getEventList()->getEventIds(), (Ids{101, 102}));
    EXPECT_EQ(window->getSelectedEventId(), 101);
    EXPECT_EQ(GameEventCell::getSelectedEventId(), 101);
    EXPECT_EQ(window->getOpenTaskIds(), (Ids{1, 2, 3}));
    EXPECT_EQ(labelText(window->getDateNode()), "5月1日08:00--5月7日23:00");
    EXPECT_EQ(labelText(window->getDescriptionNode()), "first\nsecond");
    ASSERT_NE(row(window, 0), nullptr);
    EXPECT_STREQ(row(window, 0)->getProgressLabel()->getString(), "3/3") << "progress above the target";
    EXPECT_STREQ(row(window, 0)->getNameLabel()->getString(), "one");
    EXPECT_EQ(row(window, 0)->getRewardRow()->getChildrenCount(), 2u);
    // The field gives progress for task 1 only, so task 2 counts from 0.
    EXPECT_STREQ(row(window, 1)->getProgressLabel()->getString(), "0/7");
    // The year is dropped and the hour padded to two digits, so 9 becomes 09:00.
    EXPECT_EQ(CLayerGameEvents::formatDates("2015/6/10/12", "2015/6/11/9"), "6月10日12:00--6月11日09:00");
}

TEST_F(CLayerGameEventsTest, ATaskNotReadyIsRefusedWithoutARequest) {
    CLayerGameEvents* window = open("101;;");
    const size_t sent = m_server.requests(GameEventsManager::kFinishAction).size();
    // With no progress in the field, the second task stands at 0 of 7 and cannot be claimed.
    claim(window, 1);
    EXPECT_EQ(toasts().back(), "任务未完成");
    EXPECT_EQ(m_server.requests(GameEventsManager::kFinishAction).size(), sent);
    step(3.0f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "once the toast has gone";
}

TEST_F(CLayerGameEventsTest, RefusalsToastTheirTextAndGiveTheLockBack) {
    struct Case {
        FakeGameReply reply;
        const char* toast;
    };
    CLayerGameEvents* window = open("101;1,3;");
    // Codes 2 and 1 have texts of their own, and 7 takes the general one. The refused task keeps
    // its row, so the same window serves the three claims.
    for (const Case& c : {Case{FakeGameReply::status('0', "2"), "该活动未完成"},
                          Case{FakeGameReply::status('0', "1"), "该活动已经提交"},
                          Case{FakeGameReply::status('0', "7"), "领取导常,未定义错误"}}) {
        m_server.reply(GameEventsManager::kFinishAction, c.reply);
        claim(window, 0);
        EXPECT_EQ(toasts().back(), c.toast);
        step(3.0f);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "once the toast has gone";
    }
}

TEST_F(CLayerGameEventsTest, ClaimingGrantsTheLootShowsItAndListsTheRest) {
    CLayerGameEvents* window = open("101;1,3;");
    m_server.reply(GameEventsManager::kFinishAction, FakeGameReply::success(""));
    const int copper = DB_User::getInstance()->getMoney();
    GeneralChangeRecorder generals;
    claim(window, 0);
    EXPECT_EQ(DB_User::getInstance()->getMoney(), copper + 3000);
    EXPECT_EQ(BagManager::getInstance()->getItemCount(5001) > 0, true);
    EXPECT_FALSE(generals.changes().empty()) << "an item among the loot";
    auto* received = dynamic_cast<CLayerReceiveItemWindow*>(topWindow());
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->getTitle(), "完成：one");
    EXPECT_EQ(window->getOpenTaskIds(), (Ids{2, 3}));
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(CLayerGameEventsTest, CopperAndExperienceAloneLeaveTheGeneralsAlone) {
    // Task 2 needs 7, so "2,7" puts it exactly at its target and makes the second row claimable.
    CLayerGameEvents* window = open("101;2,7;");
    m_server.reply(GameEventsManager::kFinishAction, FakeGameReply::success(""));
    window->getEventList();
    GeneralChangeRecorder generals;
    claim(window, 1);
    EXPECT_TRUE(generals.changes().empty());
}

TEST_F(CLayerGameEventsTest, TheLastTaskOfAnEventTakesItsRowAndSelectsANeighbour) {
    m_server.reply(GameEventsManager::kFinishAction, FakeGameReply::success(""));
    DB_User::getInstance()->setCurEventPoints(10);
    struct Case {
        const char* field;
        int select;
        Ids after;
        int selected;
    };
    // With 101, 102 and 104 open, losing the middle event selects the one after it, 104, and
    // losing the last selects the one before it, 102. When the only event goes, the list is empty
    // but the selected id stays 102.
    for (const Case& c : {Case{"101,102,104;1,3;", 102, {101, 104}, 104},
                          Case{"101,102,104;1,3#6,1;", 104, {101, 102}, 102}, Case{"102;;", 102, {}, 102}}) {
        SCOPED_TRACE(c.field);
        CLayerGameEvents* window = open(c.field);
        GxNotificationCenter::sharedNotificationCenter()->postNotification(GameEventCell::kSelected,
                                                                           GxInteger::create(c.select));
        step(0.6f);
        claim(window, 0);
        EXPECT_EQ(window->getEventList()->getEventIds(), c.after);
        EXPECT_EQ(window->getSelectedEventId(), c.selected);
        // The first call takes away the loot window that a successful claim puts on top, the
        // second the event window itself.
        WindowManager::getInstance()->popWindow(nullptr);
        WindowManager::getInstance()->popWindow(nullptr);
    }
}

TEST_F(CLayerGameEventsTest, ADragOfElevenPointsSelectsNothing) {
    CLayerGameEvents* window = open("101,102;;");
    ASSERT_EQ(window->getSelectedEventId(), 101);
    extension::GxTableViewCell* cell = window->getEventList()->getTableView()->cellAtIndex(1);
    ASSERT_NE(cell, nullptr);
    GxNode* eventRow = cell->getChildByTag(1000);
    const GxPoint at = eventRow->convertToWorldSpace(GxPoint());
    m_fingers.drag(at, {GxPoint(at.x, at.y - 11.0f)});
    EXPECT_EQ(window->getSelectedEventId(), 101);
    // The tap lands on the very point where the drag began, which shows that the row was under the
    // finger and that the movement alone kept it from being selected.
    m_fingers.tap(at);
    EXPECT_EQ(window->getSelectedEventId(), 102);
}

}  // namespace
}  // namespace gx::test
