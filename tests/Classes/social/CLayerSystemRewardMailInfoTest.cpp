/*
 * Checks the reward mail window from opening to claim, and how its panel is laid out. The mail id
 * goes in as a GxInteger, the claim button sends User/get_mail_item, and a grant empties the mail,
 * posts the list event and closes the window, while a refusal leaves mail and window in place.
 * Money, bag and mailbox are singletons, so amounts are compared with those taken before the
 * claim. The layout tests load their own mails and measure one panel against a smaller one.
 */
#include "Classes/social/CLayerSystemRewardMailInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/_ItemInfo.h"
#include "Classes/ui/ButtonNormal.h"
#include "Classes/ui/CItemAvatar.h"
#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "tests/Classes/social/MailWindowFixture.h"
#include "tests/support/GameLog.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

class CLayerSystemRewardMailInfoTest : public MailWindowFixture {
protected:
    void SetUp() override {
        MailWindowFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadMails());
        // The log starts after loading, so the list events of that load stay out of m_events.
        m_log = std::make_unique<GameLog>(std::vector<int>{CMailboxs::kEventMailListChanged},
                                          std::vector<const char*>{}, m_events);
    }
    void TearDown() override {
        // The log writes into m_events as long as it lives, so it ends before the base fixture is
        // torn down.
        m_log.reset();
        MailWindowFixture::TearDown();
    }

    CLayerSystemRewardMailInfo* open(int mailId) {
        WindowManager::getInstance()->pushWindow(&CLayerSystemRewardMailInfo::create,
                                                 GxInteger::create(mailId));
        return top<CLayerSystemRewardMailInfo>();
    }

    size_t claims() {
        EXPECT_TRUE(waitForAnswers());
        return m_server.requests("User/get_mail_item").size();
    }

    // Declared before m_log, which writes into it: members are destroyed in reverse order, so the
    // log goes first.
    Texts m_events;
    std::unique_ptr<GameLog> m_log;
};

TEST_F(CLayerSystemRewardMailInfoTest, AGrantedClaimClearsTheMailHasTheListRebuiltAndCloses) {
    const int money = DB_User::getInstance()->getMoney();
    const int grain = BagManager::getInstance()->getItemCount(5001);
    CLayerSystemRewardMailInfo* window = open(kReward);
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->getTitleLabel()->getString(), "新手奖励");
    ASSERT_EQ(window->getIcons().size(), 2u);
    EXPECT_EQ(window->getIcons()[0]->getItemId(), 10);
    EXPECT_EQ(window->getIcons()[0]->getCount(), 5000);
    EXPECT_EQ(window->getIcons()[1]->getItemId(), 5001);
    EXPECT_FLOAT_EQ(window->getIcons()[1]->getPositionX() - window->getIcons()[0]->getPositionX(), 98.0f);
    // Drops whatever opening announced, so the later check sees the claim's event alone.
    m_events.clear();

    click(window->getClaimButton()->getButton());
    EXPECT_TRUE(window->isClaiming());
    EXPECT_FALSE(window->getClaimButton()->isEnabled()) << "off while the claim is out";
    // A second press while the first claim is unanswered must send nothing, or the reward would be
    // asked for twice.
    click(window->getClaimButton()->getButton());
    EXPECT_EQ(claims(), 1u) << "one claim";
    EXPECT_EQ(top<CLayerSystemRewardMailInfo>(), nullptr) << "closed";
    // The mail itself stays in the mailbox after the claim; it is read and its attachments are
    // gone.
    CMail* mail = mailOf(kReward);
    ASSERT_NE(mail, nullptr);
    EXPECT_FALSE(mail->isNew());
    std::vector<_ItemInfo> left;
    EXPECT_FALSE(mail->getAttachments(left));
    EXPECT_EQ(m_events, Texts{"event 10087: "});
    EXPECT_EQ(DB_User::getInstance()->getMoney(), money + 5000);
    EXPECT_EQ(BagManager::getInstance()->getItemCount(5001), grain + 3);
}

TEST_F(CLayerSystemRewardMailInfoTest, CloseRestsWhileAClaimIsOut) {
    CLayerSystemRewardMailInfo* window = open(kReward);
    ASSERT_NE(window, nullptr);
    click(window->getClaimButton()->getButton());
    // No wait comes between the two presses, so the claim is still unanswered when close is
    // pressed.
    click(window->getCloseButton());
    EXPECT_EQ(topLayer(), window);
    EXPECT_FALSE(window->isCloseEnabled());
}

TEST_F(CLayerSystemRewardMailInfoTest, ARefusalSaysSoAndWakesTheButtons) {
    m_server.reply("User/get_mail_item", FakeGameReply::status('0', "0"));
    CLayerSystemRewardMailInfo* window = open(kReward);
    ASSERT_NE(window, nullptr);
    click(window->getClaimButton()->getButton());
    EXPECT_EQ(claims(), 1u);
    EXPECT_EQ(toasts(), Texts{CLayerSystemRewardMailInfo::kClaimedBeforeText});
    EXPECT_EQ(topLayer(), window);
    EXPECT_TRUE(window->isCloseEnabled());
    EXPECT_TRUE(window->getClaimButton()->isEnabled());
    CMail* mail = mailOf(kReward);
    std::vector<_ItemInfo> kept;
    EXPECT_TRUE(mail->getAttachments(kept));
    EXPECT_TRUE(mail->isNew());
    click(window->getCloseButton());
    EXPECT_EQ(topLayer(), nullptr);
}

TEST_F(CLayerSystemRewardMailInfoTest, AnotherMailsGrantIsNotThisWindows) {
    CLayerSystemRewardMailInfo* window = open(kReward);
    ASSERT_NE(window, nullptr);
    // The window's own claim is to be refused, so nothing but the event posted for mail 99 could
    // close it as a success.
    m_server.reply("User/get_mail_item", FakeGameReply::status('0', "0"));
    click(window->getClaimButton()->getButton());
    GameListener::postEvent(CMailboxs::kEventRewardClaimed, "99");
    EXPECT_EQ(topLayer(), window);
    EXPECT_TRUE(window->isClaiming());
    // Takes in the claim's answer so that none is left under way when the test ends.
    ASSERT_TRUE(waitForAnswers());
}

TEST_F(CLayerSystemRewardMailInfoTest, AMailRemovedMeanwhileIsNotClaimed) {
    CLayerSystemRewardMailInfo* window = open(kReward);
    ASSERT_NE(window, nullptr);
    // The mail goes after the window has opened, so the check made by create no longer holds at
    // the press.
    CMailboxs::getInstance()->deleteMail(kReward);
    click(window->getClaimButton()->getButton());
    EXPECT_EQ(claims(), 0u);
    click(window->getCloseButton());
    EXPECT_EQ(topLayer(), nullptr);
    EXPECT_EQ(CLayerSystemRewardMailInfo::create(GxInteger::create(kReward), -100), nullptr);
}

TEST_F(CLayerSystemRewardMailInfoTest, ThePanelGrowsWithTheBody) {
    // Both mails have the same single attachment, so the body alone makes the panels differ.
    ASSERT_NO_FATAL_FAILURE(loadMails(
        {mailText(11, 3, 0, 11, "一行", "10,1"), mailText(12, 3, 0, 12, "第一行\n第二行\n第三行", "10,1")}));
    CLayerSystemRewardMailInfo* one = open(11);
    ASSERT_NE(one, nullptr);
    CLayerSystemRewardMailInfo* three = open(12);
    ASSERT_NE(three, nullptr);
    const float oneBody = one->getBodyLabel()->getContentSize().height;
    const float threeBody = three->getBodyLabel()->getContentSize().height;
    // Makes sure the second label really broke into lines; with equal bodies the checks below
    // would compare nothing.
    ASSERT_GT(threeBody, 2.0f * oneBody);
    const float grown = three->getPanel()->getContentSize().height - one->getPanel()->getContentSize().height;
    // The body adds to a fixed 300. Bodies of 20 and 60, say, give panels of 320 and 360, so grown
    // is 40 and claim and title shift by 20 each.
    EXPECT_NEAR(one->getPanel()->getContentSize().height, 300.0f + oneBody, 1.0f);
    EXPECT_NEAR(grown, threeBody - oneBody, 1.0f);
    const auto claimY = [](CLayerSystemRewardMailInfo* window) {
        return window->getClaimButton()->getPositionY();
    };
    const auto titleY = [](CLayerSystemRewardMailInfo* window) {
        return window->getTitleLabel()->getPositionY();
    };
    // Positions count from the panel's centre, so growth is shared between the part below and the
    // part above.
    EXPECT_NEAR(claimY(one) - claimY(three), grown / 2.0f, 1.0f) << "the claim moves down by half";
    EXPECT_NEAR(titleY(three) - titleY(one), grown / 2.0f, 1.0f) << "the title moves up by half";
}

TEST_F(CLayerSystemRewardMailInfoTest, MoreThanSixAttachmentsWrapAndGrowThePanel) {
    // Six attachments fill one row and a seventh opens another; the equal bodies leave the extra
    // row as the only difference in height.
    ASSERT_NO_FATAL_FAILURE(
        loadMails({mailText(11, 3, 0, 11, "礼物", "10,1$10,2$10,3$10,4$10,5$10,6"),
                   mailText(12, 3, 0, 12, "礼物", "10,1$10,2$10,3$10,4$10,5$10,6$5001,7")}));
    CLayerSystemRewardMailInfo* six = open(11);
    ASSERT_NE(six, nullptr);
    CLayerSystemRewardMailInfo* seven = open(12);
    ASSERT_NE(seven, nullptr);
    ASSERT_EQ(seven->getIcons().size(), 7u);
    const CItemAvatar* first = seven->getIcons()[0];
    const CItemAvatar* seventh = seven->getIcons()[6];
    EXPECT_FLOAT_EQ(first->getPositionX(), -235.5f);
    // Five steps of 98 from the first icon: -235.5 + 490 = 254.5.
    EXPECT_FLOAT_EQ(seven->getIcons()[5]->getPositionX(), 254.5f);
    EXPECT_FLOAT_EQ(seventh->getPositionX(), -235.5f) << "the seventh starts a row";
    EXPECT_FLOAT_EQ(first->getPositionY() - seventh->getPositionY(), 98.0f);
    const float panelHeight = seven->getPanel()->getContentSize().height;
    EXPECT_FLOAT_EQ(panelHeight - six->getPanel()->getContentSize().height, 98.0f);
    // 49 is half the 98 step, so this is the lower edge of the seventh icon's cell; the panel's
    // bottom lies half its height below the centre.
    EXPECT_GT(seventh->getPositionY() - 49.0f, -panelHeight / 2.0f) << "inside the panel";
    EXPECT_LT(seven->getClaimButton()->getPositionY(), seventh->getPositionY() - 49.0f) << "the claim below";
}

TEST_F(CLayerSystemRewardMailInfoTest, ThousandsOfAttachmentsShowThreeRowsAndSayHowManyMore) {
    struct Case {
        // The id of the mail to open, 12 to 14, and not a count of attachments.
        int attachments;
        size_t icons;
        const char* more;  // "" for no line
    };
    // Joins 10,1 to 10,15000 with '$'. Each count occurs once, so the text can be cut before a
    // chosen one: cutting before 19 leaves 18 attachments, before 20 leaves 19.
    std::string all;
    for (int i = 0; i < 15000; ++i) {
        all += (all.empty() ? "" : "$") + std::string("10,") + std::to_string(i + 1);
    }
    ASSERT_NO_FATAL_FAILURE(loadMails({mailText(11, 3, 0, 11, "礼物", "10,1$10,2$10,3$10,4$10,5$10,6"),
                                       mailText(12, 3, 0, 12, "礼物", all.substr(0, all.find("$10,19$"))),
                                       mailText(13, 3, 0, 13, "礼物", all.substr(0, all.find("$10,20$"))),
                                       mailText(14, 3, 0, 14, "礼物", all)}));
    CLayerSystemRewardMailInfo* one = open(11);
    ASSERT_NE(one, nullptr);
    const float oneRow = one->getPanel()->getContentSize().height;
    // Three rows of six show 18 icons. 18 attachments need no note, 19 leave 1 over, and 15000
    // leave 14982.
    for (const Case& c : {Case{12, 18, ""}, Case{13, 18, "另有1件附件"}, Case{14, 18, "另有14982件附件"}}) {
        CLayerSystemRewardMailInfo* window = open(c.attachments);
        ASSERT_NE(window, nullptr) << c.attachments;
        EXPECT_EQ(window->getIcons().size(), c.icons) << c.attachments;
        const bool more = *c.more != '\0';
        ASSERT_EQ(window->getMoreLabel() != nullptr, more) << c.attachments;
        const float panel = window->getPanel()->getContentSize().height;
        // The measure is a panel with one row of icons. Two more rows add two steps, and the note
        // takes a third.
        EXPECT_FLOAT_EQ(panel - oneRow, CLayerSystemRewardMailInfo::kIconStep * (more ? 3.0f : 2.0f));
        if (more) {
            EXPECT_EQ(std::string(window->getMoreLabel()->getString()), c.more);
            const float noteY = window->getMoreLabel()->getPositionY();
            EXPECT_LT(noteY, window->getIcons().back()->getPositionY() - 49.0f) << "below the last row";
            EXPECT_GT(noteY, window->getClaimButton()->getPositionY()) << "above the claim";
            EXPECT_GT(noteY, -panel / 2.0f) << "inside the panel";
        }
    }
}

}  // namespace
}  // namespace gx::test
