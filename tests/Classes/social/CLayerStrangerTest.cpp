/*
 * Drives the window of recommended strangers against a fake server and a server clock that the
 * tests move. Windows open through WindowManager, and results are read from the count of
 * User/RefashFirend requests, from the window and from CStrangerManage. That singleton keeps the
 * time of the last refresh and the invited ids, so they outlive a window and decide what the next
 * one may do. Answers come asynchronously, so waitForAnswers has to run before a result is
 * checked.
 */
#include "Classes/social/CLayerStranger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/social/CLayerInvite.h"
#include "Classes/social/CLayerOtherPlayerInfo.h"
#include "Classes/social/CStrangerManage.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "tests/Classes/social/SocialWindowFixture.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

class CLayerStrangerTest : public SocialWindowFixture {
protected:
    CLayerStranger* open() {
        WindowManager::getInstance()->pushWindow(&CLayerStranger::create, nullptr);
        return top<CLayerStranger>();
    }

    // Waits first so that a request under way is counted. The count runs over the whole test and
    // does not restart with a new window.
    size_t refreshes() {
        EXPECT_TRUE(waitForAnswers());
        return m_server.requests("User/RefashFirend").size();
    }
};

TEST_F(CLayerStrangerTest, OpeningRefreshesOnlySixteenSecondsAfterTheLastRefresh) {
    CStrangerManage::getInstance()->setRefreshTime(kServerNow - 15);
    CLayerStranger* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(refreshes(), 0u) << "15 s after";
    EXPECT_FALSE(window->isRefreshEnabled());
    window->onClose();

    // The last refresh was set to kServerNow - 15, so one second more makes 16 s and the limit is
    // met.
    setServerTime(kServerNow + 1);
    window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(refreshes(), 1u) << "16 s after";
    EXPECT_EQ(CStrangerManage::getInstance()->getRefreshTime(), kServerNow + 1);
    // The rows come by polling after the refresh answer, hence a step, another wait and a second
    // step.
    step(0.6f);
    ASSERT_TRUE(waitForAnswers());
    step(0.6f);
    EXPECT_EQ(window->getRows().size(), 6u) << "the peer's six recommendations";
    EXPECT_FALSE(window->isPolling());
}

TEST_F(CLayerStrangerTest, RefreshRestsSixteenSeconds) {
    CLayerStranger* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(refreshes(), 1u);
    click(window->getRefreshButton());
    // Calling the handler directly passes by the resting button, so the handler itself has to
    // refuse too.
    window->onRefresh();
    EXPECT_EQ(refreshes(), 1u) << "pressed within 16 s";
    setServerTime(kServerNow + 15);
    step(1.0f);
    EXPECT_FALSE(window->isRefreshEnabled());
    setServerTime(kServerNow + 16);
    step(1.0f);
    EXPECT_TRUE(window->isRefreshEnabled());
    window->onRefresh();
    EXPECT_EQ(refreshes(), 2u);
    EXPECT_FALSE(window->isRefreshEnabled());
}

TEST_F(CLayerStrangerTest, AnInvitedStrangersProfileOffersNoSecondInvitation) {
    CLayerStranger* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForAnswers());
    step(0.6f);
    ASSERT_TRUE(waitForAnswers());
    step(0.6f);
    ASSERT_FALSE(window->getRows().empty());
    const int first = window->getRows()[0]->getId();
    window->tableCellTouched(window->getTableView(), window->getTableView()->cellAtIndex(0));
    auto* profile = top<CLayerOtherPlayerInfo>();
    ASSERT_NE(profile, nullptr);
    click(profile->getAddButton());
    EXPECT_EQ(toasts(), Texts{});
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(m_server.requests("User/SendFriend").size(), 1u);
    EXPECT_EQ(toasts().size(), 1u) << "told on the server's success";
    EXPECT_TRUE(CStrangerManage::getInstance()->isInvited(first));

    // The invitation is kept by id in CStrangerManage, so a newly opened profile of the same row
    // finds it.
    window->tableCellTouched(window->getTableView(), window->getTableView()->cellAtIndex(0));
    profile = top<CLayerOtherPlayerInfo>();
    ASSERT_NE(profile, nullptr);
    EXPECT_FALSE(profile->getAddButton()->isEnabled());
}

TEST_F(CLayerStrangerTest, AClockSetBackCountsBothThrottlesAsPassed) {
    CStrangerManage::getInstance()->setRefreshTime(kServerNow);
    CStrangerManage::getInstance()->setIdSearchTime(kServerNow);
    // Elapsed time is now -100 s, which is below 16 yet must count as passed; otherwise both
    // actions would rest until the clock caught up.
    setServerTime(kServerNow - 100);
    CLayerStranger* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(refreshes(), 1u);
    click(window->getSearchButton());
    auto* search = top<CLayerInvite>();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isSearchEnabled());
}

}  // namespace
}  // namespace gx::test
