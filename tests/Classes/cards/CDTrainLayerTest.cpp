/*
 * Checks the training dialog against the general's record and the account's copper. Both are set
 * before the dialog is created, because its rows and its layout are built from them then. The glow
 * and the press follow the same conditions: a level below the cap and below the account's, and
 * copper for the cost. A later change reaches only the glow, through "RefreshTrainButton", and
 * only while the dialog is on the stage.
 */
#include "Classes/cards/CDTrainLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "engine/services/GxNotificationCenter.h"
#include "tests/Classes/cards/CardTablesFixture.h"

namespace gx::test {
namespace {

// Colour of the next level's number; kCapped is that of the current level once no next one exists.
constexpr gxColor3B kNext{168, 232, 0};
constexpr gxColor3B kCapped{252, 238, 141};

class CDTrainLayerTest : public CardTablesFixture {};

TEST_F(CDTrainLayerTest, TheLayoutTheGlowAndThePressFollowTheLevelsAndTheCopper) {
    struct Case {
        const char* name;
        int level;
        int trainCost;
        // The copper the account holds, beside the cost.
        int copperOverCost;
        bool capped;
        bool glow;
        // Null when the press sends the request.
        const char* refusal;
    };
    // Each case breaks one rule alone. The first two have copper to spare (600 against a cost of
    // 500 in the second), so their refusals come from the level. The last two mark the edge of the
    // copper rule: 500 pays for 500, 499 does not.
    const Case cases[] = {
        {"at the highest player level", 80, 0, 100000, true, false, "武将已达等级上限"},
        {"below it, at the account's level", 30, 500, 100, false, false,
         "武将等级无法高于账户等级，请提升账户等级后再来训练"},
        {"copper exactly the cost", 10, 500, 0, false, true, nullptr},
        {"copper one short", 10, 500, -1, false, false, "铜币不足"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits the record that its own login returns, before the dialog reads it.
        GeneralInfo* info = login();
        ASSERT_NE(info, nullptr);
        info->level = c.level;
        info->trainCost = c.trainCost;
        DB_User::getInstance()->setMoney(c.trainCost + c.copperOverCost);
        const size_t requestsBefore = requestsOf("User/lvup");

        CDTrainLayer* dialog = place(CDTrainLayer::create(kGeneral, -1000));
        ASSERT_NE(dialog, nullptr);
        // The capped layout and the cost layout exclude each other, so both labels are checked in
        // every case.
        EXPECT_EQ(labelShowing(dialog, "等级已达上限") != nullptr, c.capped);
        EXPECT_EQ(labelShowing(dialog, "花费：") != nullptr, !c.capped);
        EXPECT_NE(labelShowing(dialog, "下属部队等级:"), nullptr);
        if (c.capped) {
            GxLabelTTF* level = labelShowing(dialog, intToString(c.level));
            ASSERT_NE(level, nullptr);
            EXPECT_TRUE(sameColour(level->getColor(), kCapped));
            EXPECT_FLOAT_EQ(level->getPositionX(), -50.0f);
        } else {
            // Found by its text: level 30 must show 31 somewhere in the dialog.
            GxLabelTTF* next = labelShowing(dialog, intToString(c.level + 1));
            ASSERT_NE(next, nullptr);
            EXPECT_TRUE(sameColour(next->getColor(), kNext));
            EXPECT_NE(labelShowing(dialog, intToString(c.trainCost)), nullptr);
        }
        ASSERT_NE(dialog->getGlow(), nullptr);
        EXPECT_EQ(dialog->getGlow()->isVisible(), c.glow);
        EXPECT_EQ(dialog->getButton()->getTouchPriority(), -1100);

        m_server.reply("User/lvup", FakeGameReply::success(""));
        press(dialog->getButton());
        ASSERT_TRUE(waitForAnswers());
        if (c.refusal) {
            expectRefusal(c.refusal);
            // Compared with the count before the press, since requests of earlier cases stay in
            // the tally.
            EXPECT_EQ(requestsOf("User/lvup"), requestsBefore);
        } else {
            EXPECT_TRUE(toasts().empty());
            ASSERT_EQ(requestsOf("User/lvup"), requestsBefore + 1);
            EXPECT_EQ(m_server.lastRequest("User/lvup").params.at("id"), "110001");
        }
        dialog->removeFromParentAndCleanup(true);
    }
}

TEST_F(CDTrainLayerTest, TheRowsStandWhereTheirValuesEnd) {
    GeneralInfo* info = login();
    ASSERT_NE(info, nullptr);
    CDTrainLayer* dialog = place(CDTrainLayer::create(kGeneral, -1000));
    ASSERT_NE(dialog, nullptr);

    // The attack row: the value at -56, the arrow 10 points right of it, the next value right after.
    GxLabelTTF* now = labelShowing(dialog, intToString(info->attack));
    GxLabelTTF* next = labelShowing(dialog, intToString(info->nextLevelAttack));
    ASSERT_NE(now, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(now->getPositionX(), -56.0f);
    EXPECT_FLOAT_EQ(now->getPositionY(), 70.0f);
    const GxSprite* arrow = nullptr;
    for (GxSprite* sprite : childrenOf<GxSprite>(dialog)) {
        // The picture alone does not say which row an arrow belongs to; the height of 70 picks the
        // attack row.
        if (shows(sprite, "wu_jiang_xin_jian_tou.png") && sprite->getPositionY() == 70.0f) {
            arrow = sprite;
        }
    }
    ASSERT_NE(arrow, nullptr);
    // The arrow moves with the width of the value: 30 points wide puts it at -56 + 30 + 10 = -16.
    EXPECT_FLOAT_EQ(arrow->getPositionX(), -56.0f + now->getContentSize().width + 10.0f);
    EXPECT_FLOAT_EQ(next->getPositionX(), arrow->getPositionX() + arrow->getContentSize().width);
    // "铜钱" 10 points right of the cost.
    GxLabelTTF* cost = labelShowing(dialog, intToString(info->trainCost));
    GxLabelTTF* coin = labelShowing(dialog, "铜钱");
    ASSERT_NE(cost, nullptr);
    ASSERT_NE(coin, nullptr);
    EXPECT_FLOAT_EQ(coin->getPositionX(), -56.0f + cost->getContentSize().width + 10.0f);

    // The button and its glow of fourteen frames stretched over it.
    EXPECT_TRUE(dialog->getButton()->getPosition().equals(GxPoint(0.0f, -147.0f)));
    GxSprite* glow = dialog->getGlow();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->getParent(), dialog->getButton());
    EXPECT_EQ(glow->getZOrder(), 20);
    // Half of 170 by 61, the size the glow is stretched to, so it is centred on that area. The
    // scales below divide that size by the frame's 120 by 57.
    EXPECT_TRUE(glow->getPosition().equals(GxPoint(85.0f, 30.5f)));
    EXPECT_FLOAT_EQ(glow->getScaleX(), 170.0f / 120.0f);
    EXPECT_FLOAT_EQ(glow->getScaleY(), 61.0f / 57.0f);
    // No time has been stepped since the dialog was made, so the animation still shows its first
    // frame.
    EXPECT_TRUE(shows(glow, "anniu_0.png"));
}

TEST_F(CDTrainLayerTest, RefreshTrainButtonReReadsTheGlowOnly) {
    GeneralInfo* info = login();
    ASSERT_NE(info, nullptr);
    // One copper short, so the glow starts hidden and a single coin decides the change below.
    DB_User::getInstance()->setMoney(info->trainCost - 1);
    CDTrainLayer* dialog = place(CDTrainLayer::create(kGeneral, -1000));
    ASSERT_NE(dialog, nullptr);
    ASSERT_FALSE(dialog->getGlow()->isVisible());
    // An unchanged number of labels after the notification shows that the rows were not added a
    // second time.
    const size_t labels = labelsUnder(dialog).size();

    DB_User::getInstance()->setMoney(info->trainCost);
    GxNotificationCenter::sharedNotificationCenter()->postNotification("RefreshTrainButton");
    EXPECT_TRUE(dialog->getGlow()->isVisible());
    EXPECT_EQ(labelsUnder(dialog).size(), labels);

    // Off the stage it hears nothing.
    dialog->retain();
    dialog->removeFromParentAndCleanup(true);
    DB_User::getInstance()->setMoney(0);
    GxNotificationCenter::sharedNotificationCenter()->postNotification("RefreshTrainButton");
    // With no copper a re-read would hide the glow, so its staying visible proves that the
    // notification was not heard.
    EXPECT_TRUE(dialog->getGlow()->isVisible());
    dialog->release();
}

TEST_F(CDTrainLayerTest, AGeneralWithoutRecordHasNoDialog) {
    // Nobody has logged in here, so there is no record to build the rows from.
    EXPECT_EQ(CDTrainLayer::create(kGeneral, -1000), nullptr);
}

}  // namespace
}  // namespace gx::test
