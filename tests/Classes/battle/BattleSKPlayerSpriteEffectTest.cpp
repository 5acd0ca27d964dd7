/*
 * Plays effects, status marks, buffs and body effects on two battle units, and checks where each
 * appears, how long it stays and when the screen hears of its hit. The fixture writes a small
 * skeleton and its own effect and buff tables, starts a battle over them and listens to the
 * screen's signals. A test then calls a unit with a key and an effect id, advances the clock to
 * just before and just after an expected moment, and looks at the screen's containers or at the
 * collected hits. The battle screen is a single shared instance, so the listener has to be taken
 * off after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleBuffSprite.h"
#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/battle/BattleUnit.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/battle/NewBattleUnitStateBar.h"
#include "Classes/battle/NewSKEffectSprite.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/shell/SkeletonRefAnimation.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/spine/spTrackEntry.h"
#include "tests/Classes/battle/BattleModelFixture.h"
#include "tests/Classes/battle/EffectFixture.h"

namespace gx::test {
namespace {

// Effects cast and taken by the sample's figures (110001 at -1 looking right, 1000002 at 0 looking
// left) over the fixture's effects, with a battle loaded and the screen playing back, so the hits reach
// the screen's record as "12,<key>". "hit" (0.5 s) keys "shouji" at 0.1 s.
class BattleSKPlayerSpriteEffectTest : public EffectFixture {
protected:
    // The durations lie on either side of the 0.3 s of "end" and the 1 s of "loop", so a test can
    // tell whether the animation or the duration decided. Changing one of them, or an animation's
    // length in SetUp, means moving the advance() steps of the tests that use it.
    static constexpr const char* kUnitEffects = R"xml(<effects>
        <effect id="1" effectName="end" type="1" param="0,50"/>
        <effect id="2" effectName="end" type="2" param="300,200" relative="0"/>
        <effect id="3" effectName="end" type="1" duration="0.6"/>
        <effect id="4" effectName="loop" type="1" loop="1"/>
        <effect id="5" effectName="hit" type="2" needInj="1"/>
        <effect id="6" effectName="end" type="2" needInj="1" injDelay="0.1"/>
        <effect id="7" effectName="gone(99)" type="2" needInj="1"/>
        <effect id="8" effectName="end" type="5" param="0,0#0,0#0.3#0.2" relative="1" duration="0.6"/>
        <effect id="9" effectName="shade" type="100" param="0.2,150,0.5" zOrder="3"/>
        <effect id="10" effectName="loop" type="1" duration="0.5"/>
        <effect id="11" effectName="end" type="6" param="0,0#0,0#5,30#5,30#0.4" duration="0.4"/>
        <effect id="12" effectName="end" type="3" param="10,20,-5,-5"/>
        <effect id="10003" effectName="loop" type="1"/>
        </effects>)xml";
    // The entries share loop effect 4 of the table above, the one with loop="1" and no duration.
    static constexpr const char* kUnitBuffs = R"xml(<buffs>
        <buff buff_type="30001" loop_effect="4"/>
        <buff buff_type="30008" loop_effect="4"/>
        <buff buff_type="100012" loop_effect="4"/>
        <buff buff_type="10011" loop_effect="4"/>
        </buffs>)xml";

    // The skeleton and the tables are written and the formation is selected before the battle
    // starts; the units are created last, since they are put into the screen's unit container.
    void SetUp() override {
        EffectFixture::SetUp();
        // "end" lasts 0.3 s, "loop" 1 s and "hit" 0.5 s. Only "hit" carries an event, so the other
        // effects must find the moment of their report without a key.
        gxWriteSkeleton(skeletonRoot(), "common",
                        "{" + animation("end", 0.3f) + "," + animation("loop", 1.0f) + "," +
                            R"("hit": {"bones": {"box": {"translate": [{"time": 0}, {"time": 0.5}]}},
                                "events": [{"time": 0.1, "name": "shouji"}]})" +
                            "}",
                        R"({"shouji": {}})");
        writeTables(kUnitEffects, kUnitBuffs);
        CFormationConfig::getInstance()->setFormations("110001,0,0,0");
        CFormationConfig::getInstance()->selectFormation(0);
        startTestBattle(10101, 1, "1000002,1000002,1000002", 500);
        NewBattleLayer::getInstance()->setState(NewBattleLayer::kStatePlayback);
        m_army = unit(110001, -1);
        m_enemy = unit(1000002, 0);
        m_army->setPosition(GxPoint(300.0f, 200.0f));
        m_enemy->setPosition(GxPoint(700.0f, 200.0f));
        // The callback keeps a plain pointer to this test, which is why TearDown takes it off the
        // screen.
        NewBattleLayer::getInstance()->setSignalWatcher(
            [this](BattleSignal signal, const std::vector<GxObject*>& payload) {
                // A signal may come with no payload or with a first object of another type; the
                // key is then null and the signal is passed over.
                auto* key = payload.empty() ? nullptr : dynamic_cast<GxInteger*>(payload[0]);
                if (signal == SIGNAL_EFFECT_DONE && key) {
                    // The 12 is fixed text and is not read from the signal; the condition above
                    // lets through one kind of signal only.
                    m_hits.push_back("NewBattleLayer::handleSignal(12," + intToString(key->getValue()) + ")");
                }
            });
    }
    void TearDown() override {
        // Taken off before the base class tears down, so no signal sent during that work can reach
        // a test that is going away.
        NewBattleLayer::getInstance()->setSignalWatcher(nullptr);
        EffectFixture::TearDown();
    }

    static BattleSKPlayerSprite* unit(int id, int position) {
        BattleSKPlayerSprite* sprite = BattleSKPlayerSprite::create(id, position, true);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot stand
        // in a function that returns one.
        EXPECT_NE(sprite, nullptr);
        sprite->setHost(NewBattleLayer::getInstance()->getFigureHost());
        NewBattleLayer::getInstance()->getLayer(NewBattleLayer::kUnitContainer)->addChild(sprite, 2);
        return sprite;
    }
    // The hits the screen was told of since the last look.
    std::vector<std::string> hits() { return std::exchange(m_hits, {}); }
    // Filled by the watcher and emptied by hits(), so a check covers only the reports since the
    // previous call.
    std::vector<std::string> m_hits;
    // The visible effects in a container.
    static std::vector<NewSKBaseSprite*> effectsIn(int container) {
        std::vector<NewSKBaseSprite*> found;
        GxArray* children = NewBattleLayer::getInstance()->getLayer(container)->getChildren();
        // The child array may be null, and then the result is simply empty.
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            auto* effect = dynamic_cast<NewSKEffectSprite*>(children->objectAtIndex(i));
            // The cast leaves out the units, which live in the same container. The visibility test
            // leaves out an effect that has ended but is still attached: it is hidden first and
            // detached later.
            if (effect && effect->isVisible()) {
                found.push_back(effect);
            }
        }
        return found;
    }
    // Despite its name this gives the effects lying in the unit container, not the units
    // themselves.
    static std::vector<NewSKBaseSprite*> units() { return effectsIn(NewBattleLayer::kUnitContainer); }

    // Plain pointers; the unit container holds the sprites as its children.
    BattleSKPlayerSprite* m_army = nullptr;
    BattleSKPlayerSprite* m_enemy = nullptr;
};

TEST_F(BattleSKPlayerSpriteEffectTest, EffectsArePlacedByTypeAndFacing) {
    // The arguments are the key to report under, the target and the effect id. In this test key
    // and id differ for the last call, which plays effect 12 under key 3.
    m_enemy->actionEffect(1, m_army, 1);
    ASSERT_EQ(units().size(), 1u);
    const GxPoint action = m_enemy->getActionPoint();
    EXPECT_TRUE(units()[0]->getPosition().fuzzyEquals(GxPoint(action.x, action.y + 50.0f), 0.01f))
        << "50 points over the action point of a unit looking left";
    EXPECT_EQ(units()[0]->getFacing(), 1);
    // Longer than the 0.3 s of "end", so the first effect is gone and the next count of one means
    // the new effect alone.
    advance(0.5f);
    m_enemy->actionEffect(2, m_army, 2);
    ASSERT_EQ(units().size(), 1u);
    // Effect 2 has relative="0", so the unit's own x of 700 does not enter. Looking left, the
    // param's 300 counts backwards from 480: 480 - 300 = 180.
    EXPECT_TRUE(units()[0]->getPosition().equals(GxPoint(180.0f, 200.0f)));
    advance(0.5f);
    m_army->actionEffect(3, m_enemy, 12);
    ASSERT_EQ(units().size(), 1u);
    // Effect 12 has the param 10,20,-5,-5. The first pair is the offset from the action point, and
    // the negative width and height add no random spread, so the place can be checked exactly.
    EXPECT_TRUE(units()[0]->getPosition().fuzzyEquals(
        GxPoint(m_army->getActionPoint().x + 10.0f, m_army->getActionPoint().y + 20.0f), 0.01f))
        << "a rectangle of negative size draws nothing";
    // None of effects 1, 2 and 12 sets needInj, so showing them tells the screen of no hit.
    EXPECT_TRUE(hits().empty());
}

TEST_F(BattleSKPlayerSpriteEffectTest, AnEffectLastsItsAnimationOrItsLongerDuration) {
    m_army->actionEffect(1, m_enemy, 1);
    // Read at 0.25 s and 0.35 s, on both sides of the 0.3 s animation.
    advance(0.25f);
    EXPECT_EQ(units().size(), 1u);
    advance(0.1f);
    EXPECT_TRUE(units().empty()) << "with its 0.3 s animation";

    m_army->actionEffect(1, m_enemy, 3);
    // At 0.45 s the animation has been over for 0.15 s, yet the duration of 0.6 s keeps the
    // effect; the next look is at 0.65 s.
    advance(0.45f);
    ASSERT_EQ(units().size(), 1u) << "held on its last frame";
    advance(0.2f);
    EXPECT_TRUE(units().empty()) << "gone at 0.6 s";

    // Effect 4 loops without a duration, so one pass of the 1 s "loop" is its limit, looked at
    // here at 0.9 s and 1.1 s.
    m_army->actionEffect(1, m_enemy, 4);
    advance(0.9f);
    EXPECT_EQ(units().size(), 1u);
    advance(0.2f);
    EXPECT_TRUE(units().empty()) << "one loop";
    advance(0.1f);
    // The two left are the units. Ended effects must be detached and not merely hidden, or the
    // container would grow through a battle.
    EXPECT_EQ(NewBattleLayer::getInstance()->getLayer(NewBattleLayer::kUnitContainer)->getChildrenCount(),
              2u);
}

// One report per effect, at its first trigger; an effect that cannot be shown still reports.
TEST_F(BattleSKPlayerSpriteEffectTest, AHitIsReportedOnceAtItsFirstTrigger) {
    m_army->actionEffect(5, m_enemy, 5);
    // The looks fall at 0.06 s and 0.16 s around the key at 0.1 s, then at 0.66 s, past the end of
    // the 0.5 s animation.
    advance(0.06f);
    EXPECT_TRUE(hits().empty());
    advance(0.1f);
    EXPECT_EQ(hits(), std::vector<std::string>{"NewBattleLayer::handleSignal(12,5)"}) << "at its \"shouji\"";
    advance(0.5f);
    EXPECT_TRUE(hits().empty()) << "not again at its end";

    // Effect 6 plays "end", which has no key, so its injDelay of 0.1 s decides. The second look at
    // 0.45 s is past the animation's end, which must not report again.
    m_army->actionEffect(6, m_enemy, 6);
    advance(0.15f);
    EXPECT_EQ(hits(), std::vector<std::string>{"NewBattleLayer::handleSignal(12,6)"}) << "after injDelay";
    advance(0.3f);
    EXPECT_TRUE(hits().empty());

    // No animation of this name is written in SetUp, so nothing appears. The report still has to
    // come, soon after the call.
    m_army->actionEffect(7, m_enemy, 7);
    advance(0.04f);
    EXPECT_EQ(hits(), std::vector<std::string>{"NewBattleLayer::handleSignal(12,7)"});
    EXPECT_TRUE(units().empty());
}

TEST_F(BattleSKPlayerSpriteEffectTest, AFlightWaitsThenFliesToTheTarget) {
    m_army->actionEffect(1, m_enemy, 8);
    ASSERT_EQ(units().size(), 1u);
    NewSKBaseSprite* flight = units()[0];
    // Keeps the effect alive after it leaves the container, so that its parent can be read at the
    // end.
    const GxRetainRef held(flight);
    const GxPoint from = m_army->getActionPoint();
    // Both offset pairs in the param of effect 8 are 0,0, so the flight runs exactly from the
    // action point to the target's hit point.
    const GxPoint to = m_enemy->getHitPoint();
    advance(0.15f);
    EXPECT_TRUE(flight->getPosition().fuzzyEquals(from, 0.5f)) << "waiting 0.2 s";
    // Now 0.55 s: the wait of 0.2 s and the flight of 0.3 s are over at 0.5 s, but the duration of
    // 0.6 s still keeps the effect at the target.
    advance(0.4f);
    EXPECT_TRUE(flight->getPosition().fuzzyEquals(to, 0.5f)) << "0.3 s of flight";
    advance(0.3f);
    EXPECT_EQ(flight->getParent(), nullptr);
}

// Type 100 shades the screen: darker to opacity 150 in 0.2 s, held 0.5 s, cleared in 0.2 s.
TEST_F(BattleSKPlayerSpriteEffectTest, TheScreenShadeDarkensAndClears) {
    // A white ground behind the battle makes the shade measurable: the red read back is 255 less
    // the shade's opacity.
    GxLayerColor* ground = GxLayerColor::create(gxColor4B{255, 255, 255, 255});
    m_scene->addChild(ground, -1);
    m_army->actionEffect(1, m_enemy, 9);
    GxNode* over = NewBattleLayer::getInstance()->getLayer(NewBattleLayer::kReactionContainer);
    ASSERT_EQ(over->getChildrenCount(), 1u);
    const auto shownRed = [this]() {
        refresh();
        return static_cast<int>(readPixel(pixelX(40.0f), pixelY(600.0f)).r);
    };
    // The actions run a frame behind the screen's clock: each moment is read within a frame of it.
    advance(0.2f);
    // Full shade leaves 255 - 150 = 105. The limit of 135 leaves room for the frame by which the
    // actions trail the clock.
    const int faded = shownRed();
    EXPECT_LT(faded, 135) << "nearly 150 of 255 dark at 0.2 s";
    advance(0.5f);
    EXPECT_NEAR(shownRed(), 105, 6) << "held at 0.7 s";
    advance(0.2f);
    EXPECT_GT(shownRed(), 200) << "nearly clear at 0.9 s";
    advance(0.05f);
    EXPECT_GT(shownRed(), 250);
    EXPECT_EQ(over->getChildrenCount(), 0u);
}

// An effect's stop may come after it has gone, and the screen may go while effects fly and loop.
TEST_F(BattleSKPlayerSpriteEffectTest, EffectsGoOnceAlsoWhenTheScreenGoes) {
    m_army->actionEffect(1, m_enemy, 10);
    ASSERT_EQ(units().size(), 1u);
    NewSKBaseSprite* looping = units()[0];
    const GxRetainRef held(looping);
    // Ends the animation by hand, well before the 0.5 s duration of effect 10. The stop due at 0.5
    // s then meets an effect that has already ended.
    looping->getSkeleton()->clearTracks();
    EXPECT_FALSE(looping->isVisible()) << "its end came first";
    advance(0.6f);
    EXPECT_EQ(looping->getParent(), nullptr);

    // Two effects in flight, one looping and one whose hit is still to be reported are all under
    // way when the screen is removed.
    m_army->actionEffect(2, m_enemy, 8);
    m_army->actionEffect(3, m_enemy, 11);
    m_army->actionEffect(4, m_enemy, 4);
    m_army->actionEffect(5, m_enemy, 5);
    advance(0.1f);
    NewBattleLayer::getInstance()->removeFromParent();
    advance(1.0f);
    // Putting the same screen back lets its clock run again, so a call left over from before the
    // removal would show itself here.
    m_scene->addChild(NewBattleLayer::getInstance());
    advance(1.0f);
    EXPECT_TRUE(hits().empty());
}

TEST_F(BattleSKPlayerSpriteEffectTest, AnEffectTakenIsShownOnlyForTypesOneAndThree) {
    m_enemy->injuredEffect(1);
    ASSERT_EQ(units().size(), 1u);
    // An effect taken is placed from the hit point, where the same effect cast by the unit is
    // placed from its action point.
    const GxPoint hit = m_enemy->getHitPoint();
    EXPECT_TRUE(units()[0]->getPosition().fuzzyEquals(GxPoint(hit.x, hit.y + 50.0f), 0.01f));
    advance(0.5f);
    // Effect 2 is of type 2 and effect 8 of type 5; neither is shown on the unit that takes it.
    m_enemy->injuredEffect(2);
    m_enemy->injuredEffect(8);
    EXPECT_TRUE(units().empty());
}

TEST_F(BattleSKPlayerSpriteEffectTest, StatusMarksLoopUnderTheUnit) {
    m_enemy->showStatusMark(2);
    auto* mark = dynamic_cast<NewSKBaseSprite*>(m_enemy->getChildByTag(BattleSKPlayerSprite::kStatusMarkTag));
    ASSERT_NE(mark, nullptr);
    EXPECT_FLOAT_EQ(mark->getPositionY(), -10.0f);
    EXPECT_EQ(mark->getZOrder(), -1);
    EXPECT_TRUE(mark->getSkeleton()->getCurrent(NewSKBaseSprite::kTrack)->loop);
    m_enemy->removeStatusMark();
    EXPECT_EQ(m_enemy->getChildByTag(BattleSKPlayerSprite::kStatusMarkTag), nullptr);
}

// The sample's buffs: 20001 (30001), 20002 (30008, the seal 12) and 20004 (10011, on the state bar).
TEST_F(BattleSKPlayerSpriteEffectTest, BuffsListOnceSealTheHandAndSitOnTheBar) {
    m_army->addBuff(20001);
    m_army->addBuff(20001);
    int visuals = 0;
    for (unsigned int i = 0; i < m_army->getChildrenCount(); ++i) {
        visuals += dynamic_cast<BattleBuffSprite*>(m_army->getChildren()->objectAtIndex(i)) ? 1 : 0;
    }
    EXPECT_EQ(visuals, 1) << "a listed id adds nothing";

    CPokerManager* hand = NewBattleLayer::getInstance()->getPokerManager();
    m_army->addBuff(20002);
    EXPECT_EQ(hand->getSeal(), 12);
    EXPECT_NE(m_army->getChildByTag(100012), nullptr);
    // Death takes the unit's buffs with it, and here the seal on the hand has to go too.
    m_army->dead(1);
    EXPECT_EQ(hand->getSeal(), 0) << "the seal goes with its visual";
    EXPECT_EQ(m_army->getChildByTag(100012), nullptr);

    m_enemy->addBuff(20002);
    EXPECT_EQ(hand->getSeal(), 12);
    m_enemy->removeBuff(20002);
    EXPECT_EQ(hand->getSeal(), 0) << "on any unit";

    m_enemy->addBuff(20004);
    EXPECT_EQ(m_enemy->getBuffVisual(20004), nullptr) << "no bar: not shown, not listed";
    // m_enemy was created directly and has no state bar. A unit placed by the screen has one, so
    // the same buff can be shown there.
    const BattleUnit placed = NewBattleLayer::getInstance()->placeUnit(0);
    ASSERT_NE(placed.getStateBar(), nullptr);
    placed.getSprite()->addBuff(20004);
    BattleBuffSprite* onBar = placed.getSprite()->getBuffVisual(20004);
    ASSERT_NE(onBar, nullptr);
    EXPECT_EQ(onBar->getParent(),
              NewBattleLayer::getInstance()->getLayer(NewBattleLayer::kReactionContainer));
    gx::GxSprite* icon = placed.getStateBar()->getIcon();
    // The icon's position is relative to its own parent, so that parent converts it to world space
    // before it is compared with the visual in the screen's container.
    EXPECT_TRUE(
        onBar->getPosition().fuzzyEquals(icon->getParent()->convertToWorldSpace(icon->getPosition()), 0.01f));
}

// "jiatexiao" names an effect for a bone of that name, else for each of name_1, name_2, ..., else for the
// origin: the sample's third attack attaches "glow" to its bones "glow_1" and "glow_2".
TEST_F(BattleSKPlayerSpriteEffectTest, BodyEffectsGoToTheirBones) {
    m_army->playAction(NewSKPlayerSprite::kActionAttack + 3, false);
    // The effects come from events on the way through the attack, so the layer is looked at after
    // some time has run.
    advance(0.15f);
    GxNode* body = m_army->getBodyEffectLayer();
    ASSERT_EQ(body->getChildrenCount(), 2u);
    for (unsigned int i = 0; i < 2; ++i) {
        auto* glow = dynamic_cast<NewSKEffectSprite*>(body->getChildren()->objectAtIndex(i));
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->getEffectItem().effectName, "glow");
    }
    EXPECT_FALSE(static_cast<GxNode*>(body->getChildren()->objectAtIndex(0))
                     ->getPosition()
                     .equals(static_cast<GxNode*>(body->getChildren()->objectAtIndex(1))->getPosition()));

    // Gan Ning's skeleton (110016), found before the sample's.
    gxWriteSkeleton(skeletonRoot(), "ganning",
                    R"({"daiji": {"bones": {"box": {"translate": [{"time": 0}, {"time": 1}]}}},
                        "gongji_1": {"bones": {"box": {"translate": [{"time": 0}, {"time": 0.5}]}},
                                     "events": [{"time": 0.1, "name": "jiatexiao", "string": " box\t"},
                                                {"time": 0.2, "name": "jiatexiao", "string": "end"}]}})",
                    R"({"jiatexiao": {}})", 40, 40, 30, 20);
    // Skeleton and atlas both have to be in place before the unit below is created from them.
    ASSERT_TRUE(gxWriteSkeletonAtlas(skeletonRoot(), "ganning", gxColor4B{0, 0, 220, 255}));
    BattleSKPlayerSprite* plain = unit(110016, -1);
    plain->playAction(NewSKPlayerSprite::kActionAttack + 1, false);
    advance(0.15f);
    GxNode* plainBody = plain->getBodyEffectLayer();
    ASSERT_EQ(plainBody->getChildrenCount(), 1u) << "the bone \"box\", its name trimmed";
    // 30 and 20 are the last two numbers given to gxWriteSkeleton above, the place of the bone
    // "box".
    EXPECT_TRUE(static_cast<GxNode*>(plainBody->getChildren()->objectAtIndex(0))
                    ->getPosition()
                    .fuzzyEquals(GxPoint(30.0f, 20.0f), 0.01f));
    // Now 0.25 s, past the second event at 0.2 s. It names "end", for which this skeleton has no
    // bone, plain or numbered.
    advance(0.1f);
    ASSERT_EQ(plainBody->getChildrenCount(), 2u);
    EXPECT_TRUE(
        static_cast<GxNode*>(plainBody->getChildren()->objectAtIndex(1))->getPosition().equals(GxPoint()))
        << "no such bone: at the origin";
}

}  // namespace
}  // namespace gx::test
