/*
 * Opens single mails, a player's letter or a system notice, and checks their texts, layout and
 * buttons. A window is given the mail's id and finds the mail in CMailboxs, so the mails are
 * loaded before each test. Replying looks at state shared with the rest of the game at the moment
 * of the click: the mail must still be in the mailbox and its sender, 10003, must be in the friend
 * list. The tests change one of the two and watch whether a letter opens, a toast appears or
 * nothing happens.
 */
#include "Classes/social/CLayerMailInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/social/CLayerSystemMailInfo.h"
#include "Classes/social/CLayerWriteMail.h"
#include "Classes/social/FriendsManage.h"
#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "tests/Classes/social/MailWindowFixture.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

class CLayerMailInfoTest : public MailWindowFixture {
protected:
    void SetUp() override {
        MailWindowFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadMails());
    }

    // Both mail windows take the id wrapped in a GxInteger, so one template serves for them.
    template <class Window>
    Window* open(int mailId) {
        WindowManager::getInstance()->pushWindow(&Window::create, GxInteger::create(mailId));
        return top<Window>();
    }
};

TEST_F(CLayerMailInfoTest, ALetterShowsItsSenderAndBody) {
    CLayerMailInfo* window = open<CLayerMailInfo>(kLetter);
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->getHeadline()->getString(), "发件人:江东小霸王");
    EXPECT_STREQ(window->getBodyLabel()->getString(), "主公，明日共赴虎牢关，不见不散。");
    EXPECT_EQ(window->getMailId(), kLetter);
}

TEST_F(CLayerMailInfoTest, TheOrnamentsStandFortyPointsOutsideTheHeadline) {
    CLayerMailInfo* window = open<CLayerMailInfo>(kLetter);
    ASSERT_NE(window, nullptr);
    // The ornaments' places follow from the measured width of the headline, which is centred on x
    // = 0. A headline 200 wide gives a half of 100 and ornaments at -140 and 140.
    const float half = window->getHeadline()->getContentSize().width / 2.0f;
    std::vector<float> xs;
    for (GxSprite* sprite : childrenOf<GxSprite>(window->getContainer())) {
        if (shows(sprite, "wu_jiang_xin_xiao_hua_wen.png") ||
            shows(sprite, "wu_jiang_xin_xiao_hua_wen_1.png")) {
            xs.push_back(sprite->getPositionX());
            EXPECT_FLOAT_EQ(sprite->getPositionY(), window->getHeadline()->getPositionY());
        }
    }
    ASSERT_EQ(xs.size(), 2u);
    // The left ornament is expected first among the container's children, so swapping the two
    // would fail here as well.
    EXPECT_FLOAT_EQ(xs[0], -half - 40.0f);
    EXPECT_FLOAT_EQ(xs[1], half + 40.0f);
}

TEST_F(CLayerMailInfoTest, ReplyingToAFriendOpensTheLetterToHimInstead) {
    FriendsManage::getInstance()->setFriendList("10003");
    CLayerMailInfo* window = open<CLayerMailInfo>(kLetter);
    ASSERT_NE(window, nullptr);
    click(window->getReplyButton());
    auto* letter = top<CLayerWriteMail>();
    ASSERT_NE(letter, nullptr);
    EXPECT_STREQ(letter->getTitleLabel()->getString(), "收件人:江东小霸王");
    // The letter replaces the mail window instead of lying on top of it.
    EXPECT_EQ(windows().size(), 1u) << "the mail window closed";
    EXPECT_EQ(toasts(), Texts{});
}

TEST_F(CLayerMailInfoTest, ReplyingToAnotherPlayerSaysOnlyFriendsAndStays) {
    // A list that is not empty but lacks the sender, so the refusal depends on who wrote the
    // letter and not on having no friends.
    FriendsManage::getInstance()->setFriendList("10002");
    CLayerMailInfo* window = open<CLayerMailInfo>(kLetter);
    ASSERT_NE(window, nullptr);
    click(window->getReplyButton());
    EXPECT_EQ(topLayer(), window);
    EXPECT_EQ(toasts(), Texts{CLayerMailInfo::kNotFriendText});
}

TEST_F(CLayerMailInfoTest, AMailRemovedMeanwhileLeavesTheReplyInert) {
    // The sender is a friend here, so a reply would be allowed; the missing mail alone can be what
    // stops it.
    FriendsManage::getInstance()->setFriendList("10003");
    CLayerMailInfo* window = open<CLayerMailInfo>(kLetter);
    ASSERT_NE(window, nullptr);
    // Deleted under the open window, which must look the mail up again at the click and then
    // neither open a letter nor show a toast.
    CMailboxs::getInstance()->deleteMail(kLetter);
    click(window->getReplyButton());
    EXPECT_EQ(topLayer(), window);
    EXPECT_EQ(toasts(), Texts{});
    window->onClose();
    EXPECT_EQ(topLayer(), nullptr) << "it still closes";
    EXPECT_EQ(CLayerMailInfo::create(GxInteger::create(kLetter), -100), nullptr) << "no such mail";
    // A missing id gives no window, just as an id without a mail does.
    EXPECT_EQ(CLayerMailInfo::create(nullptr, -100), nullptr);
}

TEST_F(CLayerMailInfoTest, ASystemNoticeShowsItsTitleAndBodyAndCloses) {
    CLayerSystemMailInfo* window = open<CLayerSystemMailInfo>(kNotice);
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->getHeadline()->getString(), "系统公告");
    EXPECT_STREQ(window->getBodyLabel()->getString(),
                 "欢迎来到三国乱世！每日签到可领取奖励，军团等级越高，可结交的好友越多。");
    // A label without a width limit would put the text on one long line, so the bound shows that
    // it wraps. The z order matters too: at or below the panel's level the text could be covered
    // by it.
    EXPECT_LE(window->getBodyLabel()->getContentSize().width, 455.0f) << "wrapped in its box";
    EXPECT_GT(window->getBodyLabel()->getZOrder(), 0) << "over the inner panel";
    click(window->getCloseButton());
    EXPECT_EQ(topLayer(), nullptr);
}

}  // namespace
}  // namespace gx::test
