#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Classes/battle/CButtonAttack.h"
#include "Classes/battle/CLayerBattleATK.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/ButtonNode.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CPokerView.h"
#include "engine/GxScheduler.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "engine/files/GxFileUtils.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxScene.h"
#include "engine/services/GxNotificationCenter.h"

#include "engine/sprites/GxSpriteFrame.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "tests/Classes/battle/BattleModelFixture.h"
#include "tests/support/GxFingers.h"
#include "tests/support/RecordingAudioEngine.h"

namespace gx::test {
namespace {

constexpr int kCampaignStage = 10101;  // bg_village
constexpr int kScoreStage = 30101;
constexpr const char* kEnemies = "1000001,1000002,0";
// The first battle's opening hand.
constexpr const char* kOpeningHand =
    "120010,110015,2,0$120012,110015,2,0$110012,110012,4,0$110015,110015,7,0$120008,110012,9,0$"
    "120002,110012,11,0$120002,110012,1,0";

// Counts the calls it is given.
struct Counter : GxObject {
    void count() { ++calls; }
    int calls = 0;
};

// The battle screen on a running scene over the sample pack, entered for a battle of the stage, with the
// sounds written down.
class NewBattleLayerDecorationsTest : public BattleModelFixture {
protected:
    void SetUp() override {
        BattleModelFixture::SetUp();
        CAudio::getInstance()->setEngine(&m_audio);
        CAudio::getInstance()->loadSettings();
        GameGuideManager::setEnabled(false);
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Animation/", "FNT/", "Uncompressed/"});
        GxSpriteFrameCache* frames = GxSpriteFrameCache::sharedSpriteFrameCache();
        for (const char* sheet :
             {"Battle/PVR_Battle_1.plist", "Battle/PVR_Battle_3.plist", "Battle_Background/bg_1.plist",
              "Battle_Background/bg_2.plist", "Battle_Background/bg_3.plist"}) {
            frames->addSpriteFramesWithFile(sheet);
        }
        m_scene = GxScene::create();
        director()->runWithScene(m_scene);
        refresh();
    }
    void TearDown() override {
        CAudio::getInstance()->setEngine(nullptr);
        BattleModelFixture::TearDown();
    }

    static NewBattleLayer* layer() { return NewBattleLayer::getInstance(); }
    // The battle begun and the screen entered, its units walked in and the deal begun; the hand dealt and
    // sorted when asked.
    void enter(int stage, bool dealt = false) {
        startBattle(stage, 0, kEnemies, 3000);
        NewBattleDataProbe::setOpeningHand(battle(), kOpeningHand);
        m_scene->addChild(layer());
        GxNode* interface = layer()->getLayer(NewBattleLayer::kInterfaceContainer);
        for (int tick = 0; tick < 100 && !interface->isVisible(); ++tick) {
            ticks(0.05f, 1);
        }
        if (dealt) {
            ticks(0.05f, 50);
        }
        m_audio.take();
    }
    void ticks(float dt, int count) {
        for (int i = 0; i < count; ++i) {
            director()->getScheduler()->update(dt);
        }
    }
    static bool showsFrame(GxSprite* sprite, const std::string& name) {
        GxSpriteFrame* frame = GxSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
        return sprite && frame && sprite->getTexture() == frame->getTexture() &&
               sprite->getTextureRect().equals(frame->getRect());
    }
    static void longPress(GxObject* payload) {
        GxNotificationCenter::sharedNotificationCenter()->postNotification(NOTICE_POKER_LONG_TOUCH_IN,
                                                                           payload);
    }
    static int score(NewBattleLayer::ScoreField field) {
        const NewBattleData* model = NewBattleData::getInstance();
        return field == NewBattleLayer::kKillScore    ? model->getKillScore()
               : field == NewBattleLayer::kBonusScore ? model->getBonusScore()
                                                      : model->getBonusPool();
    }

    RecordingEngine m_audio;
    GxScene* m_scene = nullptr;
    GxFingers m_fingers;
};

// The interface in container 5, hidden until the deal and then shown: the panel, the button and the
// retreat behind its arrow, each where the screen puts it; the score panel only in a score battle.
TEST_F(NewBattleLayerDecorationsTest, TheInterfaceIsLaidOutAndShownAtTheDeal) {
    enter(kCampaignStage);
    GxNode* interface = layer()->getLayer(NewBattleLayer::kInterfaceContainer);
    EXPECT_TRUE(interface->isVisible()) << "the deal began";
    ASSERT_NE(layer()->getAttackPanel(), nullptr);
    ASSERT_NE(layer()->getAttackButton(), nullptr);
    EXPECT_EQ(layer()->getAttackPanel()->getParent(), interface);
    EXPECT_TRUE(layer()->getAttackPanel()->getPosition().equals(GxPoint(140.0f, 210.0f)));
    EXPECT_EQ(layer()->getAttackPanel()->getZOrder(), 2);
    EXPECT_TRUE(layer()->getAttackButton()->getPosition().equals(GxPoint(70.0f, 255.0f)));
    EXPECT_FALSE(layer()->getAttackButton()->isVisible()) << "no card chosen yet";
    EXPECT_TRUE(layer()->getExitButton()->getPosition().equals(GxPoint(-20.0f, 490.0f)));
    EXPECT_EQ(layer()->getExitButton()->getTouchPriority(), -1);
    EXPECT_TRUE(layer()->getExitButton()->isVisible());
    EXPECT_FALSE(layer()->areButtonsLocked());
    EXPECT_EQ(layer()->getScorePanel(), nullptr);

    layer()->initBattleUI();
    EXPECT_FALSE(interface->isVisible()) << "hidden until a deal";
    EXPECT_EQ(childrenOf<CButtonAttack>(interface).size(), 1u) << "built afresh";
    EXPECT_EQ(childrenOf<CLayerBattleATK>(interface).size(), 1u);
}

// The first battle keeps its retreat and arrow hidden and deaf.
TEST_F(NewBattleLayerDecorationsTest, TheFirstBattleHasNoRetreat) {
    enter(NewBattleData::kScriptedStage);
    EXPECT_TRUE(layer()->areButtonsLocked());
    for (CommonUtils::ButtonNode* button : {layer()->getExitButton(), layer()->getMenuArrowButton()}) {
        EXPECT_FALSE(button->isVisible());
        EXPECT_FALSE(button->isTouchEnabled());
    }
}

// Waves 0 to 3 show the battleground's pictures 1, 2, 3 and 1 again, each over a new, empty effect layer.
TEST_F(NewBattleLayerDecorationsTest, WavesTakeTheBattlegroundsPicturesInTurn) {
    enter(kCampaignStage);
    const std::vector<std::string> pictures = {"bg_village_1.png", "bg_village_2.png", "bg_village_3.png",
                                               "bg_village_1.png"};
    for (int wave = 0; wave < 4; ++wave) {
        SCOPED_TRACE(wave);
        ASSERT_TRUE(battle()->parseTurnReply("7#" + std::to_string(wave) + "#1000001#1000002#0#2#3#4#0"));
        battle()->advanceWave();
        layer()->fadeBattleBackground(2);
        layer()->loadBackground();
        EXPECT_TRUE(showsFrame(layer()->getBackground(), pictures[wave]));
        EXPECT_TRUE(layer()->getBackground()->getPosition().equals(GxPoint(480.0f, 320.0f)));
        EXPECT_EQ(layer()->getBackground()->getParent(), layer()->getLayer(1));
        EXPECT_EQ(layer()->getEffectLayer()->getChildrenCount(), 0u);
        EXPECT_EQ(layer()->getLayer(1)->getChildrenCount(), 2u) << "the old ones are gone";
    }
}

// The arrow slides the retreat out and back in 0.31 s; taps while it slides are ignored, and the retreat
// acts only while it is out and still.
TEST_F(NewBattleLayerDecorationsTest, TheArrowSlidesTheRetreatOutAndTapsWhileItSlidesAreIgnored) {
    enter(kCampaignStage);
    layer()->setState(NewBattleLayer::kStatePlayerTurn);
    while (NewBattleLayer::getBusyCount() > 0) {
        layer()->releaseBusy();
    }
    const GxPoint arrow = layer()->getMenuArrowButton()->getPosition();
    m_fingers.tap(GxPoint(-10.0f, 490.0f));
    EXPECT_EQ(layer()->getState(), NewBattleLayer::kStatePlayerTurn) << "the retreat while closed";

    m_fingers.tap(arrow);
    EXPECT_TRUE(layer()->isArrowOpened());
    EXPECT_TRUE(layer()->isArrowMoving());
    ticks(0.1f, 1);
    m_fingers.tap(layer()->getMenuArrowButton()->getPosition());
    EXPECT_TRUE(layer()->isArrowOpened()) << "a tap while it slides";
    m_fingers.tap(layer()->getExitButton()->getPosition());
    EXPECT_EQ(layer()->getState(), NewBattleLayer::kStatePlayerTurn) << "the retreat while it slides";
    ticks(0.1f, 3);
    EXPECT_FALSE(layer()->isArrowMoving());
    EXPECT_NEAR(layer()->getMenuArrowButton()->getPositionX(), 115.0f, 3.0f);
    EXPECT_FLOAT_EQ(layer()->getExitButton()->getPositionX(), 50.0f);

    m_fingers.tap(layer()->getExitButton()->getPosition());
    EXPECT_EQ(layer()->getState(), NewBattleLayer::kStateEnded) << "the retreat dialog";
    EXPECT_EQ(NewBattleLayer::getBusyCount(), 0) << "the lock of the press let go";
    layer()->onExitCancelled();

    m_fingers.tap(layer()->getMenuArrowButton()->getPosition());
    ticks(0.1f, 4);
    EXPECT_FALSE(layer()->isArrowOpened());
    EXPECT_FLOAT_EQ(layer()->getExitButton()->getPositionX(), -20.0f);
}

// Score labels count to their targets: two changes of one label that overlap end at their sum; a pool of
// 2 less 3 cards ends at 0; a kill score near the top stops at the largest int.
TEST_F(NewBattleLayerDecorationsTest, ScoresCountToTheSumOfTheirChangesAndNeverBelowZero) {
    enter(kScoreStage);
    ASSERT_NE(layer()->getScorePanel(), nullptr);
    GxLabelBMFont* kills = layer()->getKillScoreLabel();
    ASSERT_NE(kills, nullptr);
    layer()->updateScoreLabel(kills, NewBattleLayer::kKillScore, 100, 0.6f);
    ticks(0.1f, 3);
    const int halfway = score(NewBattleLayer::kKillScore);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 100);
    layer()->updateScoreLabel(kills, NewBattleLayer::kKillScore, 50, 0.6f);
    ticks(0.1f, 8);
    EXPECT_EQ(score(NewBattleLayer::kKillScore), 150);
    EXPECT_EQ(std::string(kills->getString()), "150");

    battle()->setBonusPool(2);
    layer()->setPlayedCardCount(3);
    layer()->reduceBonusPool();
    EXPECT_EQ(score(NewBattleLayer::kBonusPool), 0);
    EXPECT_EQ(std::string(layer()->getBonusPoolLabel()->getString()), "0");
    ticks(0.1f, 4);
    EXPECT_FLOAT_EQ(layer()->getBonusPoolLabel()->getScale(), 1.0f);

    battle()->setBonusPool(30);
    layer()->transferBonus(20);
    ticks(0.1f, 6);
    EXPECT_EQ(score(NewBattleLayer::kBonusScore), 20);
    EXPECT_EQ(score(NewBattleLayer::kBonusPool), 10);

    battle()->setKillScore(INT_MAX - 10);
    layer()->updateScoreLabel(kills, NewBattleLayer::kKillScore, 100, 0.2f);
    ticks(0.1f, 4);
    EXPECT_EQ(score(NewBattleLayer::kKillScore), INT_MAX);
}

// A flying score counts into the kill score as it lands, also for a hand level the table lacks (-1): the
// smallest font then.
TEST_F(NewBattleLayerDecorationsTest, AFlyingScoreLandsInTheKillScore) {
    enter(kScoreStage);
    layer()->setHandLevel(-1);
    layer()->flyScore(GxPoint(700.0f, 300.0f), 40);
    GxNode* interface = layer()->getLayer(NewBattleLayer::kInterfaceContainer);
    GxLabelBMFont* flying = nullptr;
    for (GxLabelBMFont* label : childrenOf<GxLabelBMFont>(interface)) {
        flying = std::string(label->getString()) == "40" ? label : flying;
    }
    ASSERT_NE(flying, nullptr);
    EXPECT_NE(std::string(flying->getFntFile()).find("num_huo_zhan_01.fnt"), std::string::npos);
    ticks(0.1f, 15);
    EXPECT_EQ(score(NewBattleLayer::kKillScore), 40);
    EXPECT_EQ(std::string(layer()->getKillScoreLabel()->getString()), "40");
}

// The bursts by hand level: "no_pair" alone at 0; "Texas_holdem" and one burst a thrown card above it; at
// 3 the thunder too, gone with the burst, and the scene's shake, which ends where it began.
TEST_F(NewBattleLayerDecorationsTest, BurstsByLevelAndTheShakeEndsAtTheOrigin) {
    enter(kCampaignStage, true);
    CPokerManager* hand = layer()->getPokerManager();
    ASSERT_EQ(hand->getHandList().size(), 7u);
    hand->selectByIndexList("0,3");
    ASSERT_EQ(hand->getSelectedList().size(), 2u);
    CPoker* first = hand->getSelectedList()[0];
    const unsigned int bare = first->getChildrenCount();
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE(level);
        layer()->setHandLevel(level);
        layer()->playHandBurst();
        EXPECT_EQ(m_audio.take(),
                  std::vector<std::string>{level == 0 ? "effect no_pair.wav" : "effect Texas_holdem.wav"});
        const unsigned int added = first->getChildrenCount() - bare;
        EXPECT_EQ(added, level == 0 ? 0u : level == 3 ? 2u : 1u) << "the burst, and the thunder's holder";
        if (level == 3) {
            ticks(0.05f, 3);
            EXPECT_FALSE(m_scene->getPosition().equals(GxPoint(0.0f, 0.0f))) << "shaking";
        }
        ticks(0.05f, 12);
        EXPECT_EQ(first->getChildrenCount(), bare) << "all gone";
        EXPECT_TRUE(m_scene->getPosition().equals(GxPoint(0.0f, 0.0f)));
    }
}

// Without its first frame a frame animation has no sprite, and its end call runs at once.
TEST_F(NewBattleLayerDecorationsTest, AFrameAnimationWithoutFramesStillEnds) {
    enter(kCampaignStage);
    auto* counter = new Counter();
    EXPECT_EQ(layer()->createFrameAnimation("no_such_sheet", 4, 1,
                                            GxCallFunc::create(counter, gxSelector(&Counter::count)), "_"),
              nullptr);
    EXPECT_EQ(counter->calls, 1);
    GxSprite* burst = layer()->createFrameAnimation(
        "cardBurst_1", 9, 1, GxCallFunc::create(counter, gxSelector(&Counter::count)), "_");
    ASSERT_NE(burst, nullptr);
    m_scene->addChild(burst);
    ticks(0.04f, 11);
    EXPECT_EQ(counter->calls, 2);
    EXPECT_EQ(burst->getParent(), nullptr) << "removed";
    counter->release();
}

// Speed lines: level 3 scrolls its lines left and wraps them, level 2 lays them still, others clear them.
TEST_F(NewBattleLayerDecorationsTest, SpeedLinesByLevel) {
    enter(kCampaignStage);
    layer()->fadeBattleBackground(3);
    std::vector<GxSprite*> lines = childrenOf<GxSprite>(layer()->getEffectLayer());
    ASSERT_EQ(lines.size(), 1u);
    const float width = lines[0]->getContentSize().width;
    ASSERT_GT(width, 980.0f);
    for (int frame = 0; frame < 40; ++frame) {
        ticks(1.0f / 30.0f, 1);
        EXPECT_GE(lines[0]->getPositionX(), 980.0f - width - 2000.0f / 30.0f);
        EXPECT_LE(lines[0]->getPositionX(), -20.0f);
    }
    layer()->fadeBattleBackground(2);
    lines = childrenOf<GxSprite>(layer()->getEffectLayer());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]->getPosition().equals(GxPoint(480.0f, 640.0f)));
    EXPECT_EQ(layer()->getEffectLayer()->getChildrenCount(), 1u);
    layer()->fadeBattleBackground(1);
    EXPECT_EQ(layer()->getEffectLayer()->getChildrenCount(), 0u);
}

// A long press shows the card's details: for a general his skill and strengthening entries (those above
// his grade in grey), for a troop card the troop's name and its attack under the general; another press
// replaces the panel, a release takes it away, and a press without a card or a number does nothing.
TEST_F(NewBattleLayerDecorationsTest, CardDetailsOfAGeneralAndATroopCard) {
    enter(kCampaignStage, true);
    GeneralInfo* info = GeneralInfoManager::getInstance()->refresh(110015, 7);
    ASSERT_NE(info, nullptr);
    info->name = "黄忠";
    info->attack = 185;
    info->grade = 1;
    info->skillText = "百步穿杨";
    info->strengthenTexts = {"攻击提升", "", "暴击提升"};
    info->troops = {GeneralTroopInfo{120010, "", 77, 0, 0}};

    CPoker* general = nullptr;
    CPoker* troop = nullptr;
    for (CPoker* card : layer()->getPokerManager()->getHandList()) {
        general = card->getCardId() == 110015 ? card : general;
        troop = card->getCardId() == 120010 ? card : troop;
    }
    ASSERT_NE(general, nullptr);
    ASSERT_NE(troop, nullptr);

    longPress(GxInteger::create(general->getIndex()));
    GxNode* panel = layer()->getCardDetailPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(layer()->getDetailCardIndex(), general->getIndex());
    EXPECT_EQ(panel->getParent(), layer()->getLayer(NewBattleLayer::kInterfaceContainer));
    EXPECT_EQ(panel->getZOrder(), NewBattleLayer::kTopZ);
    EXPECT_NE(labelShowing(panel, "黄忠"), nullptr);
    EXPECT_NE(labelShowing(panel, "185"), nullptr);
    EXPECT_NE(labelShowing(panel, "百步穿杨"), nullptr);
    ASSERT_NE(labelShowing(panel, "强化1:"), nullptr);
    ASSERT_NE(labelShowing(panel, "强化3:"), nullptr);
    EXPECT_EQ(labelShowing(panel, "强化2:"), nullptr) << "an entry without text";
    EXPECT_NE(labelShowing(panel, "强化1:")->getColor().r, 97);
    const gxColor3B locked = labelShowing(panel, "暴击提升")->getColor();
    EXPECT_EQ(locked.r, 97);
    EXPECT_EQ(locked.g, 96);
    EXPECT_EQ(locked.b, 96);
    GxNode* inner = labelShowing(panel, "黄忠")->getParent();
    EXPECT_GT(inner->getPositionY(), 225.0f) << "raised by the text block";

    longPress(GxInteger::create(troop->getIndex()));
    EXPECT_EQ(panel->getParent(), nullptr) << "replaced";
    panel = layer()->getCardDetailPanel();
    EXPECT_NE(labelShowing(panel, "77"), nullptr) << "the troop's attack under the general";
    EXPECT_EQ(labelShowing(panel, "百步穿杨"), nullptr);
    EXPECT_FLOAT_EQ(labelShowing(panel, "77")->getParent()->getPositionY(), 225.0f);

    longPress(GxInteger::create(42));
    longPress(GxString::create("3"));
    EXPECT_EQ(layer()->getCardDetailPanel(), panel) << "nothing happened";
    EXPECT_EQ(layer()->getDetailCardIndex(), troop->getIndex());

    GxNotificationCenter::sharedNotificationCenter()->postNotification(NOTICE_POKER_LONG_TOUCH_OUT,
                                                                       GxInteger::create(0));
    EXPECT_EQ(layer()->getCardDetailPanel(), nullptr);
    EXPECT_EQ(layer()->getDetailCardIndex(), -1);
    EXPECT_EQ(panel->getParent(), nullptr);
}

// Drawn: the wave's battleground fills the screen behind the interface (the village's first sky at the
// top, its earth at the bottom).
TEST_F(NewBattleLayerDecorationsTest, TheBackgroundIsDrawn) {
    enter(kCampaignStage);
    refresh();
    EXPECT_TRUE(shownPixelNear(pixelX(480.0f), pixelY(600.0f), gxColor4B{64, 78, 128, 255})) << "the sky";
    EXPECT_TRUE(shownPixelNear(pixelX(30.0f), pixelY(100.0f), gxColor4B{112, 84, 52, 255})) << "the earth";
}

}  // namespace
}  // namespace gx::test
