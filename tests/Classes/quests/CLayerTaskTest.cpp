/*
 * Exercises the task window with its daily and continuous lists, from opening through tab changes
 * to closing and handing in. A test logs in with a task string, opens the window through the
 * window stack and reads back its lists, rows and positions. Changes to the task data do not reach
 * an open window by themselves: a posted notice, a resume, the noon and six o'clock timers or a
 * hand-in brings them in, and the tests take these routes one at a time.
 */
#include "Classes/quests/CLayerTask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/quests/DailyTaskCell.h"
#include "Classes/quests/MainTaskCell.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/ui/CLayerReceiveItemWindow.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxString.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "tests/Classes/quests/TaskFixture.h"

namespace gx::test {
namespace {

using Ids = std::vector<int>;

// Keeps the list's order, so comparisons also check the sorting.
Ids idsOf(const TaskManager::TaskList& list) {
    Ids ids;
    for (const auto& task : list) {
        ids.push_back(task->id);
    }
    return ids;
}

class CLayerTaskTest : public TaskFixture {
protected:
    // Half a second is enough for the opening animation to end, so tests start from a window at
    // full scale.
    CLayerTask* open() {
        auto* window = dynamic_cast<CLayerTask*>(windows()->pushWindow(&CLayerTask::create, nullptr));
        step(0.5f);
        return window;
    }
    // Null when the table has no cell at the index or the cell holds no TaskCell, so callers check
    // it before use.
    static TaskCell* row(CLayerTask* window, unsigned int index) {
        extension::GxTableViewCell* cell = window->getTable()->cellAtIndex(index);
        return cell ? dynamic_cast<TaskCell*>(cell->getChildByTag(CLayerTask::kRowTag)) : nullptr;
    }
    // Asks the window as the table's data source, so the number covers rows that have no cell at
    // the moment.
    static unsigned int rowCount(CLayerTask* window) {
        return window->numberOfCellsInTableView(window->getTable());
    }
    // The colour drawn at a point of the tab's plate right of its caption, outside the panel (the window
    // moved so that it lies in the frame's middle).
    gxColor4B tabPlate(CLayerTask* window, int tab) {
        const GxPoint at = window->getTab(tab)->convertToWorldSpace(GxPoint(128.0f, 40.0f));
        // Shifts the window by the distance from the sampled point to (32, 32). With the point at
        // (200, 300) the window moves by (-168, -268), and the fixed pixel read below is then the
        // tab's plate.
        window->setPosition(window->getPosition() + GxPoint(32.0f, 32.0f) - at);
        refresh(2);
        return readPixel(32, 32);
    }
    static int zOf(GxNode* node) { return node->getZOrder(); }
    // The clock's timers look at the device's time: it moves with the frames.
    void frames(double seconds) {
        for (double done = 0; done < seconds; done += 0.5) {
            // The clock moves before the scheduler runs, so a timer firing in this update already
            // sees the new time. frames(4.0) makes eight such half-second steps.
            m_clock.advance(0.5);
            director()->getScheduler()->update(0.5f);
        }
    }
};

TEST_F(CLayerTaskTest, OpensOnTheDailyListWithItsTabSelected) {
    ASSERT_NO_FATAL_FAILURE(login("1001,1002;3,7#5,0"));
    CLayerTask* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getShownList(), CLayerTask::kDailyTab);
    EXPECT_STREQ(window->getTitle()->getString(), "每日任务");
    EXPECT_FLOAT_EQ(window->getTabMarker()->getPositionY(), 131.0f);
    EXPECT_EQ(zOf(window->getTab(CLayerTask::kDailyTab)), 1);
    EXPECT_EQ(zOf(window->getTab(CLayerTask::kContinuousTab)), -1);
    EXPECT_FLOAT_EQ(window->getPanel()->getScale(), 1.0f) << "the opening has played";
    ASSERT_EQ(rowCount(window), 2u);
    EXPECT_EQ(idsOf(window->getDailyTasks()), (Ids{3, 5})) << "the ready task first";
    ASSERT_NE(dynamic_cast<DailyTaskCell*>(row(window, 0)), nullptr);
    EXPECT_EQ(row(window, 0)->getTask()->id, 3);
    EXPECT_FLOAT_EQ(row(window, 0)->getPositionX(), 316.5f) << "no entrance at the opening";
    // The rows take touches at a priority one below that of their window, whose entry is the last
    // on the loading stack.
    EXPECT_EQ(row(window, 0)->getTouchPriority(),
              windows()->getWindows(GAME_SCENE_LOADING).back()->getTouchPriority() - 1);
}

TEST_F(CLayerTaskTest, TheOtherTabSwapsTheLooksAndListsFromTheFirstRowOnlyOnce) {
    ASSERT_NO_FATAL_FAILURE(login("1001,1002;3,0"));
    CLayerTask* window = open();
    GxNode* continuous = window->getTab(CLayerTask::kContinuousTab);
    window->onTabButton(continuous, 0);
    EXPECT_EQ(window->getShownList(), CLayerTask::kContinuousTab);
    EXPECT_STREQ(window->getTitle()->getString(), "连续任务");
    EXPECT_FLOAT_EQ(window->getTabMarker()->getPositionY(), 38.0f);
    EXPECT_EQ(zOf(continuous), 1);
    EXPECT_EQ(zOf(window->getTab(CLayerTask::kDailyTab)), -1);
    EXPECT_TRUE(window->isEntranceShown());
    ASSERT_EQ(rowCount(window), 2u);
    TaskCell* first = row(window, 0);
    ASSERT_NE(dynamic_cast<MainTaskCell*>(first), nullptr);
    EXPECT_EQ(first->getTask()->id, 1001);
    // No step has run since the press, so the row still stands one row width to the right of its
    // resting place at 316.5.
    EXPECT_FLOAT_EQ(first->getPositionX(), 316.5f + TaskCell::kWidth) << "sliding in";
    step(0.6f);
    EXPECT_FALSE(window->isEntranceShown());
    EXPECT_FLOAT_EQ(first->getPositionX(), 316.5f);

    // Pressed again, the shown tab does nothing.
    window->onTabButton(continuous, 0);
    EXPECT_FALSE(window->isEntranceShown());
    // The same pointer as before shows that the table was not reloaded.
    EXPECT_EQ(row(window, 0), first) << "the rows stay";
}

TEST_F(CLayerTaskTest, TheSelectedTabIsDrawnInBronzeTheOtherInIndigo) {
    // The sampled point (32, 32) is the middle of this 64 by 64 design size.
    director()->getOpenGLView()->setDesignResolutionSize(64.0f, 64.0f, kResolutionExactFit);
    ASSERT_NO_FATAL_FAILURE(login(""));
    CLayerTask* window = open();
    for (int shown : {CLayerTask::kDailyTab, CLayerTask::kContinuousTab}) {
        SCOPED_TRACE(shown);
        // In the first round the daily tab is already shown and the press changes nothing; the
        // second round swaps the two.
        window->onTabButton(window->getTab(shown), 0);
        const gxColor4B selected = tabPlate(window, shown);
        EXPECT_GT(selected.r, 120);
        EXPECT_GT(selected.r, selected.b + 60);
        // 1 - shown is the other tab, which relies on the two tab constants being 0 and 1.
        const gxColor4B other = tabPlate(window, 1 - shown);
        EXPECT_GT(other.b, other.r + 20);
    }
}

TEST_F(CLayerTaskTest, EmptyListsLeaveTheWindowUsable) {
    ASSERT_NO_FATAL_FAILURE(login(""));
    CLayerTask* window = open();
    EXPECT_EQ(rowCount(window), 0u);
    window->onTabButton(window->getTab(CLayerTask::kContinuousTab), 0);
    EXPECT_EQ(rowCount(window), 0u);
    window->onClose(nullptr, 0);
    step(0.3f);
    EXPECT_EQ(windowCount(), 0u);
}

TEST_F(CLayerTaskTest, ANoticeRebuildsTheListsUnderACoveringWindow) {
    ASSERT_NO_FATAL_FAILURE(login(";3,0"));
    CLayerTask* window = open();
    GxArray* args = GxArray::create();
    args->addObject(GxString::create("t"));
    args->addObject(GxString::create("10,1"));
    windows()->pushWindow(&CLayerReceiveItemWindow::create, args);
    ASSERT_EQ(windowCount(), 2u);
    // Creating a task changes the data without telling the window, hence the unchanged list until
    // postTaskUpdate(). The covering window is there to show that the notice also reaches a window
    // that is not on top.
    tasks()->createTask(5, 2);
    EXPECT_EQ(idsOf(window->getDailyTasks()), Ids{3}) << "until the notice";
    tasks()->postTaskUpdate(5);
    EXPECT_EQ(idsOf(window->getDailyTasks()), (Ids{3, 5}));
    EXPECT_EQ(rowCount(window), 2u);
}

TEST_F(CLayerTaskTest, ClosingShrinksThenPopsAndTheWindowBelowResumes) {
    ASSERT_NO_FATAL_FAILURE(login(";3,0"));
    CLayerTask* below = open();
    CLayerTask* window = open();
    // Added without a notice, so task 5 can enter the lower window's list through its resume
    // alone.
    tasks()->createTask(5, 0);
    // Taken before closing, because opening the windows may have polled already.
    const size_t polls = m_server.requests("user/push").size();
    window->onClose(nullptr, 0);
    step(0.1f);
    // The pop waits for the shrinking: after 0.1 seconds both windows are still on the stack and
    // the panel is smaller, after 0.2 the upper one is gone.
    EXPECT_EQ(windowCount(), 2u);
    EXPECT_LT(window->getPanel()->getScale(), 1.0f);
    step(0.1f);
    EXPECT_EQ(windowCount(), 1u);
    EXPECT_EQ(topWindow(), below);
    EXPECT_EQ(idsOf(below->getDailyTasks()), (Ids{3, 5})) << "listed again on resume";
    // The poll is silent (no busy overlay), so it is waited for where the server sees it.
    EXPECT_TRUE(gxPollUntil([&] { return m_server.requests("user/push").size() > polls; },
                            [this] { m_httpScheduler->update(1.0f / 30.0f); }))
        << "a poll on resume";
}

TEST_F(CLayerTaskTest, TimersAndObserversGoWithTheWindow) {
    ASSERT_NO_FATAL_FAILURE(login(";3,0"));
    TimeManager::getInstance()->start();
    // Counted after start() and before opening, so that the difference is the window's own two
    // timers.
    const size_t timers = TimeManager::getInstance()->getTimerCount();
    CLayerTask* window = open();
    EXPECT_EQ(window->getTimerCount(), 2);
    EXPECT_EQ(TimeManager::getInstance()->getTimerCount(), timers + 2);
    windows()->popWindow(nullptr);
    step(0.1f);
    EXPECT_EQ(TimeManager::getInstance()->getTimerCount(), timers);
    // The window is gone, and nothing is expected of these two calls except that they pass: an
    // observer or timer left behind would call into it.
    tasks()->postTaskUpdate(3);
    frames(3.0);
}

TEST_F(CLayerTaskTest, NoonAndSixRebuildTheLists) {
    ASSERT_NO_FATAL_FAILURE(login(";3,0"));
    TimeManager::getInstance()->start();
    // Two seconds short of noon; the four seconds of frames() end at 12:00:02, past the boundary.
    // The second half does the same around 18:00:00. No notice is posted in either, so the new
    // task can be listed by the timer alone.
    setServerNow(TimeFormat{2024, 3, 10, 11, 59, 58});
    CLayerTask* window = open();
    tasks()->createTask(5, 0);
    EXPECT_EQ(idsOf(window->getDailyTasks()), Ids{3});
    frames(4.0);
    EXPECT_EQ(idsOf(window->getDailyTasks()), (Ids{3, 5})) << "at 12:00:00";
    setServerNow(TimeFormat{2024, 3, 10, 17, 59, 58});
    tasks()->createTask(6, 0);
    frames(4.0);
    EXPECT_EQ(idsOf(window->getDailyTasks()), (Ids{3, 5, 6})) << "at 18:00:00";
}

TEST_F(CLayerTaskTest, HandingInTheFirstMainTaskShowsItsRewardsAndListsTheNext) {
    ASSERT_NO_FATAL_FAILURE(login("1001;"));
    // The answer to the hand-in names the task that follows, 1002.
    m_server.reply(TaskManager::kMainAction, FakeGameReply::success("1002"));
    CLayerTask* window = open();
    window->onTabButton(window->getTab(CLayerTask::kContinuousTab), 0);
    // Lets the rows finish sliding in before one is pressed.
    step(0.6f);
    ASSERT_NE(row(window, 0), nullptr);
    row(window, 0)->postSelect();
    ASSERT_TRUE(waitForAnswers());
    step(0.1f);
    EXPECT_EQ(idsOf(window->getMainTasks()), Ids{1002});
    // The row is fetched again, as the hand-in rebuilt the list and the earlier cell may no longer
    // stand for the same task.
    ASSERT_NE(row(window, 0), nullptr);
    EXPECT_EQ(row(window, 0)->getTask()->id, 1002);
    // The rewards lie on top while the list beneath has already moved on to 1002.
    auto* received = topWindowAs<CLayerReceiveItemWindow>();
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->getTitle(), "完成：first");
}

}  // namespace
}  // namespace gx::test
