/*
 * Checks the popup with another player's details: which buttons and texts it shows and how it
 * hands control back to the window that opened it. A logging Opener sits on the window stack, and
 * open() pushes the popup above it with a player id and one or two callbacks into the Opener. A
 * button closes the popup first and then runs its callback, so the tests read the Opener's log and
 * the top layer together. The popup is built only for a player already in the cache, which is why
 * SetUp caches the two ids the tests share.
 */
#include "Classes/social/CLayerOtherPlayerInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/social/CStrangerManage.h"
#include "Classes/ui/ButtonNormal.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelTTF.h"
#include "tests/Classes/social/SocialWindowFixture.h"

namespace gx::test {
namespace {

// The opener: a window of its own whose actions are logged, and may open a window in turn.
class Opener : public GxLayer {
public:
    // Has the signature pushWindow expects of a factory, and uses neither argument. The object is
    // autoreleased, so it lives on only while something such as the window stack retains it.
    static GxLayer* create(GxObject*, int) {
        auto* opener = new Opener();
        opener->init();
        opener->autorelease();
        return opener;
    }
    void first() {
        log.push_back("first");
        if (openOnFirst) {
            // Pushes another Opener from inside the callback, so the test can see where a window
            // opened by an action lands.
            opened = WindowManager::getInstance()->pushWindow(&Opener::create, nullptr);
        }
    }
    void second() { log.push_back("second"); }

    std::vector<std::string> log;
    // Off by default, so that first() only logs unless a test asks for a window.
    bool openOnFirst = false;
    GxLayer* opened = nullptr;
};

class CLayerOtherPlayerInfoTest : public SocialWindowFixture {
protected:
    void SetUp() override {
        SocialWindowFixture::SetUp();
        // Done before any popup is opened: 10002 is shown as a friend and 10004 as a stranger.
        ASSERT_NO_FATAL_FAILURE(cachePlayers({10002, 10004}));
        // The static_cast holds because Opener::create makes nothing but an Opener; the raw
        // pointer is good only while that window stays on the stack.
        m_opener = static_cast<Opener*>(WindowManager::getInstance()->pushWindow(&Opener::create, nullptr));
        ASSERT_NE(m_opener, nullptr);
    }

    // The order of the arguments is fixed: the id, then the first action, then the optional
    // second. For a friend the first is writing a letter and the second deleting; for a stranger
    // the first is adding a friend.
    CLayerOtherPlayerInfo* open(int id, bool twoActions) {
        GxArray* args = GxArray::create();
        args->addObject(GxInteger::create(id));
        args->addObject(GxCallFunc::create(m_opener, gxSelector(&Opener::first)));
        if (twoActions) {
            args->addObject(GxCallFunc::create(m_opener, gxSelector(&Opener::second)));
        }
        WindowManager::getInstance()->pushWindow(&CLayerOtherPlayerInfo::create, args);
        return top<CLayerOtherPlayerInfo>();
    }

    Opener* m_opener = nullptr;
};

TEST_F(CLayerOtherPlayerInfoTest, AFriendGetsLetterAndDeleteAStrangerAddFriend) {
    CLayerOtherPlayerInfo* popup = open(10002, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->getWriteButton(), nullptr);
    EXPECT_NE(popup->getDeleteButton(), nullptr);
    EXPECT_EQ(popup->getAddButton(), nullptr);
    EXPECT_NE(labelShowing(popup, "查看好友详细"), nullptr);
    EXPECT_NE(labelShowing(popup->getContent(), "老将"), nullptr);
    EXPECT_NE(labelShowing(popup->getContent(), "上次登陆0小时前"), nullptr);
    EXPECT_NE(labelShowing(popup->getContent(), "20"), nullptr) << "the level";
    EXPECT_NE(labelShowing(popup->getContent(), "官职："), nullptr);
    EXPECT_NE(labelShowing(popup->getContent(), "七品"), nullptr) << "office grade 3";
    EXPECT_NE(labelShowing(popup->getContent(), "武将技:"), nullptr);
    EXPECT_NE(popup->getPortrait(), nullptr);
    // The popup starts at a thousandth of its size and reaches full scale within 0.2 seconds, so
    // the scale is checked on both sides of the step.
    EXPECT_FLOAT_EQ(popup->getScale(), 0.001f) << "it pops in";
    step(0.2f);
    EXPECT_FLOAT_EQ(popup->getScale(), 1.0f);

    click(popup->getDeleteButton());
    // Only "second" is logged, so the delete button is tied to the second action and leaves the
    // first alone.
    EXPECT_EQ(m_opener->log, std::vector<std::string>{"second"});
    EXPECT_EQ(topLayer(), m_opener) << "closed first";

    popup = open(10004, false);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getWriteButton(), nullptr);
    EXPECT_EQ(popup->getDeleteButton(), nullptr);
    ASSERT_NE(popup->getAddButton(), nullptr);
    EXPECT_TRUE(popup->getAddButton()->isEnabled());
    // The log keeps the earlier entry, as both popups report to the same Opener; adding a friend
    // appends "first".
    click(popup->getAddButton());
    EXPECT_EQ(m_opener->log, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(topLayer(), m_opener);
}

TEST_F(CLayerOtherPlayerInfoTest, APlayerInvitedAlreadyFindsAddFriendWhiteAndInert) {
    // Marked before the popup opens, because the button's state is checked as soon as the popup is
    // there.
    CStrangerManage::getInstance()->addInvited(10004);
    CLayerOtherPlayerInfo* popup = open(10004, false);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getAddButton(), nullptr);
    EXPECT_FALSE(popup->getAddButton()->isEnabled());
    const gxColor3B white{255, 255, 255};
    EXPECT_TRUE(sameColour(popup->getAddButton()->getTitleLabel()->getColor(), white));
    // Calls the handler directly, past the disabled button: the handler itself has to refuse,
    // without closing the popup or running the action.
    popup->onAddFriend();
    EXPECT_EQ(topLayer(), popup) << "the popup stays";
    EXPECT_TRUE(m_opener->log.empty());
}

TEST_F(CLayerOtherPlayerInfoTest, AnAvatarNamingNoGeneralLeavesTheGeneralOut) {
    // The reply is set before cachePlayers asks for the player. The eighth field, 999999, names no
    // general, so the portrait and the two general labels are missing while the name and the 5
    // still show.
    m_server.reply("User/GetPlayerInfo",
                   FakeGameReply::success("10020%无名氏%1%1%1%5%2%999999%" + std::to_string(kServerNow)));
    ASSERT_NO_FATAL_FAILURE(cachePlayers({10020}));
    CLayerOtherPlayerInfo* popup = open(10020, false);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(labelShowing(popup->getContent(), "无名氏"), nullptr);
    EXPECT_NE(labelShowing(popup->getContent(), "5"), nullptr);
    EXPECT_EQ(popup->getPortrait(), nullptr);
    EXPECT_EQ(labelShowing(popup->getContent(), "官职："), nullptr);
    EXPECT_EQ(labelShowing(popup->getContent(), "武将技:"), nullptr);
}

TEST_F(CLayerOtherPlayerInfoTest, AnActionsWindowLandsOnTheOpenersStackLevel) {
    // Counted with the popup not yet open, so below + 1 afterwards means that the new window has
    // replaced the popup instead of standing on it.
    const size_t below = windows().size();
    CLayerOtherPlayerInfo* popup = open(10002, true);
    ASSERT_NE(popup, nullptr);
    // Read before the click, since the click closes the popup and the pointer must not be used
    // after that.
    const int popupPriority = popup->getTouchPriority();
    m_opener->openOnFirst = true;
    click(popup->getWriteButton());
    ASSERT_NE(m_opener->opened, nullptr);
    EXPECT_EQ(windows().size(), below + 1);
    EXPECT_EQ(topLayer(), m_opener->opened);
    EXPECT_EQ(m_opener->opened->getTouchPriority(), popupPriority) << "where the popup stood";
}

TEST_F(CLayerOtherPlayerInfoTest, ADeletedFriendOrTheCloseButtonClosesWithoutAction) {
    CLayerOtherPlayerInfo* popup = open(10002, true);
    ASSERT_NE(popup, nullptr);
    // The event closes the popup just as the close button does, and neither way runs an action, so
    // the log is still empty at the end.
    GameListener::postEmptyEvent(CLayerOtherPlayerInfo::kEventFriendDeleted);
    EXPECT_EQ(topLayer(), m_opener);
    popup = open(10002, true);
    ASSERT_NE(popup, nullptr);
    click(popup->getCloseButton());
    EXPECT_EQ(topLayer(), m_opener);
    EXPECT_TRUE(m_opener->log.empty());
}

TEST_F(CLayerOtherPlayerInfoTest, BadArgumentsOrAnUncachedPlayerMakeNoPopup) {
    // Null and a bare integer are both refused, as the arguments have to come in an array.
    EXPECT_EQ(CLayerOtherPlayerInfo::create(nullptr, -100), nullptr);
    EXPECT_EQ(CLayerOtherPlayerInfo::create(GxInteger::create(10002), -100), nullptr);
    // The array is well formed, so the only reason left for a null result is that 10009 is not
    // among the cached players.
    GxArray* uncached = GxArray::create();
    uncached->addObject(GxInteger::create(10009));
    uncached->addObject(GxCallFunc::create(m_opener, gxSelector(&Opener::first)));
    EXPECT_EQ(CLayerOtherPlayerInfo::create(uncached, -100), nullptr);
}

}  // namespace
}  // namespace gx::test
