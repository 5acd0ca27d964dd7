/*
 * Checks the dialog that raises a general's rarity, from the stars it draws to the request it
 * sends. All tests but the last log in with a chosen rarity and fragment count, build the dialog
 * from that state and find its labels by the text they show. The login has to come first, since no
 * dialog is created for a general without a record. Tests that loop over cases remove each dialog
 * before the next login.
 */
#include "Classes/cards/CDBreakLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "tests/Classes/cards/CardTablesFixture.h"

namespace gx::test {
namespace {

constexpr const char* kLit = "wu_jiang_xin_xing_xing.png";
constexpr const char* kEmpty = "wu_jiang_xin_xing_xing_di.png";

class CDBreakLayerTest : public CardTablesFixture {
protected:
    // Logs him in at the rarity with that many fragments in the bag.
    static GeneralInfo* generalAt(int rarity, int fragments) {
        // The rarity goes in as the last field of the general's record and the fragments as the
        // count of item 310001, the last entry of the bag.
        return login("110001,10,0,1,0,1,0,0,11,12,13," + intToString(rarity),
                     "110001,1#210001,2#310001," + intToString(fragments));
    }

    // The pictures of the six places, "lit" or "empty".
    static std::vector<std::string> stars(CDBreakLayer* dialog) {
        std::vector<std::string> pictures;
        for (GxSprite* star : childrenOf<GxSprite>(dialog->getStarRow())) {
            // A picture that is neither of the two becomes "?", so an unexpected sprite fails the
            // comparison at its own place.
            pictures.push_back(shows(star, kLit) ? "lit" : shows(star, kEmpty) ? "empty" : "?");
        }
        return pictures;
    }
};

TEST_F(CDBreakLayerTest, TheStarPlacesAndThePulseOfTheStarToGain) {
    using Texts = std::vector<std::string>;
    struct Case {
        int rarity;
        Texts pictures;
        // -1: none pulses.
        int pulsing;
        const char* heading;
    };
    // The star to gain is already drawn lit, so rarity 0 shows one lit star and rarity 5 shows
    // six. Rarity 6 shows six as well; only the missing pulse and the texts tell it from rarity 5.
    const Case cases[] = {
        {0, {"lit", "empty", "empty", "empty", "empty", "empty"}, 0, "提升至"},
        {5, Texts(6, "lit"), 5, "提升至"},
        {6, Texts(6, "lit"), -1, "稀有度"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rarity);
        generalAt(c.rarity, 0);
        CDBreakLayer* dialog = place(CDBreakLayer::create(kGeneral, -1000));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(stars(dialog), c.pictures);
        EXPECT_NE(labelShowing(dialog, c.heading), nullptr);
        EXPECT_EQ(labelShowing(dialog, "已达稀有度上限") != nullptr, c.rarity == 6);
        EXPECT_EQ(labelShowing(dialog, "消耗：") != nullptr, c.rarity < 6);
        EXPECT_TRUE(dialog->getStarRow()->getPosition().equals(GxPoint(-30.0f, 145.5f)));
        const std::vector<GxSprite*> places = childrenOf<GxSprite>(dialog->getStarRow());
        ASSERT_EQ(places.size(), 6u);
        EXPECT_FLOAT_EQ(places[5]->getPositionX(), 145.0f);

        // Out to 1.5 in 0.8 s and back in as long.
        step(0.8f);
        // All six places are measured, so a pulse on the wrong star fails too. With pulsing at -1
        // no place matches and each must stay at 1.0.
        for (int place = 0; place < 6; ++place) {
            EXPECT_NEAR(places[place]->getScale(), place == c.pulsing ? 1.5f : 1.0f, 0.01f) << place;
        }
        step(0.8f);
        for (int place = 0; place < 6; ++place) {
            EXPECT_NEAR(places[place]->getScale(), 1.0f, 0.01f) << place;
        }
        dialog->removeFromParentAndCleanup(true);
    }
}

TEST_F(CDBreakLayerTest, TheRowsNowAndAfterAndTheCost) {
    GeneralInfo* info = generalAt(2, 0);
    CDBreakLayer* dialog = place(CDBreakLayer::create(kGeneral, -1000));
    ASSERT_NE(dialog, nullptr);
    // Labels are looked up by their number, so the value now and the value after must differ.
    // Equal numbers could find the same label twice and fail the distance check below.
    for (const auto& [now, next] : {std::pair{info->attack, info->nextRarityAttack},
                                    std::pair{info->hitPoints, info->nextRarityHitPoints}}) {
        GxLabelTTF* nowLabel = labelShowing(dialog, intToString(now));
        GxLabelTTF* nextLabel = labelShowing(dialog, intToString(next));
        ASSERT_NE(nowLabel, nullptr);
        ASSERT_NE(nextLabel, nullptr);
        EXPECT_FLOAT_EQ(nowLabel->getPositionX(), -54.0f);
        EXPECT_GT(nextLabel->getPositionX(),
                  nowLabel->getPositionX() + nowLabel->getContentSize().width + 10.0f);
    }
    // Rarity 2 costs 40 fragments; the press test below has 10 for rarity 0 and 320 for rarity 5.
    GxLabelTTF* count = labelShowing(dialog, "40");
    GxLabelTTF* name = labelShowing(dialog, "关羽碎片");
    ASSERT_NE(count, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(count->getPosition().equals(GxPoint(-50.0f, -100.0f)));
    // The name starts 10 points after the count's measured width, so its place moves with the
    // number of digits.
    EXPECT_FLOAT_EQ(name->getPositionX(), -50.0f + count->getContentSize().width + 10.0f);
}

TEST_F(CDBreakLayerTest, ThePressSendsWhenTheFragmentsSufficeElseTells) {
    struct Case {
        const char* name;
        int rarity;
        int fragments;
        bool glow;
        const char* refusal;
    };
    // The counts sit on the boundary: 10 of 10 is enough, while 9 of 10 and 319 of 320 are not. At
    // rarity 6 the 999 fragments rule out a shortage, leaving the cap as the reason for the
    // refusal.
    const Case cases[] = {
        {"fragments exactly the count", 0, 10, true, nullptr},
        {"one short", 0, 9, false, "关羽碎片数量不足"},
        {"five at rarity 5 of 320", 5, 319, false, "关羽碎片数量不足"},
        // No seventh star to ask the server for.
        {"the top rarity", 6, 999, false, "已达稀有度上限"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        generalAt(c.rarity, c.fragments);
        CDBreakLayer* dialog = place(CDBreakLayer::create(kGeneral, -1000));
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->getGlow(), nullptr);
        EXPECT_EQ(dialog->getGlow()->isVisible(), c.glow);
        // Requests add up over the cases, so the press is judged by the difference from this
        // count.
        const size_t before = requestsOf("user/GeneralRarityUp");
        m_server.reply("user/GeneralRarityUp", FakeGameReply::success(""));
        press(dialog->getButton());
        ASSERT_TRUE(waitForAnswers());
        if (c.refusal) {
            expectRefusal(c.refusal);
            EXPECT_EQ(requestsOf("user/GeneralRarityUp"), before);
        } else {
            EXPECT_TRUE(toasts().empty());
            ASSERT_EQ(requestsOf("user/GeneralRarityUp"), before + 1);
            EXPECT_EQ(m_server.lastRequest("user/GeneralRarityUp").params.at("id"), "110001");
        }
        dialog->removeFromParentAndCleanup(true);
    }
}

TEST_F(CDBreakLayerTest, AGeneralWithoutRecordHasNoDialog) {
    EXPECT_EQ(CDBreakLayer::create(kGeneral, -1000), nullptr);
}

}  // namespace
}  // namespace gx::test
