/*
 * Follows the search for new friends from the typed text to the sent invitation. A name goes out
 * as a User/SearchFriend request, an id as a request for that player's profile; when somebody is
 * found, the result list takes the search window's place, and a touched row opens the profile
 * whose button invites. CStrangerManage holds the search times and the invited players outside the
 * windows, so they survive closing and reopening. Two clocks matter here: setServerTime moves the
 * server's time, on which the pause between id searches depends, and step lets the windows run
 * their timed checks.
 */
#include "Classes/social/CLayerInvite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/social/CLayerInviteSearchResult.h"
#include "Classes/social/CLayerOtherPlayerInfo.h"
#include "Classes/social/CStrangerManage.h"
#include "engine/base/GxString.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/editbox/GxEditBox.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "tests/Classes/social/SocialWindowFixture.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

// On a tab's label yellow marks the chosen mode. On the search button's title it means that a
// search may be sent, while white means that the button is waiting.
const gxColor3B kYellow{255, 204, 17};
const gxColor3B kWhite{255, 255, 255};

class CLayerInviteTest : public SocialWindowFixture {
protected:
    CLayerInvite* open() {
        WindowManager::getInstance()->pushWindow(&CLayerInvite::create, nullptr);
        return top<CLayerInvite>();
    }

    // Waits first, so requests still under way are counted and their answers have been handled on
    // return. The result window may therefore already be on top afterwards.
    Texts searches() {
        EXPECT_TRUE(waitForAnswers());
        Texts texts;
        for (const FakeGameRequest& request : sentRequests("User/SearchFriend")) {
            texts.push_back(request.params.at("str"));
        }
        return texts;
    }

    static bool titleIs(CLayerInvite* window, const gxColor3B& colour) {
        return sameColour(window->getSearchButton()->getTitleLabel()->getColor(), colour);
    }
};

TEST_F(CLayerInviteTest, TabsSwitchThePlaceholderAndEmptyTheText) {
    CLayerInvite* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getSearchMode(), CLayerInvite::kByName);
    EXPECT_STREQ(window->getEditBox()->getPlaceHolder(), "请输入好友名称");
    EXPECT_TRUE(window->getNameMark()->isVisible());
    EXPECT_FALSE(window->getIdMark()->isVisible());
    EXPECT_TRUE(sameColour(window->getNameTabLabel()->getColor(), kYellow));
    EXPECT_TRUE(titleIs(window, kYellow));

    // Text is typed first so that the switch of tabs has something to empty. The box and the
    // window's own search text are checked separately, since one could be cleared without the
    // other.
    typeInto(window->getEditBox(), "老将");
    EXPECT_EQ(window->getSearchText(), "老将");
    click(window->getIdTab());
    EXPECT_EQ(window->getSearchMode(), CLayerInvite::kById);
    EXPECT_STREQ(window->getEditBox()->getPlaceHolder(), "请输入好友ID");
    EXPECT_STREQ(window->getEditBox()->getText(), "");
    EXPECT_EQ(window->getSearchText(), "");
    EXPECT_FALSE(window->getNameMark()->isVisible());
    EXPECT_TRUE(window->getIdMark()->isVisible());
    EXPECT_TRUE(sameColour(window->getIdTabLabel()->getColor(), kYellow));
    EXPECT_TRUE(sameColour(window->getNameTabLabel()->getColor(), kWhite));
    // With the text gone, the click must complain about a missing id and not search for the name
    // typed before.
    click(window->getSearchButton());
    EXPECT_EQ(toasts(), Texts{CLayerInvite::kEmptyIdText});
}

TEST_F(CLayerInviteTest, OneChineseCharacterIsSearchedOneLatinLetterIsNot) {
    CLayerInvite* window = open();
    ASSERT_NE(window, nullptr);
    // Both texts are one character long, but "a" takes one byte in UTF-8 and "将" three, so the
    // minimum length cannot be a plain count of characters.
    typeInto(window->getEditBox(), "a");
    click(window->getSearchButton());
    EXPECT_EQ(toasts(), Texts{CLayerInvite::kTooShortText});
    typeInto(window->getEditBox(), "将");
    click(window->getSearchButton());
    // The list holds 将 alone, which also shows that the single letter was not sent.
    EXPECT_EQ(searches(), Texts{"将"});
    EXPECT_EQ(CStrangerManage::getInstance()->getNameSearchTime(), kServerNow);

    // 老将 and 虎痴将军: the result list comes once both profiles are cached.
    auto* results = top<CLayerInviteSearchResult>();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->getIds(), (std::vector<int>{10002, 10005}));
    // A step of 0.6 s is long enough for one check of the cache. The wait in between lets the
    // profiles arrive, and the second step gives the list the check that finds them and ends the
    // polling.
    step(0.6f);
    ASSERT_TRUE(waitForAnswers());
    step(0.6f);
    EXPECT_EQ(results->getRows().size(), 2u);
    EXPECT_FALSE(results->isPolling());
}

TEST_F(CLayerInviteTest, NothingFoundByNameOrAnEmptyAnswerSaysSo) {
    CLayerInvite* window = open();
    ASSERT_NE(window, nullptr);
    typeInto(window->getEditBox(), "无此人");
    click(window->getSearchButton());
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(toasts(), Texts{CLayerInvite::kNotFoundText}) << "an empty list";
    // The first search was answered with an empty list, the second is refused by status. Both have
    // to end in the same toast with the search window still open.
    m_server.reply("User/SearchFriend", FakeGameReply::status('0', "0"));
    // The server's time is left alone: the step by itself must free the button, unlike after a
    // search by id.
    step(1.0f);
    EXPECT_TRUE(window->isSearchEnabled()) << "a name search waits for the next check only";
    typeInto(window->getEditBox(), "也无此人");
    click(window->getSearchButton());
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(toasts(), Texts{CLayerInvite::kNotFoundText}) << "refused";
    EXPECT_EQ(top<CLayerInvite>(), window);
}

TEST_F(CLayerInviteTest, IdSearchesAreSixteenSecondsApartAlsoAcrossWindows) {
    CLayerInvite* window = open();
    ASSERT_NE(window, nullptr);
    click(window->getIdTab());
    typeInto(window->getEditBox(), "99999");
    click(window->getSearchButton());
    // The button goes off at the click, before any answer is in.
    EXPECT_FALSE(window->isSearchEnabled());
    EXPECT_TRUE(titleIs(window, kWhite));
    EXPECT_EQ(CStrangerManage::getInstance()->getIdSearchTime(), kServerNow);
    EXPECT_EQ(sentIds(), Texts{"99999"});
    EXPECT_EQ(toasts(), Texts{CLayerInvite::kNotFoundText}) << "the server knows nobody of that id";

    typeInto(window->getEditBox(), "10004");
    click(window->getSearchButton());
    // Fifteen seconds are one too few. The step lets the window look at the new time, so the
    // button is seen to stay off because of the time and not for lack of a check.
    setServerTime(kServerNow + 15);
    step(1.0f);
    click(window->getSearchButton());
    EXPECT_EQ(sentIds(), Texts{"99999"}) << "not within 16 s";
    EXPECT_FALSE(window->isSearchEnabled());

    click(window->getCloseButton());
    // This is a new window with no memory of the search, so the pause it shows has to come from
    // the time kept in CStrangerManage.
    window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isSearchEnabled()) << "reopened within 16 s";
    EXPECT_TRUE(titleIs(window, kWhite));
    setServerTime(kServerNow + 16);
    step(1.0f);
    EXPECT_TRUE(window->isSearchEnabled());
    EXPECT_TRUE(titleIs(window, kYellow));

    // A reopened window starts in name mode with an empty box, so the tab and the text have to be
    // set again.
    click(window->getIdTab());
    typeInto(window->getEditBox(), "10004");
    click(window->getSearchButton());
    EXPECT_EQ(sentIds(), (Texts{"99999", "10004"}));
    auto* results = top<CLayerInviteSearchResult>();
    ASSERT_NE(results, nullptr) << "the profile arrived: the window was replaced";
    EXPECT_EQ(results->getRows().size(), 1u);
    EXPECT_EQ(windows().size(), 1u);
}

TEST_F(CLayerInviteTest, OnlyItsOwnAnswerCountsAndIdsMustBePositiveNumbers) {
    CLayerInvite* window = open();
    ASSERT_NE(window, nullptr);
    click(window->getIdTab());
    // No number, a number that is not positive, and digits with a letter behind them. The last
    // would pass a lenient parser that stops at the letter and reads 12.
    for (const char* text : {"abc", "0", "12a"}) {
        typeInto(window->getEditBox(), text);
        click(window->getSearchButton());
    }
    EXPECT_EQ(toasts().size(), 3u);
    // A rejected text must not start the sixteen seconds' pause either.
    EXPECT_TRUE(window->isSearchEnabled()) << "nothing was sent";
    EXPECT_EQ(sentIds(), Texts{});

    // Posted by hand, as if profiles asked for elsewhere had arrived. Without a search of its own
    // under way the window must not react.
    GameListener::postEmptyEvent(COtherPlayer::kEventPlayersArrived);
    EXPECT_EQ(top<CLayerInvite>(), window) << "no search of its own outstanding";

    // The server answers with somebody else.
    m_server.reply("User/GetPlayerInfo",
                   FakeGameReply::success("10005%虎痴将军%1%1%1%11%1%110001%" + std::to_string(kServerNow)));
    typeInto(window->getEditBox(), "10004");
    click(window->getSearchButton());
    ASSERT_TRUE(waitForAnswers());
    // A profile did arrive, but it is that of 10005. The window must look for the id it asked for,
    // 10004, and not take the arrival itself for a hit.
    EXPECT_EQ(top<CLayerInvite>(), window);
    EXPECT_EQ(toasts().back(), CLayerInvite::kNotFoundText);
}

TEST_F(CLayerInviteTest, ResultsFillAtTheCheckAfterTheLastProfileAndLeaveUnknownPlayersOut) {
    // The ids to list stand behind the %, separated by commas.
    WindowManager::getInstance()->pushWindow(&CLayerInviteSearchResult::create,
                                             GxString::create("1%10004,10006,99999"));
    auto* results = top<CLayerInviteSearchResult>();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->getRows().empty());
    EXPECT_TRUE(results->isPolling());
    EXPECT_EQ(sentIds(), Texts{"10004,10006,99999"});
    EXPECT_TRUE(results->getRows().empty()) << "until the next check";
    // The rows are filled by a timed check and not by the answer itself, so half a second has to
    // pass before they show.
    step(0.5f);
    ASSERT_EQ(results->getRows().size(), 2u) << "99999 is unknown to the server";
    EXPECT_EQ(results->getRows()[0]->getId(), 10004);
    EXPECT_EQ(results->getRows()[1]->getId(), 10006);
    // Three players were asked for and two have rows. The unknown one must not keep the polling
    // alive, or its profile would be requested again and again.
    EXPECT_FALSE(results->isPolling());
    step(1.0f);
    EXPECT_EQ(sentIds(), Texts{"10004,10006,99999"}) << "no more asking";
    extension::GxTableViewCell* cell = results->getTableView()->cellAtIndex(1);
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(labelShowing(cell, "凤雏先生"), nullptr);
}

TEST_F(CLayerInviteTest, ARowInvitesThroughTheProfileAndTheServersSuccessIsTold) {
    // With both profiles cached beforehand the rows are there as soon as the window opens, so
    // neither a wait nor a step is needed.
    ASSERT_NO_FATAL_FAILURE(cachePlayers({10004, 10006}));
    WindowManager::getInstance()->pushWindow(&CLayerInviteSearchResult::create,
                                             GxString::create("2%10004,10006"));
    auto* results = top<CLayerInviteSearchResult>();
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->getRows().size(), 2u);
    results->tableCellTouched(results->getTableView(), results->getTableView()->cellAtIndex(1));
    auto* profile = top<CLayerOtherPlayerInfo>();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getPlayerId(), 10006);
    click(profile->getAddButton());
    // The add button closes the profile at once. The player is marked as invited when the request
    // goes out, but the toast waits until the server has agreed.
    EXPECT_EQ(top<CLayerInviteSearchResult>(), results);
    EXPECT_TRUE(CStrangerManage::getInstance()->isInvited(10006)) << "marked at sending";
    EXPECT_EQ(toasts(), Texts{}) << "not before the server's answer";
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(sentRequests("User/SendFriend").size(), 1u);
    EXPECT_EQ(sentRequests("User/SendFriend")[0].params.at("id"), "10006");
    EXPECT_EQ(toasts(), Texts{"已向 凤雏先生 发送好友邀请"});

    results->tableCellTouched(results->getTableView(), results->getTableView()->cellAtIndex(1));
    profile = top<CLayerOtherPlayerInfo>();
    ASSERT_NE(profile, nullptr);
    EXPECT_FALSE(profile->getAddButton()->isEnabled());
    // Calls the handler directly, past the disabled button, to show that the handler too refuses a
    // player already invited. The count of requests therefore stays at one.
    profile->onAddFriend();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(sentRequests("User/SendFriend").size(), 1u) << "no second invitation";
}

}  // namespace
}  // namespace gx::test
