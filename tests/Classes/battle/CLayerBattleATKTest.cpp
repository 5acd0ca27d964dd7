/*
 * Checks the panel that shows the chosen hand's plate, the sum of its cards and its multiplier.
 * Most tests call showHand with a hand type and cards built from short texts; one drives the panel
 * through notifications instead, and the last reads pixels off the drawn screen. The setup puts
 * the fixtures' own hand table first on the search path and fixes the general's values, so the
 * expected sums and multipliers depend on these two. The drawing test goes back to the table under
 * Data/ and has to drop the loaded one to do so.
 */
#include "Classes/battle/CLayerBattleATK.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/PokerSkillTable.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/shell/GameConstants.h"
#include "engine/base/GxString.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "tests/Classes/battle/BattleCardFixture.h"
#include "tests/support/GxCommaLocale.h"

namespace gx::test {
namespace {

// Hand cards of general 110001 (type3 21), who leads 120001 (type3 21, 90 a card) and 120002 (type3 22,
// 120 a card) and is worth 280 on his own card.
constexpr const char* kSpear = "120001,110001,5,0";
// Differs from kSpear in the third field alone, so the two make a hand of one type3 worth 90 + 90
// = 180.
constexpr const char* kSpear2 = "120001,110001,6,0";
// The card of the other type3: beside kSpear it makes a mixed hand worth 90 + 120 = 210.
constexpr const char* kShield = "120002,110001,7,0";
// The general's own card, with his id in both of the first fields; it counts his attack of 280 and
// shares type3 21 with kSpear.
constexpr const char* kGeneral = "110001,110001,9,0";
// An id that is not among the general's troops, for the case of a card that has no value and no
// type3.
constexpr const char* kUnknown = "999999,110001,3,0";

// Puts a panel on the scene with a general whose attack and troop values are set by hand, so that
// a sum can be worked out from the card texts alone.
class CLayerBattleATKTest : public BattleCardFixture {
protected:
    void SetUp() override {
        BattleCardFixture::SetUp();
        // Replaces the whole list of paths. The fixtures' directory stands ahead of Data/, so its
        // hand table is found first, while files it lacks still come from the other directories.
        GxFileUtils::sharedFileUtils()->setSearchPaths(
            {std::string(GX_FIXTURES_DIR) + "/battle/pokerSkill/", "Data/", "FNT/", "Uncompressed/"});
        GxSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Battle/PVR_Battle_3.plist");
        GeneralInfo* info = GeneralInfoManager::getInstance()->refresh(110001, 7);
        ASSERT_NE(info, nullptr);
        // Written over whatever refresh filled in, before any hand is shown: the sums expected
        // below rest on 280, 90 and 120.
        info->attack = 280;
        info->troops = {GeneralTroopInfo{120001, "", 90, 0, 0}, GeneralTroopInfo{120002, "", 120, 0, 0}};
        m_panel = CLayerBattleATK::create();
        ASSERT_NE(m_panel, nullptr);
        m_panel->setPosition(GxPoint(140.0f, 210.0f));
        m_scene->addChild(m_panel);
    }

    // Builds the cards in the order given, numbering them from 0 by the count already made.
    std::vector<CPoker*> hand(const std::vector<const char*>& texts) {
        std::vector<CPoker*> cards;
        for (const char* text : texts) {
            cards.push_back(card(static_cast<int>(cards.size()), text, false));
        }
        return cards;
    }

    // Compares only the end of the label's file name, as it may carry a directory in front. The
    // length is checked first because the subtraction is unsigned and would wrap around for a name
    // shorter than the font's.
    static bool fontIs(GxLabelBMFont* label, const std::string& font) {
        const std::string file = label->getFntFile();
        return file.size() >= font.size() && file.compare(file.size() - font.size(), font.size(), font) == 0;
    }

    CLayerBattleATK* m_panel = nullptr;
};

// What the panel shows for a hand type over its cards: the "_s" picture and multiplyColor only for cards
// that all share one type3 when the two multipliers differ; the sum of the cards' values with an "x"; the
// multiplier's font by level, right after the sum; nothing for level 0; hidden, the picture kept, for a
// level outside 0 to 3 or a type the table lacks.
TEST_F(CLayerBattleATKTest, TheHandsPictureMultiplierAndSumByType) {
    // One hand and what the panel should show for it. The texts are null where the panel hides,
    // and a null font marks a hand shown without numbers.
    struct Case {
        const char* name;
        std::vector<const char*> cards;
        int type;
        bool shown;
        const char* picture;
        const char* multiplier;
        const char* sum;
        const char* font;
    };
    // Type 1 has two multipliers: 3.0 with the "_s" picture for a shared type3, 2.0 without it for
    // a mixed one. Type 2 has 1.5 for both, so even the shared hand of 90 + 280 = 370 gets the
    // plain picture. The unknown card adds nothing to the sum and does not make its hand mixed,
    // which leaves 180 and the "_s" picture.
    const std::vector<Case> cases = {
        {"shared type3, differing multipliers",
         {kSpear, kSpear2},
         1,
         true,
         "xin_zhan_dou_1_s.png",
         "3.0",
         "180x",
         "dota_xiao_pai.fnt"},
        {"mixed type3, differing multipliers",
         {kSpear, kShield},
         1,
         true,
         "xin_zhan_dou_1.png",
         "2.0",
         "210x",
         "dota_xiao_pai.fnt"},
        {"shared type3, equal multipliers",
         {kSpear, kGeneral},
         2,
         true,
         "xin_zhan_dou_2.png",
         "1.5",
         "370x",
         "dota_da_pai.fnt"},
        {"mixed type3, equal multipliers",
         {kShield, kSpear},
         2,
         true,
         "xin_zhan_dou_2.png",
         "1.5",
         "210x",
         "dota_da_pai.fnt"},
        {"one card is never mixed",
         {kShield},
         1,
         true,
         "xin_zhan_dou_1_s.png",
         "3.0",
         "120x",
         "dota_xiao_pai.fnt"},
        {"level 2", {kSpear, kShield}, 6, true, "xin_zhan_dou_6.png", "0.0", "210x", "dota_zhong_pai.fnt"},
        {"a card neither table knows is left out",
         {kUnknown, kSpear, kSpear2},
         1,
         true,
         "xin_zhan_dou_1_s.png",
         "3.0",
         "180x",
         "dota_xiao_pai.fnt"},
        {"level 0 shows no numbers", {kSpear}, 3, true, "xin_zhan_dou_3_s.png", "5.0", "", nullptr},
        {"level 4", {kSpear}, 4, false, nullptr, nullptr, nullptr, nullptr},
        {"level -1", {kSpear}, 5, false, nullptr, nullptr, nullptr, nullptr},
        {"an unknown type", {kSpear}, 99, false, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from the same visible hand, so that a hidden case has to hide the panel
        // itself and has a known picture to keep.
        m_panel->showHand(1, hand({kShield}));
        const std::string before = m_panel->getHandPicture();
        m_panel->showHand(c.type, hand(c.cards));
        EXPECT_EQ(m_panel->getBackground()->isVisible(), c.shown);
        if (!c.shown) {
            // The loop goes on from here because the remaining expectations of a hidden case are
            // null and must not be made into strings.
            EXPECT_EQ(m_panel->getHandPicture(), before) << "the picture is kept";
            continue;
        }
        EXPECT_EQ(m_panel->getHandPicture(), c.picture);
        GxSpriteFrame* plate = GxSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(c.picture);
        ASSERT_NE(plate, nullptr);
        // The name alone would not prove that the icon changed, so its texture rectangle is
        // compared with the frame's.
        EXPECT_TRUE(m_panel->getHandIcon()->getTextureRect().equals(plate->getRect()));
        EXPECT_EQ(m_panel->getMultiplierText(), c.multiplier);
        EXPECT_EQ(std::string(m_panel->getSumLabel()->getString()), c.sum);
        // For level 0 only the label is empty; the multiplier's text was already checked above and
        // still reads "5.0".
        if (!c.font) {
            EXPECT_EQ(std::string(m_panel->getMultiplierLabel()->getString()), "");
            continue;
        }
        EXPECT_EQ(std::string(m_panel->getMultiplierLabel()->getString()), c.multiplier);
        EXPECT_TRUE(fontIs(m_panel->getMultiplierLabel(), c.font))
            << m_panel->getMultiplierLabel()->getFntFile();
        EXPECT_FLOAT_EQ(m_panel->getMultiplierLabel()->getPositionX(),
                        87.0f + m_panel->getSumLabel()->getContentSize().width)
            << "right after the sum";
        // With a sum of no width the position check would hold at a bare 87 and prove nothing.
        EXPECT_GT(m_panel->getSumLabel()->getContentSize().width, 0.0f);
    }
}

// Under a locale with a decimal comma, formatting that follows the locale would write "2,0". The
// hand is a mixed one of type 1, whose multiplier is 2.0. Where the machine has no such locale the
// test is skipped, since it could not tell the difference.
TEST_F(CLayerBattleATKTest, AMultiplierOfTwoReadsTwoPointZeroWhateverTheLocale) {
    const GxCommaLocale comma;
    if (!comma.active()) {
        GTEST_SKIP() << "no comma-decimal locale";
    }
    m_panel->showHand(1, hand({kSpear, kShield}));
    EXPECT_EQ(m_panel->getMultiplierText(), "2.0");
    EXPECT_EQ(std::string(m_panel->getMultiplierLabel()->getString()), "2.0");
}

// The panel follows the play-cards button's two notifications and the card manager's hand type; a hand
// type that is no number changes nothing.
TEST_F(CLayerBattleATKTest, ItFollowsTheButtonAndTheHandType) {
    GxNotificationCenter* centre = GxNotificationCenter::sharedNotificationCenter();
    EXPECT_FALSE(m_panel->getBackground()->isVisible()) << "hidden until a card is chosen";
    centre->postNotification(NOTICE_ATTACK_BUTTON_LIGHT);
    EXPECT_TRUE(m_panel->getBackground()->isVisible());
    // A type missing from the table hides the panel, and the next known type has to bring it back
    // without another light.
    centre->postNotification(NOTICE_POKER_ATK_CHANGE, GxInteger::create(99));
    EXPECT_FALSE(m_panel->getBackground()->isVisible()) << "no such hand";
    centre->postNotification(NOTICE_POKER_ATK_CHANGE, GxInteger::create(1));
    EXPECT_TRUE(m_panel->getBackground()->isVisible());
    EXPECT_EQ(m_panel->getHandPicture(), "xin_zhan_dou_1_s.png") << "no cards: none of another type3";
    // Type 4 is of level 4 in the fixtures' table and would hide the panel, so a panel still
    // visible shows that the string was not read as a number.
    centre->postNotification(NOTICE_POKER_ATK_CHANGE, GxString::create("4"));
    EXPECT_TRUE(m_panel->getBackground()->isVisible());
    EXPECT_EQ(m_panel->getHandPicture(), "xin_zhan_dou_1_s.png");
    centre->postNotification(NOTICE_ATTACK_BUTTON_DIM);
    EXPECT_FALSE(m_panel->getBackground()->isVisible());

    // Leaving the stage empties the panel and stops its listening.
    m_panel->removeFromParent();
    EXPECT_EQ(m_panel->getChildrenCount(), 0u);
    centre->postNotification(NOTICE_ATTACK_BUTTON_LIGHT);
    // Type 2 would change the picture to "xin_zhan_dou_2.png", so the old name shows that the
    // notice was not taken.
    centre->postNotification(NOTICE_POKER_ATK_CHANGE, GxInteger::create(2));
    EXPECT_EQ(m_panel->getHandPicture(), "xin_zhan_dou_1_s.png");
}

// Drawn: the frame's dark inside within its gold rule, and the hand's plate in its level's colour, jade
// for level 1, lacquer-red for level 3 (the panel drawn three times its size).
TEST_F(CLayerBattleATKTest, ThePanelShowsTheHandsPlate) {
    // Leaves out the fixtures' directory and drops the table already loaded from it, so that the
    // hands drawn here are looked up in the one under Data/. Both steps come before the first
    // showHand.
    GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "FNT/", "Uncompressed/"});
    PokerSkillTable::destroyInstance();
    m_panel->setPosition(GxPoint(0.0f, 0.0f));
    m_panel->getBackground()->setScale(3.0f);
    m_panel->showHand(1, hand({kSpear, kShield}));
    refresh();
    // The point is given in the background's own measure, 60 right of the plate's left edge at 87
    // and 27 below the top. Converting it to world space takes in the triple scale, so the offsets
    // stay those of the unscaled panel.
    const GxPoint plate = m_panel->getBackground()->convertToWorldSpace(
        GxPoint(87.0f + 60.0f, m_panel->getBackground()->getContentSize().height - 27.0f));
    const gxColor4B pair = readPixel(pixelX(plate.x), pixelY(plate.y));
    EXPECT_GT(pair.g, pair.r + 30) << "jade" << savePng();
    const GxPoint inside = m_panel->getBackground()->convertToWorldSpace(GxPoint(60.0f, 8.0f));
    EXPECT_TRUE(shownPixelNear(pixelX(inside.x), pixelY(inside.y), gxColor4B{18, 22, 46, 255}, 4));

    // The panel has not moved, so the same plate point is read again; the screen must be redrawn
    // first or the pixel would still be that of the previous hand.
    m_panel->showHand(9, hand({kSpear, kShield}));
    refresh();
    const gxColor4B strong = readPixel(pixelX(plate.x), pixelY(plate.y));
    EXPECT_GT(strong.r, strong.g + 30) << "level 3" << savePng();
}

}  // namespace
}  // namespace gx::test
