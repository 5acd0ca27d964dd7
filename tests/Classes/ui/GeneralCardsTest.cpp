/*
 * Checks the pictures, sizes, stars and timed effects of the generals' legion cards, large cards
 * and avatars. The data behind a card comes from singletons: ownGuanYu fills the bag, the state
 * store and the general information, and a test that skips it sees the table's values. Pictures
 * are found by searching a node's children for sprites that show a given file, with a deeper
 * search for nine-slice borders. Effects run on step(), which moves time forward, so their checks
 * read as a running clock. A Done object records when an effect's final action fires.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/GameRandom.h"
#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/shell/SkeletonRefAnimation.h"
#include "Classes/ui/CGeneralAvatar.h"
#include "Classes/ui/CounselorImageBig.h"
#include "Classes/ui/GeneralImageBig.h"
#include "Classes/ui/LegionCard.h"
#include "engine/actions/GxCallFunc.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/spine/spAnimation.h"
#include "extensions/spine/spTrackEntry.h"
#include "tests/Classes/ui/InterfaceFixture.h"
#include "tests/support/GxDesignSnapshot.h"

namespace gx::test {
namespace {

constexpr int kGuanYu = 110001;      // table rarity 3, cavalry (13)
constexpr int kCounsellor = 700001;  // quality 5

// Counts the calls of a done action and tells whether the effect had gone by then.
class Done : public GxObject {
public:
    void done() {
        ++calls;
        effectsLeftAtCall = effects ? static_cast<int>(effects->getChildrenCount()) : -1;
    }
    int calls = 0;
    int effectsLeftAtCall = -1;
    GxNode* effects = nullptr;
};

class GeneralCardsTest : public InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        // The fixture owns the one reference that new gives, and TearDown releases it.
        m_done = new Done();
    }
    void TearDown() override {
        // Takes out the fixed random source a test may have set, so that it cannot steer later
        // tests.
        GameRandom::setSource(nullptr);
        InterfaceFixture::TearDown();
        // Released after the base has torn down, because actions left on its nodes may still have
        // this object as their target.
        m_done->release();
    }

    // Gives the two stars separately, because the card reads them from different places:
    // storedStar is the last field of the state store's record, infoStar the rarity in the general
    // information. refresh comes after the bag is filled and returns the record whose rarity is
    // then overwritten.
    static void ownGuanYu(int storedStar, int infoStar) {
        BagManager::getInstance()->init("110001,1,0");
        GeneralStateStore::getInstance()->initDetails("110001,1,0,0,0,0,0,0,0,0,0," +
                                                      std::to_string(storedStar));
        GeneralInfoManager::getInstance()->refresh(kGuanYu, 7)->rarity = infoStar;
    }
    // The sprites among the node's children showing the picture.
    static int countShowing(GxNode* node, const std::string& picture) {
        int count = 0;
        for (GxSprite* sprite : childrenOf<GxSprite>(node)) {
            count += shows(sprite, picture) ? 1 : 0;
        }
        return count;
    }
    // A null border gives false before it is dereferenced. The size test compares the picture's
    // unstretched 77 x 197, whatever the border has been stretched to.
    static bool shows9(extension::GxScale9Sprite* border, const std::string& picture) {
        return border && border->getOriginalSize().equals(GxSize(77.0f, 197.0f)) &&
               countShowing(border, picture) + countShowingDeep(border, picture) > 0;
    }
    // A nine-slice keeps its pieces below a batch node.
    static int countShowingDeep(GxNode* node, const std::string& picture) {
        int count = 0;
        for (GxNode* child : childrenOf<GxNode>(node)) {
            count += countShowing(child, picture) + countShowingDeep(child, picture);
        }
        return count;
    }
    GxCallFunc* done() { return GxCallFunc::create(m_done, gxSelector(&Done::done)); }

    Done* m_done = nullptr;
};

TEST_F(GeneralCardsTest, AnUnownedGeneralsLegionCardShowsTheTablesStars) {
    LegionCard* card = LegionCard::create(kGuanYu, 0, 0, false);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(countShowing(card, "jun_tan_bian_xing_xing.png"), 3);
    EXPECT_TRUE(shows9(card->getBorder(), "general_card_border_3.png"));
    EXPECT_TRUE(card->getBorder()->getContentSize().equals(GxSize(137.0f, 317.0f)));
    EXPECT_EQ(card->getBorder()->getZOrder(), 2);
    EXPECT_EQ(countShowing(card, "110001_choose.png"), 1);
    EXPECT_EQ(countShowing(card, "troop_type_13.png"), 1);
    EXPECT_TRUE(card->getContentSize().equals(GxSize(137.0f, 317.0f)));
    std::vector<float> stars;
    for (GxSprite* sprite : childrenOf<GxSprite>(card)) {
        if (shows(sprite, "jun_tan_bian_xing_xing.png")) {
            EXPECT_FLOAT_EQ(sprite->getPositionX(), 55.5f);
            stars.push_back(sprite->getPositionY());
            EXPECT_FALSE(sprite->isColorShiftEnabled());
        }
    }
    // Exact comparison of floats is fine here, as multiples of a half have an exact binary form.
    // The order also matters: the stars are added from the bottom up.
    EXPECT_EQ(stars, (std::vector<float>{-134.5f, -113.0f, -91.5f}));
}

TEST_F(GeneralCardsTest, AnOwnedGeneralsCardTakesHisStars) {
    // The two stars differ on purpose: 4 star pictures with border 5 shows which source feeds
    // which part.
    ownGuanYu(5, 4);
    LegionCard* card = LegionCard::create(kGuanYu, 0, 0, false);
    EXPECT_EQ(countShowing(card, "jun_tan_bian_xing_xing.png"), 4) << "the general information's stars";
    EXPECT_TRUE(shows9(card->getBorder(), "general_card_border_5.png")) << "the stored star value's border";
}

TEST_F(GeneralCardsTest, ARarityPastTheTopDrawsNoMoreThanTheTopsStars) {
    constexpr int kTop = GeneralStateStore::kTopRarity;
    // The login data and a rarity rise keep the top rarity.
    ownGuanYu(1000000, 0);
    EXPECT_EQ(GeneralStateStore::getInstance()->getRarity(kGuanYu), kTop);
    DB_User::getInstance()->onRarityUp("1#110001#1000000");
    EXPECT_EQ(GeneralInfoManager::getInstance()->getInfo(kGuanYu)->rarity, kTop);
    // A record past it, or below nothing, still draws within the card.
    for (const auto& [rarity, stars] : {std::pair{1000000, kTop}, std::pair{-3, 0}}) {
        // Writes to the record directly, past the limits that the login data and the rarity rise
        // apply, so the card's own limit is what is tested. A count taken unchecked from the
        // record would ask for a million star sprites.
        GeneralInfoManager::getInstance()->getInfo(kGuanYu)->rarity = rarity;
        LegionCard* card = LegionCard::create(kGuanYu, 0, 0, false);
        EXPECT_EQ(countShowing(card, "jun_tan_bian_xing_xing.png"), stars) << rarity;
    }
}

TEST_F(GeneralCardsTest, AGreyedCardIsGreyInThePlainBorder) {
    LegionCard* card = LegionCard::create(kGuanYu, 2, 7, true);
    EXPECT_TRUE(shows9(card->getBorder(), "general_card_border_1.png"));
    for (GxSprite* sprite : childrenOf<GxSprite>(card)) {
        EXPECT_TRUE(sprite->isColorShiftEnabled());
        EXPECT_FLOAT_EQ(sprite->getSaturationShift(), -99.9f);
    }
    // The border is a nine-slice and not a plain sprite, so it is absent from this count and from
    // the grey check above.
    EXPECT_EQ(childrenOf<GxSprite>(card).size(), 5u) << "portrait, three stars, troop";
    // The mark is added after the grey check, so nothing is claimed about its colour.
    card->addLeaderMark();
    ASSERT_EQ(countShowing(card, "jun_tan_bian_zhu_jiang_zi.png"), 1);
    for (GxSprite* sprite : childrenOf<GxSprite>(card)) {
        if (shows(sprite, "jun_tan_bian_zhu_jiang_zi.png")) {
            EXPECT_TRUE(sprite->getPosition().equals(GxPoint(-137.0f / 2 + 27.0f, 132.0f)));
        }
    }
}

// The card drawn: the border's band in the star colour round the portrait.
TEST_F(GeneralCardsTest, TheLegionCardIsDrawnInItsBorder) {
    LegionCard* card = LegionCard::create(kGuanYu, 0, 0, false);
    card->setPosition(GxPoint(480.0f, 320.0f));
    GameScene::getInstance()->addChild(card);
    // The card's centre is at (480, 320), so its left edge is at 480 - 68.5 = 411.5 and its top at
    // 320 + 158.5 = 478.5. Both samples lie 3 points inside an edge, well within the band.
    GxDesignSnapshot shot(GameScene::getInstance());
    // Star 3: blue, in the border's 8-point band.
    EXPECT_TRUE(shot.near(480.0f - 137.0f / 2 + 3.0f, 320.0f, gxColor4B{64, 112, 208, 255}));
    EXPECT_TRUE(shot.near(480.0f, 320.0f + 317.0f / 2 - 3.0f, gxColor4B{64, 112, 208, 255}));
}

// The two cards are built differently: the general's pictures sit directly on the card beside its
// border, the counsellor's inside the frame, which is why the searches start from different nodes.
TEST_F(GeneralCardsTest, TheLargeCardsShowTheirPicturesAndNames) {
    GeneralImageBig* general = GeneralImageBig::create(kGuanYu);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(countShowing(general, "general_110001_detail.png"), 1);
    EXPECT_EQ(countShowing(general, "troop_type_13.png"), 1);
    EXPECT_EQ(countShowing(general, "general_name_110001.png"), 1);
    const auto borders = childrenOf<extension::GxScale9Sprite>(general);
    ASSERT_EQ(borders.size(), 1u);
    EXPECT_TRUE(borders[0]->getContentSize().equals(GxSize(274.0f, 446.0f)));
    EXPECT_TRUE(shows9(borders[0], "general_card_border_3.png"));
    EXPECT_NE(GeneralImageBig::create(404), nullptr) << "a general the tables lack";

    CounselorImageBig* counsellor = CounselorImageBig::create(kCounsellor);
    const auto frames = childrenOf<extension::GxScale9Sprite>(counsellor);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0]->getContentSize().equals(GxSize(218.0f, 382.0f)));
    EXPECT_TRUE(shows9(frames[0], "general_card_border_5.png"));
    EXPECT_EQ(countShowing(frames[0], "counsellor_700001_image.png"), 1);
    EXPECT_EQ(countShowing(frames[0], "counsellor_700001_name.png"), 1);
}

// Half-way through the one-second fade the opacity is about 255 / 2, with 12 either way for the
// frames' rounding. The second step brings the clock to 1.1 s, past the end.
TEST_F(GeneralCardsTest, ALargeCardFadesOutThenLeaves) {
    GeneralImageBig* card = GeneralImageBig::create(kGuanYu);
    GameScene::getInstance()->addChild(card);
    card->fadeOutAndRemove(1.0f);
    step(0.5f);
    ASSERT_EQ(card->getParent(), GameScene::getInstance());
    for (GxSprite* sprite : childrenOf<GxSprite>(card)) {
        EXPECT_NEAR(sprite->getOpacity(), 128, 12);
    }
    step(0.6f);
    EXPECT_EQ(card->getParent(), nullptr);
}

// The gains start at about 0, 0.2 and 0.4 s. The steps put the clock at 0.1, 0.25, 0.45, 1.15 and
// 1.6 s, so the first three checks each catch one more label lit, the fourth finds the first label
// faded, and the last finds the third one faded too.
TEST_F(GeneralCardsTest, GainsRiseAFifthOfASecondApartAndFade) {
    CGeneralAvatar* avatar = CGeneralAvatar::create(kGuanYu);
    ASSERT_NE(avatar, nullptr);
    GameScene::getInstance()->addChild(avatar);
    const unsigned int before = avatar->getChildrenCount();
    avatar->showAttributeGains({"攻击+10", "防御+5", "生命+30"});
    const std::vector<GxLabelTTF*> gains = labelsUnder(avatar);
    ASSERT_EQ(gains.size(), 3u);
    EXPECT_EQ(avatar->getChildrenCount(), before + 3);
    for (GxLabelTTF* gain : gains) {
        EXPECT_EQ(gain->getOpacity(), 0);
    }
    step(0.1f);
    EXPECT_EQ(gains[0]->getOpacity(), 255);
    EXPECT_EQ(gains[1]->getOpacity(), 0);
    step(0.15f);
    EXPECT_EQ(gains[1]->getOpacity(), 255);
    EXPECT_EQ(gains[2]->getOpacity(), 0);
    EXPECT_GT(gains[0]->getPositionY(), 10.0f);
    step(0.2f);
    EXPECT_EQ(gains[2]->getOpacity(), 255);
    // Each action's first step counts no time: a frame or two late.
    step(0.7f);
    EXPECT_EQ(gains[0]->getOpacity(), 0) << "gone 1 s after its start";
    EXPECT_FLOAT_EQ(gains[0]->getPositionY(), 140.0f);
    step(0.45f);
    EXPECT_EQ(gains[2]->getOpacity(), 0);
    EXPECT_EQ(avatar->getChildrenCount(), before + 3) << "they stay, invisible";
}

// The eight frames last 0.32 s, between the checks at 0.2 and 0.4 s. Children are counted against
// the number before the effect, because the avatar has children of its own.
TEST_F(GeneralCardsTest, TheStarUpEffectRunsItsDoneActionAfterItHasGone) {
    CGeneralAvatar* avatar = CGeneralAvatar::create(kGuanYu);
    GameScene::getInstance()->addChild(avatar);
    const unsigned int before = avatar->getChildrenCount();
    m_done->effects = avatar;
    avatar->playStarUpEffect(done());
    ASSERT_EQ(avatar->getChildrenCount(), before + 1);
    step(0.2f);
    EXPECT_EQ(m_done->calls, 0) << "eight frames of 0.04 s";
    step(0.2f);
    EXPECT_EQ(m_done->calls, 1);
    EXPECT_EQ(m_done->effectsLeftAtCall, static_cast<int>(before)) << "the effect had removed itself";

    avatar->playLevelUpEffect();
    EXPECT_EQ(avatar->getChildrenCount(), before + 1);
    step(0.6f);
    EXPECT_EQ(avatar->getChildrenCount(), before);
}

// With no frames there is no animation to wait for, so the done action has to run inside the call
// itself; a caller waiting for it would otherwise never go on. No step() comes before the check. A
// null action is accepted too.
TEST_F(GeneralCardsTest, ASheetWithoutFramesRunsTheDoneActionAtOnce) {
    EXPECT_EQ(CGeneralAvatar::makeFrameAnimation("no_such_sheet", done(), "_", 0.04f), nullptr);
    EXPECT_EQ(m_done->calls, 1);
    EXPECT_EQ(CGeneralAvatar::makeFrameAnimation("no_such_sheet", nullptr, "_", 0.04f), nullptr);
}

TEST_F(GeneralCardsTest, TheFigureFacesRightAndPlaysARandomAttack) {
    CGeneralAvatar* avatar = CGeneralAvatar::create(kGuanYu);
    ASSERT_NE(avatar->getFigure(), nullptr);
    EXPECT_EQ(avatar->getFigure()->getFacing(), 2);
    const auto* figure = dynamic_cast<const BattleSKPlayerSprite*>(avatar->getFigure());
    ASSERT_NE(figure, nullptr) << "the general's battle figure";
    EXPECT_EQ(figure->getUnitId(), kGuanYu);
    // The source returns 2 whatever range it is asked for, which makes the choice of attack fixed:
    // gongji_2.
    GameRandom::setSource([](int) { return 2; });
    avatar->playRandomAttack();
    const spine::spTrackEntry* entry =
        avatar->getFigure()->getSkeleton()->getCurrent(NewSKBaseSprite::kTrack);
    ASSERT_NE(entry, nullptr);
    // The name is wrapped in a string so that the characters are compared and not the pointers.
    EXPECT_EQ(std::string(entry->animation->name), "gongji_2");

    // A general the tables lack still gives an avatar, without a figure, and an attack asked of it
    // must pass without effect instead of reaching through the null figure.
    CGeneralAvatar* nobody = CGeneralAvatar::create(404);
    ASSERT_NE(nobody, nullptr);
    EXPECT_EQ(nobody->getFigure(), nullptr);
    nobody->playRandomAttack();
}

}  // namespace
}  // namespace gx::test
