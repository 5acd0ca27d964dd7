/*
 * Tests the invitation a player receives by mail: the window that accepts or refuses it and the
 * row that announces it in the mailbox. Accepting sends the mail's id to the server, and the
 * answer decides the rest: success makes the sender a friend, removes the mail and closes the
 * window, while a refusal leaves mail and window in place with the buttons enabled again. The
 * effects are spread over CMailboxs, FriendsManage and the toasts, so the tests look at all three.
 * A log of the mail removal event runs beside each test to show that the removal is announced.
 */
#include "Classes/social/CLayerMailInvite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/social/CLayerFriendMailCell.h"
#include "Classes/social/CMail.h"
#include "Classes/social/CMailboxs.h"
#include "Classes/social/FriendsManage.h"
#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "tests/Classes/social/SocialWindowFixture.h"
#include "tests/support/GameLog.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

// The peer's invitation from 10010 "南阳隐士".
constexpr int kInvitation = 4;

class CLayerMailInviteTest : public SocialWindowFixture {
protected:
    // The order counts: the mail has to be in the mailbox before a window can open on it, and the
    // sender's profile has to be cached for his name to appear. The event log starts last, so it
    // holds what the test itself causes and nothing from the loading.
    void SetUp() override {
        SocialWindowFixture::SetUp();
        CMailboxs::getInstance()->requestMails();
        ASSERT_TRUE(waitForAnswers());
        ASSERT_NE(CMailboxs::getInstance()->getMail(kInvitation), nullptr);
        ASSERT_NO_FATAL_FAILURE(cachePlayers({10010}));
        m_log = std::make_unique<GameLog>(std::vector<int>{CMailboxs::kEventMailRemoved},
                                          std::vector<const char*>{}, m_events);
    }
    void TearDown() override {
        // Ends the log before the fixture takes its own things down, so it does not outlast them.
        m_log.reset();
        SocialWindowFixture::TearDown();
    }

    CLayerMailInvite* open() {
        WindowManager::getInstance()->pushWindow(&CLayerMailInvite::create, GxInteger::create(kInvitation));
        return top<CLayerMailInvite>();
    }

    // Lists the requests sent so far in the test and not just those since the last call, so a
    // second acceptance shows as two entries. It waits first, so the answers have been handled on
    // return.
    Texts accepts() {
        EXPECT_TRUE(waitForAnswers());
        Texts ids;
        for (const FakeGameRequest& request : sentRequests("User/addFriend")) {
            ids.push_back(request.params.at("id"));
        }
        return ids;
    }

    // The plain pictures the row shows (not its labels nor stretched plates), by the picture each shows.
    static Texts pictures(CLayerFriendMailCell* cell) {
        Texts names;
        // Looks inside the row's content node, and passes over labels because they are sprites as
        // well. The sender's avatar is 110002, so another player's head would simply be absent
        // from the result.
        for (GxSprite* sprite : childrenOf<GxSprite>(cell->getContent())) {
            if (dynamic_cast<GxLabelTTF*>(sprite) || !sprite->isVisible()) {
                continue;
            }
            for (const char* name :
                 {"hao_you_lei_tou_xiang_1.png", "110002_head.png", "hao_you_lei_tou_xiang.png"}) {
                if (shows(sprite, name)) {
                    names.push_back(name);
                }
            }
        }
        return names;
    }

    Texts m_events;
    // Declared after m_events, which it was given to write into: members are destroyed in reverse
    // order, so the log goes before its target.
    std::unique_ptr<GameLog> m_log;
};

TEST_F(CLayerMailInviteTest, AcceptingSendsTheMailsIdAndTheNewFriendTakesTheMailAway) {
    CLayerMailInvite* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(labelShowing(window, "南阳隐士邀请您成为好友"), nullptr);
    click(window->getAcceptButton());
    EXPECT_FALSE(window->areActionsEnabled());
    // A second click while the answer is outstanding must send nothing, hence the single entry
    // below. That entry is 4, the mail's id, and not the sender's 10010.
    click(window->getAcceptButton());
    EXPECT_EQ(accepts(), Texts{"4"}) << "the mail's id, once";
    EXPECT_EQ(toasts(), Texts{"你和南阳隐士成为了好友"});
    EXPECT_EQ(CMailboxs::getInstance()->getMail(kInvitation), nullptr);
    // One removal is announced, with the mail's id behind the number of the event.
    EXPECT_EQ(m_events, Texts{"event 10026: 4"});
    EXPECT_EQ(top<CLayerMailInvite>(), nullptr);
    EXPECT_TRUE(FriendsManage::getInstance()->isFriend(10010));
}

TEST_F(CLayerMailInviteTest, RefusalsKeepTheWindowAndWakeTheButtons) {
    // The answers are used up in this order: text "1" means that the two are friends already, "0"
    // that the acceptance failed. The toasts below come in the same order.
    m_server.script("User/addFriend", {FakeGameReply::status('0', "1"), FakeGameReply::status('0', "0")});
    CLayerMailInvite* window = open();
    ASSERT_NE(window, nullptr);
    click(window->getAcceptButton());
    EXPECT_EQ(accepts(), Texts{"4"});
    // The buttons were off while the answer was outstanding. If the refusal did not wake them, the
    // second click would send nothing and the next list would hold one entry.
    EXPECT_TRUE(window->areActionsEnabled());
    click(window->getAcceptButton());
    EXPECT_EQ(accepts(), (Texts{"4", "4"}));
    EXPECT_EQ(toasts(), (Texts{CLayerMailInvite::kAlreadyFriendsText, CLayerMailInvite::kFailedText}));
    EXPECT_EQ(top<CLayerMailInvite>(), window);
    EXPECT_NE(CMailboxs::getInstance()->getMail(kInvitation), nullptr);
    EXPECT_EQ(popups().size(), 0u) << "a refused acceptance is told by a toast alone";
}

TEST_F(CLayerMailInviteTest, RefusingClosesAndKeepsTheMail) {
    CLayerMailInvite* window = open();
    ASSERT_NE(window, nullptr);
    click(window->getRefuseButton());
    EXPECT_EQ(top<CLayerMailInvite>(), nullptr);
    // Refusing is a local matter: the window closes, the server is not told and the mail stays in
    // the mailbox for a later decision.
    EXPECT_NE(CMailboxs::getInstance()->getMail(kInvitation), nullptr);
    EXPECT_EQ(accepts(), Texts{});
}

TEST_F(CLayerMailInviteTest, AMailRemovedMeanwhileLeavesTheButtonsInert) {
    CLayerMailInvite* window = open();
    ASSERT_NE(window, nullptr);
    // Removed under the open window. Both buttons depend on the mail still being there, so even
    // refusing, which otherwise closes the window, does nothing.
    CMailboxs::getInstance()->deleteMail(kInvitation);
    click(window->getAcceptButton());
    click(window->getRefuseButton());
    EXPECT_EQ(accepts(), Texts{});
    EXPECT_EQ(top<CLayerMailInvite>(), window);
    EXPECT_EQ(CLayerMailInvite::create(GxInteger::create(kInvitation), -100), nullptr) << "no such mail";
}

TEST_F(CLayerMailInviteTest, TheInvitationRowShowsTheSenderOnTheBackgroundOfItsNewness) {
    CMail* mail = CMailboxs::getInstance()->getMail(kInvitation);
    for (const bool isNew : {true, false}) {
        CLayerFriendMailCell* cell = CLayerFriendMailCell::create(mail, isNew);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->isNewMail(), isNew);
        auto backgrounds = childrenOf<extension::GxScale9Sprite>(cell->getContent());
        ASSERT_FALSE(backgrounds.empty());
        auto* expected =
            extension::GxScale9Sprite::create(isNew ? "you_xiang_bei_jing_1.png" : "xuan_guan_bei_jing.png");
        ASSERT_NE(expected, nullptr);
        // The background is recognised by its picture's original size, which works because the
        // pictures for new and read mails differ in size.
        EXPECT_TRUE(backgrounds[0]->getOriginalSize().equals(expected->getOriginalSize()));
        EXPECT_NE(labelShowing(cell, "好友申请"), nullptr);
        EXPECT_NE(labelShowing(cell, "南阳隐士想和你成为好友"), nullptr);
        EXPECT_EQ(pictures(cell),
                  (Texts{"hao_you_lei_tou_xiang_1.png", "110002_head.png", "hao_you_lei_tou_xiang.png"}));
    }
    EXPECT_EQ(CLayerFriendMailCell::create(nullptr, true), nullptr);
}

TEST_F(CLayerMailInviteTest, AMissingHeadPictureLeavesTheBackingAlone) {
    m_server.reply("User/GetPlayerInfo",
                   FakeGameReply::success("10010%南阳隐士%1%1%1%21%4%424242%" + std::to_string(kServerNow)));
    // The sender is already cached from SetUp with a head that exists, so his profile has to be
    // asked for again.
    COtherPlayer::getInstance()->getPlayerInfo(10010, 1);
    ASSERT_TRUE(waitForAnswers());
    // Without this check the test could go on to look at a row made from the old profile.
    ASSERT_EQ(COtherPlayer::getInstance()->findPlayer(10010)->getAvatarId(), 424242);
    CLayerFriendMailCell* cell =
        CLayerFriendMailCell::create(CMailboxs::getInstance()->getMail(kInvitation), false);
    ASSERT_NE(cell, nullptr);
    // The row is still made, and the head alone is left out: the two pictures around it keep their
    // order.
    EXPECT_EQ(pictures(cell), (Texts{"hao_you_lei_tou_xiang_1.png", "hao_you_lei_tou_xiang.png"}));
}

}  // namespace
}  // namespace gx::test
