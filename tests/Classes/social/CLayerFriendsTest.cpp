/*
 * Drives the friends window against the fixture's fake server and reads back its rows, its toasts
 * and whichever window ends up on top. A test usually seeds FriendsManage with a comma separated
 * list of ids, lets the profile answers in with waitForAnswers, opens the window and then touches
 * a row or clicks a button. Rows lead to a profile window, and from there to a letter or to a
 * confirmed deletion, so the tests follow control through several windows by asking for the top
 * one by type. The second fixture derives from the first and swaps the two demo friends for thirty
 * made-up ones, so that the table has to reuse its cells while scrolling.
 */
#include "Classes/social/CLayerFriends.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/social/CLayerOtherPlayerInfo.h"
#include "Classes/social/CLayerStranger.h"
#include "Classes/social/CLayerWriteMail.h"
#include "Classes/social/FriendsManage.h"
#include "Classes/social/PlayerListCell.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CommonUtils.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "tests/Classes/social/SocialWindowFixture.h"
#include "tests/support/GxAllocationCounter.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

class CLayerFriendsTest : public SocialWindowFixture {
protected:
    CLayerFriends* open() {
        // The window manager builds the window itself, so the instance has to be fetched back by
        // its type. Tests assert that the result is not null before they use it.
        WindowManager::getInstance()->pushWindow(&CLayerFriends::create, nullptr);
        return top<CLayerFriends>();
    }

    // The demo player's two friends, their profiles cached.
    void befriendDemoPlayers() {
        // The list goes in first and the wait follows, so that profiles missing from the cache
        // have arrived before a test opens the window. The assertion leaves this helper alone,
        // which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        FriendsManage::getInstance()->setFriendList("10002,10003");
        ASSERT_TRUE(waitForAnswers());
    }

    // Calls the table delegate's method directly with the cell, so no touch position has to be
    // worked out. A row without a cell ends the helper here, before a null cell reaches the
    // window.
    static void touchRow(CLayerFriends* window, unsigned int index) {
        extension::GxTableViewCell* cell = window->getTableView()->cellAtIndex(index);
        ASSERT_NE(cell, nullptr);
        window->tableCellTouched(window->getTableView(), cell);
    }

    // Ids come back in row order, so comparing with an expected vector checks the order of the
    // list as well as its members.
    std::vector<int> rowIds(CLayerFriends* window) {
        std::vector<int> ids;
        for (const OtherPlayerInfo* row : window->getRows()) {
            ids.push_back(row->getId());
        }
        return ids;
    }
};

TEST_F(CLayerFriendsTest, TheListIsAskedForOnceWithinSixtySeconds) {
    // No friend list is set beforehand: both rows must come from the answer to the window's own
    // request.
    CLayerFriends* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(rowIds(window), (std::vector<int>{10002, 10003})) << "the answer's profiles rebuilt it";
    window->onClose();
    // Exactly sixty seconds after the first request still counts as within the interval. The count
    // below covers both openings, so a second request would make it two.
    setServerTime(kServerNow + 60);
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.requests("User/getfirned").size(), 1u);
}

TEST_F(CLayerFriendsTest, AFriendWithoutAProfileShowsOnceItArrives) {
    // Of the two friends set below, 10003 alone has a profile. The window leaves 10002 out instead
    // of showing an empty row, and when its profile arrives it goes in front of 10003, because the
    // rows follow the friend list and not the order of arrival.
    ASSERT_NO_FATAL_FAILURE(cachePlayers({10003}));
    FriendsManage::getInstance()->setFriendList("10002,10003");
    CLayerFriends* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(rowIds(window), std::vector<int>{10003}) << "one row fewer";
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(rowIds(window), (std::vector<int>{10002, 10003})) << "in the server's order";
}

TEST_F(CLayerFriendsTest, AddOpensTheStrangersBelowTheLimitAndSaysSoAtIt) {
    const int limit = FriendsManage::getInstance()->getMaxFriendCount();
    std::vector<int> ids;
    // Fills the list to one below the limit. With a limit of 20 the ids would run from 20001 to
    // 20019, nineteen friends, and the id added further down would be 20020, the twentieth.
    for (int id = 20001; id < 20001 + limit - 1; ++id) {
        ids.push_back(id);
    }
    FriendsManage::getInstance()->setFriendList(joinInts(ids));
    CLayerFriends* window = open();
    ASSERT_NE(window, nullptr);
    click(window->getAddButton());
    ASSERT_NE(top<CLayerStranger>(), nullptr) << "one below the limit";
    top<CLayerStranger>()->onClose();

    ids.push_back(20001 + limit - 1);
    // The window stays open while the list grows under it, so the button has to compare the count
    // with the limit at the click and not when the window was made.
    FriendsManage::getInstance()->setFriendList(joinInts(ids));
    click(window->getAddButton());
    EXPECT_EQ(topLayer(), window);
    EXPECT_EQ(toasts(), Texts{CLayerFriends::kLimitText});
}

TEST_F(CLayerFriendsTest, ALetterGoesToTheTouchedFriend) {
    ASSERT_NO_FATAL_FAILURE(befriendDemoPlayers());
    CLayerFriends* window = open();
    ASSERT_NE(window, nullptr);
    // Row 1 is the second id of the list, 10003.
    ASSERT_NO_FATAL_FAILURE(touchRow(window, 1));
    auto* profile = top<CLayerOtherPlayerInfo>();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getPlayerId(), 10003);
    click(profile->getWriteButton());
    auto* letter = top<CLayerWriteMail>();
    ASSERT_NE(letter, nullptr);
    EXPECT_STREQ(letter->getTitleLabel()->getString(), "收件人:江东小霸王");
    // Three windows have been opened but two are left: the letter took the place of one instead of
    // being stacked as a third.
    EXPECT_EQ(windows().size(), 2u) << "on the friends' level";
}

TEST_F(CLayerFriendsTest, ADeletionIsToldAndShownOnlyOnTheServersSuccess) {
    ASSERT_NO_FATAL_FAILURE(befriendDemoPlayers());
    CLayerFriends* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(touchRow(window, 0));
    click(top<CLayerOtherPlayerInfo>()->getDeleteButton());
    auto* confirmation = top<CLayerConfirmationDialog>();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->getMessage(), "确定要删除好友 老将 吗？");
    EXPECT_EQ(confirmation->getTitle(), "删除好友");
    confirmation->onConfirm();
    // Confirming closes the dialog and the profile at once, but the row and the toast wait, since
    // the server may still refuse.
    EXPECT_EQ(topLayer(), window);
    EXPECT_EQ(rowIds(window), (std::vector<int>{10002, 10003}));
    EXPECT_EQ(toasts(), Texts{}) << "not before the answer";
    ASSERT_TRUE(waitForAnswers());
    // An assertion and not an expectation, because the next line indexes the first request.
    ASSERT_EQ(m_server.requests("User/DelFriend").size(), 1u);
    EXPECT_EQ(m_server.requests("User/DelFriend")[0].params.at("id"), "10002");
    EXPECT_EQ(rowIds(window), std::vector<int>{10003});
    EXPECT_EQ(toasts(), Texts{"已经删除好友老将"});
}

TEST_F(CLayerFriendsTest, AFailedDeletionKeepsTheRowAndTellsNoSuccess) {
    ASSERT_NO_FATAL_FAILURE(befriendDemoPlayers());
    // A refusing status for the deletion. It must leave both rows in place, and the player learns
    // of it through a popup where success would have shown a toast.
    m_server.reply("User/DelFriend", FakeGameReply::status('0', "0"));
    CLayerFriends* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(touchRow(window, 1));
    click(top<CLayerOtherPlayerInfo>()->getDeleteButton());
    top<CLayerConfirmationDialog>()->onConfirm();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(rowIds(window), (std::vector<int>{10002, 10003}));
    EXPECT_EQ(toasts(), Texts{});
    EXPECT_EQ(popups().size(), 1u) << "the error popup";
}

TEST_F(CLayerFriendsTest, AHashInANameCannotBecomeTheTitle) {
    // The fields of a profile are joined by %, so the # inside the name passes through the reply
    // as ordinary text and reaches the code that builds the confirmation.
    m_server.reply("User/GetPlayerInfo", FakeGameReply::success("10003%江东#小霸王%1%1%1%16%2%110003%" +
                                                                std::to_string(kServerNow)));
    FriendsManage::getInstance()->setFriendList("10003");
    ASSERT_TRUE(waitForAnswers());
    CLayerFriends* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(touchRow(window, 0));
    click(top<CLayerOtherPlayerInfo>()->getDeleteButton());
    auto* confirmation = top<CLayerConfirmationDialog>();
    ASSERT_NE(confirmation, nullptr);
    // The plain # has become the full-width ＃. Were it kept, the part behind it could end up as
    // the title, which is why message and title are both checked.
    EXPECT_EQ(confirmation->getMessage(), "确定要删除好友 江东＃小霸王 吗？");
    EXPECT_EQ(confirmation->getTitle(), "删除好友");
}

// Thirty friends: names short and long, levels, powers and last logins of every range, and four avatars,
// one of which the pack has no picture of. Many times the rows the table shows at once.
class FriendsScrollTest : public CLayerFriendsTest {
protected:
    static constexpr int kFriends = 30;
    // A row a frame and some, as a fling moves the list.
    static constexpr float kStep = 130.0f;

    void SetUp() override {
        CLayerFriendsTest::SetUp();
        // The five names, four avatars and six login times are taken in turn by i % 5, i % 4 and i
        // % 6. That combination repeats after 60 friends, so no two of the thirty share all three.
        static const char* const kNames[] = {"关羽", "诸葛孔明军师中郎将", "A", "江东小霸王孙伯符", "凤雏"};
        static const int kAvatars[] = {110001, 110002, 110003, 424242};
        static const int64_t kSecondsAgo[] = {0, 3 * 3600, 2 * 86400, 200 * 86400, 30 * 60, 25 * 3600};
        std::string profiles;
        std::string ids;
        for (int i = 0; i < kFriends; ++i) {
            const std::string id = std::to_string(20001 + i);
            // Friend 0 becomes "20001%关羽%0%0%1000%1%1%110001%" and the server's time; friend 1
            // starts with the separator ^ and continues "20002%诸葛孔明军师中郎将%100%37%1013%2%1%110002%"
            // and a time three hours earlier.
            profiles += (i ? "^" : "") + id + "%" + kNames[i % 5] + "%" + std::to_string(100 * i) + "%" +
                        std::to_string(37 * i) + "%" + std::to_string(1000 + 13 * i) + "%" +
                        std::to_string(1 + i % 40) + "%1%" + std::to_string(kAvatars[i % 4]) + "%" +
                        std::to_string(kServerNow - kSecondsAgo[i % 6]);
            ids += (i ? "," : "") + id;
        }
        // Has to be in place before the friend list is set, since the profiles requested for that
        // list are answered with it.
        m_server.reply("User/GetPlayerInfo", FakeGameReply::success(profiles));
        FriendsManage::getInstance()->setFriendList(ids);
        ASSERT_TRUE(waitForAnswers());
    }

    // The window over the friends, every row listed.
    CLayerFriends* openListed() {
        // Uses expectations because googletest's fatal assertions need a function returning void.
        // A null window counts as no rows and is handed back for the caller to assert on.
        CLayerFriends* window = open();
        EXPECT_TRUE(waitForAnswers());
        EXPECT_EQ(window ? window->getRows().size() : 0u, static_cast<size_t>(kFriends));
        return window;
    }

    // Every row on the table shows what a fresh row of its player shows.
    static void expectRowsAsFresh(CLayerFriends* window, const std::string& when) {
        for (const unsigned int index : rowsOnTable(window->getTableView())) {
            const OtherPlayerInfo* player = window->getRows()[index];
            GxNode* row = shownRow(window->getTableView(), index);
            ASSERT_NE(row, nullptr) << when << ", row " << index;
            // This row has not shown anyone before, so whatever a reused row kept of its previous
            // friend appears as a difference.
            PlayerListCell* fresh = PlayerListCell::create(PlayerListCell::kListRow);
            fresh->setPlayer(*player);
            EXPECT_EQ(shownParts(row), shownParts(fresh))
                << when << ", row " << index << " of " << player->getId();
        }
    }
};

TEST_F(FriendsScrollTest, ReusedRowsShowAndOpenTheirFriendsAsFreshRowsDo) {
    CLayerFriends* window = openListed();
    ASSERT_NE(window, nullptr);
    // At most six cells for thirty friends shows that the rows really are reused, without which
    // the comparison would prove little.
    extension::GxTableView* table = window->getTableView();
    // Down to the last friend and back up: every row on the way back was another friend's. 465 points of
    // view over rows of 112: five rows and parts of two.
    EXPECT_LE(cellsOverOneWayThereAndBack(
                  table, kStep, [window](const std::string& when) { expectRowsAsFresh(window, when); }),
              6u)
        << "cells made";
    const float listTop = table->minContainerOffset().y;

    // Half of the offset that shows the first row puts the table in the middle of the list, away
    // from both ends.
    table->setContentOffset(GxPoint(0.0f, listTop / 2.0f));
    for (const unsigned int index : rowsOnTable(table)) {
        window->tableCellTouched(table, table->cellAtIndex(index));
        auto* profile = top<CLayerOtherPlayerInfo>();
        ASSERT_NE(profile, nullptr) << "row " << index;
        EXPECT_EQ(profile->getPlayerId(), window->getRows()[index]->getId()) << "row " << index;
        // The next touch needs the friends window on top again, so the profile is closed and the
        // result asserted before the loop goes on.
        CommonUtils::closeWindowIfTop(profile);
        ASSERT_EQ(topLayer(), window);
    }
}

TEST_F(FriendsScrollTest, ReusedRowsDrawAsAFreshListDoes) {
    // The helper gets the opening as a function so that it can open the list itself, for the
    // scrolled list as for the fresh one.
    EXPECT_EQ(pixelsUnlikeAFreshList([this] { return openListed(); }, kStep), 0)
        << "pixels of the reused rows unlike a fresh list's";
}

TEST_F(FriendsScrollTest, ScrollingOverRowsSeenBeforeAllocatesNothing) {
    if (!GxAllocationCounter::isAvailable()) {
        // Skipped and not passed, since a count without a counter would prove nothing.
        GTEST_SKIP() << "allocations are counted through the sanitizer runtime";
    }
    CLayerFriends* window = openListed();
    ASSERT_NE(window, nullptr);
    // Rows shown once before are the ones measured, so what a first showing has to create does not
    // count against the zero.
    EXPECT_EQ(allocationsOverRowsSeenBefore(window->getTableView(), kStep), 0u)
        << "allocations in a way there and back over rows seen before";
}

}  // namespace
}  // namespace gx::test
