/*
 * Builds single unit bars from hand-made records on the running battle screen and checks their
 * layout, HP and countdown changes, damage numbers, target arrow, buff panels and drawing. A test
 * makes a record, turns it into a bar on the screen, calls the bar or taps at a screen point, then
 * steps time forward to see a change under way and again once it has ended. Most checks read the
 * bar's child nodes; the last test draws the bar into a texture and reads pixels back. The screen,
 * the battle model and the tutorial switch are shared by the whole process, so set-up and
 * tear-down have to put them in a known state.
 */
#include "Classes/battle/NewBattleUnitStateBar.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/ButtonNode.h"
#include "Classes/ui/UpdateNode.h"
#include "engine/base/GxArray.h"
#include "engine/gl/GxRenderer.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/progress/GxProgressTimer.h"
#include "engine/rendertexture/GxRenderTexture.h"
#include "engine/sprites/GxSprite.h"
#include "tests/Classes/battle/BattleUnitFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

// The bars over the fixture's battle: 1000001 taunts, 1000002 and 1000003 do not; the army leads with
// 110001. Touches reach them: the screen's own lock is let go.
class NewBattleUnitStateBarTest : public BattleUnitFixture {
protected:
    void SetUp() override {
        BattleUnitFixture::SetUp();
        // One release takes off one lock, so the loop runs until the count is 0, however many
        // locks the battle's start left. With a lock still held the taps below would reach no bar.
        while (NewBattleLayer::getBusyCount() > 0) {
            screen()->releaseBusy();
        }
        // The hand and the strategy button would take the taps in their part of the screen, and the
        // tutorial's overlay every tap after the first "select".
        screen()->getLayer(NewBattleLayer::kInterfaceContainer)->removeAllChildren();
        GameGuideManager::setEnabled(false);
    }
    void TearDown() override {
        // The switch is static and outlives the fixture, so it is turned back on here; otherwise
        // later tests in the same process would run without the tutorial.
        GameGuideManager::setEnabled(true);
        BattleUnitFixture::TearDown();
    }

    // The defaults describe a healthy unit at 100 of 100 HP with a countdown of 2. The army goes
    // by position -1, enemies and bosses by 0 to 2. The kind is a plain int, so a test can also
    // pass a value that has no layout.
    static BattleUnitInfo record(int kind, int position, int unitId, int hp = 100, int maxHp = 100,
                                 int countdown = 2) {
        BattleUnitInfo info;
        info.kind = kind;
        info.position = position;
        info.unitId = unitId;
        info.hp = hp;
        info.maxHp = maxHp;
        info.countdown = countdown;
        return info;
    }
    // A bar on the screen, with a figure when asked.
    NewBattleUnitStateBar* bar(const BattleUnitInfo& info, bool withFigure = false) {
        BattleSKPlayerSprite* figure = nullptr;
        if (withFigure) {
            // The figure is placed and added before the bar is made, because the bar receives it
            // at creation. Its position of (400, 200) is what the number test later measures
            // against.
            figure = BattleSKPlayerSprite::create(info.unitId, info.position, true);
            figure->setHost(screen()->getFigureHost());
            figure->setPosition(GxPoint(400.0f, 200.0f));
            screen()->getLayer(NewBattleLayer::kUnitContainer)->addChild(figure);
        }
        // The record goes in by address, and callers mostly pass a temporary that ends with their
        // own statement. The pointer is therefore good for the creation itself, not for later
        // calls on the bar.
        NewBattleUnitStateBar* made = NewBattleUnitStateBar::create(&info, figure, 0);
        EXPECT_NE(made, nullptr);
        made->setHost(screen()->getFigureHost());
        screen()->getLayer(NewBattleLayer::kReactionContainer)->addChild(made);
        return made;
    }
    // Reads the army's HP as text by looking up the label by its tag. The bar must have an HP text
    // node, which an enemy's bar lacks (it returns null there). A child that is missing or of
    // another type gives an empty string, which fails the comparison instead of crashing.
    static std::string hpLabel(NewBattleUnitStateBar* bar) {
        auto* label = dynamic_cast<GxLabelTTF*>(
            bar->getHpTextNode()->getChildByTag(NewBattleUnitStateBar::kCurrentHpTag));
        return label ? label->getString() : "";
    }
    // The pixel the node shows at the design point, drawn alone into a texture of the design size.
    static gxColor4B drawnPixel(GxNode* node, const GxPoint& at) {
        // The texture has the design size and starts fully transparent, so a design point is also
        // a pixel position and whatever the node does not cover reads as 0, 0, 0, 0.
        GxRenderTexture* texture = GxRenderTexture::create(960, 640);
        texture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        node->visit();
        // Draws may still be waiting in a batch after the visit. Without the flush the read could
        // return the clear colour instead of the node.
        gxGLFlushPendingDraws();
        gxColor4B pixel{0, 0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // The read has to come before end(), while the texture is still the target being drawn to.
        // Fractions are cut off: x = 250.84 reads column 250.
        glReadPixels(static_cast<int>(at.x), static_cast<int>(at.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
        texture->end();
        return pixel;
    }
    // Each test wants one channel strong and the other weak, so white, yellow and the transparent
    // background count as neither green nor red. The last test relies on that to recognise an
    // empty stretch of the bar.
    static bool isGreen(const gxColor4B& c) { return c.g > 150 && c.r < 100; }
    static bool isRed(const gxColor4B& c) { return c.r > 150 && c.g < 100; }

    GxFingers m_fingers;
};

// The record's kind chooses the layout: an enemy has a countdown icon but no head, a boss has
// both, and the army has a head and HP text but neither countdown nor tap button. The ASSERT lines
// stop the test before a missing node would be used.
TEST_F(NewBattleUnitStateBarTest, EachKindHasItsLayout) {
    NewBattleUnitStateBar* unit = bar(record(BattleUnitInfo::kEnemy, 0, 1000002));
    EXPECT_TRUE(unit->getPosition().equals(GxPoint(612.0f, 505.0f)));
    EXPECT_EQ(unit->getHead(), nullptr);
    ASSERT_NE(unit->getIconNode(), nullptr);
    EXPECT_TRUE(unit->getIconNode()->getPosition().equals(GxPoint(134.0f, 20.0f)));
    EXPECT_TRUE(unit->getIcon()->isFrameDisplayed(CommonUtils::getSpriteFrame("xin_zhan_dou_xue_tou_2.png")));
    EXPECT_STREQ(unit->getCountdownLabel()->getString(), "2");
    EXPECT_TRUE(unit->getTapButton()->getTouchSize().equals(GxSize(160.0f, 140.0f)));
    EXPECT_TRUE(unit->getTapButton()->getPosition().equals(GxPoint(80.0f, -80.0f)));
    EXPECT_EQ(unit->getHpTextNode(), nullptr);
    EXPECT_FLOAT_EQ(unit->getGreenBar()->getMidpoint().x, 1.0f) << "the fill grows from the right";

    NewBattleUnitStateBar* boss = bar(record(BattleUnitInfo::kBoss, 1, 1000003));
    EXPECT_TRUE(boss->getPosition().equals(GxPoint(690.0f, 512.0f)));
    ASSERT_NE(boss->getHead(), nullptr);
    EXPECT_TRUE(boss->getHead()->isFlipX());
    EXPECT_TRUE(boss->getHead()->isFrameDisplayed(CommonUtils::getSpriteFrame("zhangjiao_head.png")));
    EXPECT_TRUE(boss->getTapButton()->getTouchSize().equals(GxSize(160.0f, 160.0f)));
    EXPECT_TRUE(boss->getIconNode()->getPosition().equals(GxPoint(190.0f, 24.0f)));

    NewBattleUnitStateBar* army = bar(record(BattleUnitInfo::kArmy, -1, 110001, 480, 500));
    EXPECT_TRUE(army->getPosition().equals(GxPoint(2.0f, 538.0f)));
    EXPECT_TRUE(army->getHead()->isFrameDisplayed(CommonUtils::getSpriteFrame("general_110001_head.png")));
    EXPECT_EQ(army->getIconNode(), nullptr);
    EXPECT_EQ(army->getTapButton(), nullptr);
    EXPECT_EQ(hpLabel(army), "480");
    EXPECT_FLOAT_EQ(army->getGreenBar()->getMidpoint().x, 0.0f);
    // 480 of 500 HP is 96 percent.
    EXPECT_FLOAT_EQ(army->getGreenBar()->getPercentage(), 96.0f);

    // Kind 4 has no layout, so creation gives null. The bar() helper is passed over here because
    // it goes on to use the bar it has made.
    const BattleUnitInfo other = record(4, 0, 1000002);
    EXPECT_EQ(NewBattleUnitStateBar::create(&other, nullptr, 0), nullptr);
}

// An enemy the table lacks shows neither troop icon nor head: the plain countdown icon, no taunt.
TEST_F(NewBattleUnitStateBarTest, AnEnemyWithoutRecordShowsThePlainIcon) {
    NewBattleUnitStateBar* boss = bar(record(BattleUnitInfo::kBoss, 1, 1000099));
    EXPECT_EQ(boss->getHead(), nullptr);
    EXPECT_FALSE(boss->isTaunting());
    EXPECT_TRUE(boss->getIcon()->isFrameDisplayed(CommonUtils::getSpriteFrame("xin_zhan_dou_xue_tou_2.png")));
    // The counterpart with a known record: 1000001 taunts and gets the shield picture in place of
    // the plain icon, although both bars are made the same way.
    NewBattleUnitStateBar* taunting = bar(record(BattleUnitInfo::kEnemy, 0, 1000001));
    EXPECT_TRUE(taunting->isTaunting());
    EXPECT_TRUE(
        taunting->getIcon()->isFrameDisplayed(CommonUtils::getSpriteFrame("xin_zhan_dou_dun_pai.png")));
    EXPECT_EQ(taunting->getIconNode()->getChildrenCount(), 3u) << "icon, number and the flow over them";
}

// Damage drops the green bar at once and lets the red one follow, so the loss stays visible for a
// moment. A heal moves neither at once: both climb to the new value together. Each case is checked
// midway and again just after its duration.
TEST_F(NewBattleUnitStateBarTest, HpMovesTheBarsAsTheyShouldTrail) {
    NewBattleUnitStateBar* hurt = bar(record(BattleUnitInfo::kEnemy, 0, 1000002));
    hurt->changeHP(-30, true);
    EXPECT_FLOAT_EQ(hurt->getGreenBar()->getPercentage(), 70.0f) << "at once";
    EXPECT_FLOAT_EQ(hurt->getRedBar()->getPercentage(), 100.0f);
    advance(0.2f);
    EXPECT_GT(hurt->getRedBar()->getPercentage(), 70.0f);
    EXPECT_LT(hurt->getRedBar()->getPercentage(), 100.0f);
    // 0.2 s and 0.27 s make 0.47 s, just past the 0.45 s the red bar takes from 100 down to 70.
    advance(0.27f);
    EXPECT_FLOAT_EQ(hurt->getRedBar()->getPercentage(), 70.0f) << "0.45 s";
    EXPECT_EQ(hurt->getShownHp(), 70);

    NewBattleUnitStateBar* healed = bar(record(BattleUnitInfo::kEnemy, 1, 1000002, 20, 100));
    healed->changeHP(50, true);
    EXPECT_FLOAT_EQ(healed->getGreenBar()->getPercentage(), 20.0f);
    advance(0.13f);
    EXPECT_GT(healed->getGreenBar()->getPercentage(), 20.0f);
    EXPECT_LT(healed->getRedBar()->getPercentage(), 70.0f);
    // 0.13 s and 0.14 s make 0.27 s, just past the heal's 0.25 s. Both bars then stand at 20 + 50
    // = 70.
    advance(0.14f);
    EXPECT_FLOAT_EQ(healed->getGreenBar()->getPercentage(), 70.0f) << "0.25 s";
    EXPECT_FLOAT_EQ(healed->getRedBar()->getPercentage(), 70.0f);

    NewBattleUnitStateBar* felled = bar(record(BattleUnitInfo::kEnemy, 2, 1000002));
    // Without animation both bars are set within the call, so no time is stepped. The HP is held
    // between 0 and the maximum: 100 - 500 gives 0, and 0 + 900 gives 100.
    felled->changeHP(-500, false);
    EXPECT_EQ(felled->getShownHp(), 0);
    EXPECT_FLOAT_EQ(felled->getGreenBar()->getPercentage(), 0.0f);
    EXPECT_FLOAT_EQ(felled->getRedBar()->getPercentage(), 0.0f);
    felled->changeHP(900, false);
    EXPECT_EQ(felled->getShownHp(), 100) << "never above the maximum";

    // A maximum of 0 leaves no share to work out, so the bar has to show 0 percent, both when made
    // and after a change.
    NewBattleUnitStateBar* empty = bar(record(BattleUnitInfo::kEnemy, 0, 1000002, 50, 0));
    EXPECT_FLOAT_EQ(empty->getGreenBar()->getPercentage(), 0.0f) << "no maximum: an empty bar";
    empty->changeHP(10, true);
    advance(0.1f);
    EXPECT_FLOAT_EQ(empty->getGreenBar()->getPercentage(), 0.0f);
}

// The army's number counts toward its HP and ends on it, also when the bar has no time to count in.
TEST_F(NewBattleUnitStateBarTest, TheArmysNumberEndsOnItsHp) {
    NewBattleUnitStateBar* army = bar(record(BattleUnitInfo::kArmy, -1, 110001, 400, 500));
    army->changeHP(-100, true);
    EXPECT_EQ(hpLabel(army), "400");
    advance(0.1f);
    // Part of the way through, the label shows a whole number strictly between the old HP of 400
    // and the new 300.
    const int counted = std::stoi(hpLabel(army));
    EXPECT_LT(counted, 400);
    EXPECT_GT(counted, 300);
    advance(0.3f);
    EXPECT_EQ(hpLabel(army), "300");
    // The counting node stays among the children after it has finished, so it can still be found
    // by its tag; what ends is its updating.
    auto* counting = dynamic_cast<CommonUtils::UpdateNode*>(
        army->getHpTextNode()->getChildByTag(NewBattleUnitStateBar::kCountingTag));
    ASSERT_NE(counting, nullptr);
    EXPECT_FALSE(counting->isUpdating()) << "it stops once there";
    // The next change starts from the 300 reached before, so 50 more ends on 350. The following
    // one is not animated, and 350 - 20 = 330 shows without any time passing.
    army->changeHP(50, true);
    advance(0.2f);
    EXPECT_EQ(hpLabel(army), "350");
    army->changeHP(-20, false);
    EXPECT_EQ(hpLabel(army), "330");

    NewBattleUnitStateBar* unbounded = bar(record(BattleUnitInfo::kArmy, -1, 110001, 50, 0));
    EXPECT_EQ(hpLabel(unbounded), "50");
    // 50 - 10 would be 40, but the maximum of 0 caps the HP, so the number ends on 0. The 50 shown
    // at first comes straight from the record, uncapped.
    unbounded->changeHP(-10, true);
    advance(0.05f);
    EXPECT_EQ(hpLabel(unbounded), "0") << "a count of no duration ends on hp";
}

TEST_F(NewBattleUnitStateBarTest, ACountdownChangeFlashesAndShowsLater) {
    NewBattleUnitStateBar* unit = bar(record(BattleUnitInfo::kEnemy, 0, 1000002, 100, 100, 3));
    const unsigned int pieces = unit->getIconNode()->getChildrenCount();
    unit->changeCountDown(12, true);
    // The label already has the smaller scale meant for 12 while its text is still the old 3.
    EXPECT_FLOAT_EQ(unit->getCountdownLabel()->getScale(), 0.7f);
    EXPECT_EQ(unit->getIconNode()->getChildrenCount(), pieces + 1) << "the flash";
    EXPECT_EQ(m_audio.take(), std::vector<std::string>{"effect count_dow.wav"});
    // The text changes between 0.35 s and 0.45 s after the call, and by 0.85 s the flash has
    // removed itself. Counting the children before the change makes the check independent of how
    // many pieces the icon has.
    advance(0.35f);
    EXPECT_STREQ(unit->getCountdownLabel()->getString(), "3");
    advance(0.1f);
    EXPECT_STREQ(unit->getCountdownLabel()->getString(), "12");
    advance(0.4f);
    EXPECT_EQ(unit->getIconNode()->getChildrenCount(), pieces) << "the flash is gone";

    unit->changeCountDown(12, true);
    EXPECT_EQ(unit->getIconNode()->getChildrenCount(), pieces);
    EXPECT_TRUE(m_audio.take().empty()) << "the value shown already changes nothing";

    // A negative countdown is held at 0. Unanimated, the text and the full scale are there as soon
    // as the call returns.
    unit->changeCountDown(-4, false);
    EXPECT_STREQ(unit->getCountdownLabel()->getString(), "0");
    EXPECT_FLOAT_EQ(unit->getCountdownLabel()->getScale(), 1.0f);
    EXPECT_EQ(unit->getShownCountdown(), 0);
}

TEST_F(NewBattleUnitStateBarTest, NumbersRiseByPositionInTheirFont) {
    struct Case {
        int position;
        int amount;
        bool caption;
        const char* font;
        float anchorX;
        float x;
        float captionOffset;  // the caption's x plus 1.6 label widths (the army's: its x)
    };
    // The sign runs opposite to changeHP: a positive amount or 0 is damage with a caption, a
    // negative one is a heal in the other font. The caption sits 50 units left of the number's
    // left edge. At position 0 the number ends at 130 and is 1.6 widths wide, so it starts at 130
    // minus that and the caption is at 80 minus that. The army's number starts at -40 and its
    // caption is at -90. The heal's last value is not read.
    const Case cases[] = {
        {-1, 120, true, "new_num_damage_01.fnt", 0.0f, -40.0f, -90.0f},
        {1, 0, true, "new_num_damage_01.fnt", 1.0f, 110.0f, 60.0f},
        {0, 75, true, "new_num_damage_01.fnt", 1.0f, 130.0f, 80.0f},
        {2, -25, true, "Number_Hp_Increase.fnt", 1.0f, 130.0f, 0.0f},
    };
    GxNode* overlay = screen()->getLayer(NewBattleLayer::kOverlayContainer);
    for (const Case& c : cases) {
        // Emptied for each case so that the single child found below is the holder this case has
        // added.
        overlay->removeAllChildren();
        const int kind = c.position == -1 ? BattleUnitInfo::kArmy : BattleUnitInfo::kEnemy;
        // These bars need a figure, because the number is placed by it: the holder's x is the
        // figure's 400 and its y lies above the figure's 200.
        NewBattleUnitStateBar* unit =
            bar(record(kind, c.position, c.position == -1 ? 110001 : 1000002), true);
        unit->showNumber(c.amount, c.caption);
        ASSERT_EQ(overlay->getChildrenCount(), 1u) << c.position;
        auto* holder = static_cast<GxNode*>(overlay->getChildren()->objectAtIndex(0));
        EXPECT_FLOAT_EQ(holder->getPositionX(), 400.0f);
        EXPECT_GT(holder->getPositionY(), 220.0f) << "over the figure's head";
        EXPECT_FLOAT_EQ(holder->getScale(), 0.8f);
        auto* label = dynamic_cast<GxLabelBMFont*>(holder->getChildren()->objectAtIndex(0));
        ASSERT_NE(label, nullptr);
        // The label shows the amount without its sign, so -25 reads as 25; only font and caption
        // tell a heal from damage.
        EXPECT_STREQ(label->getString(), std::to_string(std::abs(c.amount)).c_str());
        EXPECT_TRUE(std::string(label->getFntFile()).find(c.font) != std::string::npos)
            << label->getFntFile();
        EXPECT_FLOAT_EQ(label->getAnchorPoint().x, c.anchorX);
        EXPECT_FLOAT_EQ(label->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(label->getScale(), 1.6f);
        if (c.amount >= 0) {
            ASSERT_EQ(holder->getChildrenCount(), 2u) << "the caption";
            auto* caption = static_cast<GxNode*>(holder->getChildren()->objectAtIndex(1));
            // An enemy's number is anchored at its right end, so its caption shifts with the width
            // of the digits and that width is added back before comparing. The army's number grows
            // to the right and its caption stays put.
            const float width = c.position == -1 ? 0.0f : 1.6f * label->getContentSize().width;
            EXPECT_FLOAT_EQ(caption->getPositionX() + width, c.captionOffset) << c.position;
        } else {
            EXPECT_EQ(holder->getChildrenCount(), 1u) << "no caption over a heal";
        }
        advance(0.55f);
        EXPECT_EQ(overlay->getChildrenCount(), 0u) << "gone after its rise";
    }
}

// Whichever bar is tapped and whichever registered first, a visible taunting unit is the only one
// marked; hidden, it marks nothing and the tapped unit is marked.
TEST_F(NewBattleUnitStateBarTest, ATauntingUnitTakesTheTargetArrow) {
    // The centres of the tap areas for positions 0, 1 and 2. For position 0 the bar stands at
    // (612, 505) and its button at (80, -80) inside it, which gives (692, 425).
    const GxPoint taps[] = {GxPoint(692.0f, 425.0f), GxPoint(872.0f, 340.0f), GxPoint(692.0f, 240.0f)};
    for (bool taunterFirst : {true, false}) {
        GxNode* bars = screen()->getLayer(NewBattleLayer::kReactionContainer);
        // The bars of the previous round must go first, or they would still take taps at the same
        // points.
        bars->removeAllChildren();
        std::vector<NewBattleUnitStateBar*> made(3);
        // The creation order changes between the rounds while each bar is stored under its
        // position, so the checks below read the same for both.
        for (int position : taunterFirst ? std::vector<int>{0, 1, 2} : std::vector<int>{2, 1, 0}) {
            made[position] = bar(record(BattleUnitInfo::kEnemy, position, position == 0 ? 1000001 : 1000002));
        }
        for (int tapped = 0; tapped < 3; ++tapped) {
            m_fingers.tap(taps[tapped]);
            EXPECT_NE(made[0]->getTargetMarker(), nullptr) << taunterFirst << " tap " << tapped;
            EXPECT_EQ(made[1]->getTargetMarker(), nullptr) << taunterFirst << " tap " << tapped;
            EXPECT_EQ(made[2]->getTargetMarker(), nullptr) << taunterFirst << " tap " << tapped;
        }
        // Hiding takes the arrow off the taunter at once, before any further tap. The next tap on
        // position 2 then marks the unit tapped.
        made[0]->hideBar();
        EXPECT_EQ(made[0]->getTargetMarker(), nullptr);
        m_fingers.tap(taps[2]);
        EXPECT_EQ(made[0]->getTargetMarker(), nullptr);
        EXPECT_EQ(made[1]->getTargetMarker(), nullptr);
        EXPECT_NE(made[2]->getTargetMarker(), nullptr) << "a hidden taunter claims nothing";
        m_fingers.tap(taps[0]);
        EXPECT_NE(made[2]->getTargetMarker(), nullptr) << "a hidden bar takes no tap";
        made[0]->showBar();
    }
    // A tap that kept its touch lock would show up here as a count above 0.
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

// Pressing the army's head on an opaque pixel shows every unit's buffs from the model; lifting hides them.
TEST_F(NewBattleUnitStateBarTest, PressingAHeadShowsTheBuffPanels) {
    // The panels are filled from the model, not from the record given to the bar, so the buffs are
    // placed in the model before the press.
    NewBattleDataProbe::placeArmy(NewBattleData::getInstance(), 500, {{20001, 2}, {20002, 1}, {20003, 4}});
    NewBattleUnitStateBar* army = bar(record(BattleUnitInfo::kArmy, -1, 110001, 500, 500));
    NewBattleUnitStateBar* enemy = bar(record(BattleUnitInfo::kEnemy, 0, 1000002));
    const GxPoint head(52.0f, 588.0f);

    // 26 units right of and above the pressed point is still within the head's picture, but on a
    // transparent pixel, so the press must not count. Each press is lifted again before the next
    // begins.
    m_fingers.down(GxPoint(head.x + 26.0f, head.y + 26.0f));
    EXPECT_EQ(army->getBuffPanel(), nullptr) << "a transparent corner of the head";
    m_fingers.up(GxPoint(head.x + 26.0f, head.y + 26.0f));

    m_fingers.down(head);
    EXPECT_FLOAT_EQ(army->getHead()->getScale(), 0.9f);
    ASSERT_NE(army->getBuffPanel(), nullptr);
    GxNode* panel = army->getBuffPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getParent(), screen()->getLayer(NewBattleLayer::kOverlayContainer));
    EXPECT_TRUE(panel->getPosition().equals(GxPoint(140.0f, 375.0f)));
    EXPECT_EQ(panel->getChildrenCount(), 4u) << "the ground and three entries";
    // Index 0 is the ground, so index 2 is the second entry, the one for buff 20002.
    auto* second = static_cast<GxNode*>(panel->getChildren()->objectAtIndex(2));
    EXPECT_EQ(second->getChildrenCount(), 3u) << "frame, icon and the word alone for a buff without count";
    // The press was on the army's head alone, yet the enemy's panel opens as well.
    ASSERT_NE(enemy->getBuffPanel(), nullptr) << "every unit's panel";
    EXPECT_TRUE(enemy->getBuffPanel()->isVisible());

    m_fingers.up(head);
    EXPECT_FLOAT_EQ(army->getHead()->getScale(), 1.0f);
    EXPECT_FALSE(panel->isVisible());
    // Lifting empties the panel and hides it but does not destroy it. The pointer therefore stays
    // valid, and the presses below fill the same panel again.
    EXPECT_EQ(panel->getChildrenCount(), 0u);

    // The model emptied meanwhile: the bar reads it again and finds no buffs.
    NewBattleData::getInstance()->clear();
    m_fingers.down(head);
    EXPECT_EQ(panel->getChildrenCount(), 1u) << "the ground alone";
    m_fingers.up(head);

    // A buff without configuration shows no panel.
    startTestBattle(10101, 1, "1000001,1000002,1000003", 500);
    // One unknown buff is enough to leave the whole panel empty: neither the ground nor the entry
    // of the known 20001 is shown.
    NewBattleDataProbe::placeArmy(NewBattleData::getInstance(), 500, {{20001, 2}, {99999, 1}});
    m_fingers.down(head);
    EXPECT_EQ(panel->getChildrenCount(), 0u);
    m_fingers.up(head);

    army->hideBar();
    m_fingers.down(head);
    EXPECT_FLOAT_EQ(army->getHead()->getScale(), 1.0f) << "a hidden bar takes no press";
    m_fingers.up(head);
}

TEST_F(NewBattleUnitStateBarTest, HidingDisablesTheTapAndTheArrow) {
    NewBattleUnitStateBar* unit = bar(record(BattleUnitInfo::kEnemy, 1, 1000002));
    // This point is the middle of the tap area at position 1. No taunting unit is present, so the
    // arrow goes to the unit tapped.
    m_fingers.tap(GxPoint(872.0f, 340.0f));
    ASSERT_NE(unit->getTargetMarker(), nullptr);
    unit->hideBar();
    EXPECT_FALSE(unit->isVisible());
    EXPECT_FALSE(unit->getTapButton()->isTouchEnabled());
    EXPECT_EQ(unit->getTargetMarker(), nullptr);
    unit->showBar();
    EXPECT_TRUE(unit->isVisible());
    EXPECT_TRUE(unit->getTapButton()->isTouchEnabled());
}

// A fade reaches the pictures and numbers below the plain nodes that hold them.
TEST_F(NewBattleUnitStateBarTest, OpacityReachesEveryPicture) {
    NewBattleUnitStateBar* unit = bar(record(BattleUnitInfo::kEnemy, 0, 1000002));
    // The value set has to be handed down to the pictures one by one. The bar's own getter does
    // not return it: it still reads 255 after 100 was set, so a fade's progress cannot be read
    // from the bar.
    unit->setOpacity(100);
    EXPECT_EQ(unit->getGreenBar()->getOpacity(), 100);
    EXPECT_EQ(unit->getRedBar()->getOpacity(), 100);
    EXPECT_EQ(unit->getIcon()->getOpacity(), 100);
    EXPECT_EQ(unit->getCountdownLabel()->getOpacity(), 100);
    EXPECT_EQ(unit->getOpacity(), 255) << "its first child, the plate, has none of its own";
}

// Drawn: the HP bar shows green up to its share and the trailing red beyond it while it follows.
TEST_F(NewBattleUnitStateBarTest, TheBarsDrawTheirShares) {
    NewBattleUnitStateBar* army = bar(record(BattleUnitInfo::kArmy, -1, 110001, 500, 500));
    // The bars start at (2 + 68 + 6, 538 + 16 + 6) and run 188 points across, 12 high.
    const auto at = [](float share) { return GxPoint(76.0f + 188.0f * share, 566.0f); };
    // The HP as text lies over the middle of the bars: the pixels read are left and right of it.
    EXPECT_TRUE(isGreen(drawnPixel(army, at(0.93f))));
    army->changeHP(-250, true);
    // Half the HP is gone, so green now ends at x = 76 + 94 = 170 and the point at 0.1 is still
    // inside it. The step is short, so that the red bar still covers 0.93 when it is read.
    advance(0.1f);
    EXPECT_TRUE(isGreen(drawnPixel(army, at(0.1f))));
    EXPECT_TRUE(isRed(drawnPixel(army, at(0.93f)))) << "the trailing bar";
    // 0.9 s in all is well past the red bar's 0.45 s, so both bars end at half and the point at
    // 0.93 lies beyond them.
    advance(0.8f);
    EXPECT_TRUE(isGreen(drawnPixel(army, at(0.1f))));
    const gxColor4B past = drawnPixel(army, at(0.93f));
    EXPECT_FALSE(isGreen(past) || isRed(past)) << "both bars at half";
}

}  // namespace
}  // namespace gx::test
