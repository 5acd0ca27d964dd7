/*
 * Checks how a battle unit finds its skeleton, stands, plays actions and locates its bones, and
 * how the battle commands move, strike, hurt, kill or remove it. The first fixture puts units
 * straight into a scene and reads the animation on their track. The second puts them into the
 * battle screen, where each command takes a key and answers later with a signal recorded as
 * "code,key". The command tests advance the clock to just before and just after the expected
 * moment, and reading the signals also empties the record. Some tests write a poorer skeleton of
 * the same name first, and must do so before creating the unit.
 */
#include "Classes/battle/BattleSKPlayerSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/GameRandom.h"
#include "Classes/battle/NewSKEffectSprite.h"
#include "Classes/shell/SkeletonRefAnimation.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxRetainRef.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/spine/spAnimation.h"
#include "extensions/spine/spTrackEntry.h"
#include "tests/Classes/battle/BattleUnitFixture.h"
#include "tests/Classes/ui/SkeletonSpriteFixture.h"

namespace gx::test {
namespace {

// Battle units over the sample pack's skeletons: 110001 is a general drawn by "guanyu".
class BattleSKPlayerSpriteTest : public SkeletonSpriteFixture {
protected:
    // The position decides the side and with it the facing; the last flag decides whether the body
    // effects are cleared when an animation starts.
    BattleSKPlayerSprite* unit(int position = -1, bool bodyEffects = true) {
        BattleSKPlayerSprite* sprite = BattleSKPlayerSprite::create(110001, position, bodyEffects);
        EXPECT_NE(sprite, nullptr);
        m_scene->addChild(sprite);
        return sprite;
    }
    // Tests compare this pointer to tell whether an animation went on or was replaced, since
    // starting one makes a new entry.
    static spine::spTrackEntry* playing(BattleSKPlayerSprite* sprite) {
        return sprite->getSkeleton()->getCurrent(NewSKBaseSprite::kTrack);
    }
    static std::string playingName(BattleSKPlayerSprite* sprite) {
        const spine::spTrackEntry* entry = playing(sprite);
        // An empty name stands for a track on which nothing plays.
        return entry ? entry->animation->name : "";
    }
};

TEST_F(BattleSKPlayerSpriteTest, AUnitsSkeletonComesFromItsRecord) {
    struct Case {
        int unit;
        int skeleton;
    };
    // The first four ids have a record and the others do not. An id without a record gives 0, and
    // so does a negative one.
    for (const Case& c : {Case{110001, 1}, Case{110016, 5}, Case{120004, 20012}, Case{1000002, 20001},
                          Case{110000, 0}, Case{110099, 0}, Case{999999, 0}, Case{1000099, 0}, Case{-5, 0}}) {
        EXPECT_EQ(BattleSKPlayerSprite::skeletonIdOf(c.unit), c.skeleton) << c.unit;
    }
    EXPECT_EQ(BattleSKPlayerSprite::create(110099, -1, true), nullptr) << "no record";
    BattleSKPlayerSprite* enemy = BattleSKPlayerSprite::create(1000006, 0, true);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->getSkeletonFile(), "Skeleton/qingqibing.json");
    EXPECT_EQ(enemy->getAtlasFile(), "SkeletonAtlas/qingqibing/skeleton.atlas");
    EXPECT_EQ(enemy->getSkeletonId(), 20013);
    // The move time and the fixes for scale and position come from the record, so two units can
    // differ in them beyond their skeletons.
    EXPECT_FLOAT_EQ(enemy->getMove(), 0.9f);
    EXPECT_FLOAT_EQ(enemy->getScaleFix().x, 0.9f);
    EXPECT_EQ(enemy->getUnitId(), 1000006);
    EXPECT_EQ(enemy->getBattlePosition(), 0);
    BattleSKPlayerSprite* boss = BattleSKPlayerSprite::create(1000004, 1, true);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getSkeletonId(), 3004);
    EXPECT_FLOAT_EQ(boss->getPositionFix().x, 4.0f);
}

TEST_F(BattleSKPlayerSpriteTest, ItStandsIdleOnItsShadowFacingByItsSide) {
    struct Case {
        int position;
        int facing;
    };
    // Below zero is the side that looks right (2); zero and above looks left (1). -1 and 0 stand
    // on either side of the border, and 9999 shows that a large position is accepted.
    for (const Case& c : {Case{-3, 2}, Case{-1, 2}, Case{0, 1}, Case{2, 1}, Case{9999, 1}}) {
        BattleSKPlayerSprite* sprite = unit(c.position);
        EXPECT_EQ(sprite->getFacing(), c.facing) << c.position;
        EXPECT_EQ(sprite->getAction(), NewSKPlayerSprite::kActionIdle);
        EXPECT_EQ(playingName(sprite), "daiji");
        EXPECT_TRUE(playing(sprite)->loop);
    }
    BattleSKPlayerSprite* sprite = unit();
    GxArray* children = sprite->getChildren();
    // A fresh unit has just these children. The shadow is listed last but has the lowest z order,
    // so the index is not the drawing order.
    ASSERT_EQ(children->count(), 3u);
    EXPECT_EQ(children->objectAtIndex(0), sprite->getSkeleton());
    EXPECT_EQ(children->objectAtIndex(1), sprite->getBodyEffectLayer());
    auto* shadow = dynamic_cast<GxSprite*>(children->objectAtIndex(2));
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getZOrder(), -100);
}

// Idle and move go on undisturbed when asked for again; the others start over.
TEST_F(BattleSKPlayerSpriteTest, ALoopingActionIsNotRestartedAndTheOthersAre) {
    BattleSKPlayerSprite* sprite = unit();
    const spine::spTrackEntry* idle = playing(sprite);
    advance(0.3f);
    sprite->playAction(NewSKPlayerSprite::kActionIdle, false);
    EXPECT_EQ(playing(sprite), idle);
    // The time as well as the entry is checked: it has kept running from the 0.3 s above and was
    // not set back.
    EXPECT_GT(playing(sprite)->time, 0.25f);

    sprite->playAction(NewSKPlayerSprite::kActionHit, false);
    EXPECT_EQ(playingName(sprite), "shouji_1");
    advance(0.2f);
    sprite->playAction(NewSKPlayerSprite::kActionHit, false);
    EXPECT_EQ(playingName(sprite), "shouji_1");
    EXPECT_EQ(playing(sprite)->time, 0.0f) << "started over";
    EXPECT_FALSE(playing(sprite)->loop);
    // The flag makes an action loop that would otherwise play once.
    sprite->playAction(NewSKPlayerSprite::kActionHit, true);
    EXPECT_TRUE(playing(sprite)->loop) << "looping when asked";

    sprite->playAction(NewSKPlayerSprite::kActionIdle, false);
    EXPECT_EQ(playingName(sprite), "daiji");
    EXPECT_EQ(sprite->getAction(), NewSKPlayerSprite::kActionIdle);
}

// Attack 3 plays once, its strike keyed on the way; actions outside the table play nothing.
TEST_F(BattleSKPlayerSpriteTest, AttackThreePlaysOnceAndActionsOutsideTheTablePlayNothing) {
    BattleSKPlayerSprite* sprite = unit();
    int strikes = 0;
    int ends = 0;
    sprite->addAnimationEventCallback(
        NewSKBaseSprite::kEventGongji, [&strikes](NewSKBaseSprite*) { ++strikes; }, true);
    // kActionAttack is 10000, so attack 3 is action 10003 and plays "gongji_3".
    sprite->playAction(NewSKPlayerSprite::kActionAttack + 3, false);
    EXPECT_EQ(playingName(sprite), "gongji_3");
    EXPECT_EQ(sprite->getAction(), 10003);
    // Added only after the attack has started, so the end of the idle animation it replaces cannot
    // be counted.
    sprite->addAnimationEventCallback(
        NewSKBaseSprite::kEventEnd, [&ends](NewSKBaseSprite*) { ++ends; }, true);
    advance(1.0f);
    EXPECT_EQ(strikes, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(playingName(sprite), "daiji") << "played once, then back to idle";

    sprite->playAction(NewSKPlayerSprite::kActionIdle, false);
    const spine::spTrackEntry* idle = playing(sprite);
    // 10000 is the attack base with no attack number added. Like the others it leaves both the
    // track and the recorded action alone.
    for (int action : {6, 9999, 10000, -1}) {
        sprite->playAction(action, false);
        EXPECT_EQ(playing(sprite), idle) << action;
        EXPECT_EQ(sprite->getAction(), NewSKPlayerSprite::kActionIdle) << action;
    }
    // Attack 9 is a valid action that this skeleton has no animation for. The action is recorded
    // all the same, so getAction() does not prove that something plays.
    sprite->playAction(NewSKPlayerSprite::kActionAttack + 9, false);
    EXPECT_EQ(sprite->getAction(), 10009) << "recorded though the skeleton lacks it";
    EXPECT_EQ(playing(sprite), idle);
}

// The draw is among the attacks the skeleton has (the sample's three); a skeleton without any plays nothing.
TEST_F(BattleSKPlayerSpriteTest, ARandomAttackIsDrawnAmongTheAttacksTheSkeletonHas) {
    BattleSKPlayerSprite* sprite = unit();
    std::vector<int> asked;
    // The source gets the number of choices and answers from 1 up to it: 3 of 3 gives "gongji_3",
    // and 1 gives "gongji_1".
    GameRandom::setSource([&asked](int n) {
        asked.push_back(n);
        return n;
    });
    sprite->playRandomAttack();
    EXPECT_EQ(asked, std::vector<int>{3});
    EXPECT_EQ(playingName(sprite), "gongji_3");
    EXPECT_FALSE(playing(sprite)->loop);
    GameRandom::setSource([](int) { return 1; });
    sprite->playRandomAttack();
    EXPECT_EQ(playingName(sprite), "gongji_1");

    // The source is shared by the whole program, so it is put back for the tests that follow. The
    // first one also refers to a local of this test.
    GameRandom::setSource(nullptr);
}

TEST_F(BattleSKPlayerSpriteTest, ASkeletonWithoutAttacksPlaysNoRandomAttack) {
    // Guan Yu's skeleton without attacks, found before the sample's.
    gxWriteSkeleton(skeletonRoot(), "guanyu",
                    R"({"daiji": {"bones": {"box": {"translate": [{"time": 0}, {"time": 1}]}}}})");
    ASSERT_TRUE(gxWriteSkeletonAtlas(skeletonRoot(), "guanyu", gxColor4B{0, 0, 220, 255}));
    int draws = 0;
    // Counts the draws, because asking for a number among zero attacks would already be wrong,
    // whatever played afterwards.
    GameRandom::setSource([&draws](int n) {
        ++draws;
        return n;
    });
    BattleSKPlayerSprite* plain = unit();
    plain->playRandomAttack();
    EXPECT_EQ(draws, 0) << "no draw";
    EXPECT_EQ(playingName(plain), "daiji");
    GameRandom::setSource(nullptr);
}

TEST_F(BattleSKPlayerSpriteTest, AHitKeysItsMoment) {
    BattleSKPlayerSprite* sprite = unit();
    int hits = 0;
    sprite->addAnimationEventCallback(
        NewSKBaseSprite::kEventShouji, [&hits](NewSKBaseSprite*) { ++hits; }, true);
    sprite->playAction(NewSKPlayerSprite::kActionHit, false);
    // Half of the 0.4 s that "shouji_1" lasts, so the hit must come from a key on the way and not
    // from the animation's end.
    advance(0.2f);
    EXPECT_EQ(hits, 1);
}

// The bones "action" (the weapon's tip, (52, 50) as set up) and "shouji" ((0, 46)), mirrored for facing 1.
TEST_F(BattleSKPlayerSpriteTest, BonePositionsFollowTheFacing) {
    // Neither sprite is added to a scene, so the bone positions must be right from the set-up
    // pose, before any frame has run.
    BattleSKPlayerSprite* right = BattleSKPlayerSprite::create(110001, -1, true);
    BattleSKPlayerSprite* left = BattleSKPlayerSprite::create(110001, 0, true);
    ASSERT_TRUE(right && left);
    for (BattleSKPlayerSprite* sprite : {right, left}) {
        sprite->setPosition(GxPoint(300.0f, 200.0f));
    }
    // Facing right the offset is added: 300 + 52 = 352 and 200 + 50 = 250. Facing left only x is
    // mirrored: 300 - 52 = 248.
    EXPECT_TRUE(right->getActionPoint().fuzzyEquals(GxPoint(352.0f, 250.0f), 0.01f));
    EXPECT_TRUE(left->getActionPoint().fuzzyEquals(GxPoint(248.0f, 250.0f), 0.01f));
    EXPECT_TRUE(right->getHitPoint().fuzzyEquals(GxPoint(300.0f, 246.0f), 0.01f));
    // An unknown bone gives the unit's own position, so callers always get a usable point.
    EXPECT_TRUE(left->getBonePosition("missing").equals(GxPoint(300.0f, 200.0f)));
}

TEST_F(BattleSKPlayerSpriteTest, BodyEffectsGoWhenAnAnimationStarts) {
    for (bool flagged : {true, false}) {
        BattleSKPlayerSprite* sprite = unit(-1, flagged);
        // An empty node stands in for a body effect. Starting the hit clears it for the flagged
        // unit and leaves it for the other.
        sprite->getBodyEffectLayer()->addChild(GxNode::create());
        sprite->playAction(NewSKPlayerSprite::kActionHit, false);
        EXPECT_EQ(sprite->getBodyEffectLayer()->getChildrenCount(), flagged ? 0u : 1u) << flagged;
    }
}

// The commands in scheduler time over the sample's figures: 110001 (Guan Yu, move 1.6) and 1000003 (Zhang
// Jiao, move 2.0). Their attacks key "gongji" at 0.3 s of 0.6 s; "shouji_1" lasts 0.4 s, "siwang" 0.8 s,
// "xiaoshi" 0.5 s.
class BattleSKPlayerSpriteCommandTest : public BattleUnitFixture {
protected:
    BattleSKPlayerSprite* unit(int unitId = 110001, int position = -1) {
        BattleSKPlayerSprite* sprite = BattleSKPlayerSprite::create(unitId, position, true);
        EXPECT_NE(sprite, nullptr);
        // Unlike in the first fixture, the unit gets the screen as its host and lies in the
        // screen's container, as the commands need both the clock and the way back for signals.
        sprite->setHost(screen()->getFigureHost());
        screen()->getLayer(NewBattleLayer::kUnitContainer)->addChild(sprite);
        return sprite;
    }
    static std::string playingName(BattleSKPlayerSprite* sprite) {
        const spine::spTrackEntry* entry = sprite->getSkeleton()->getCurrent(NewSKBaseSprite::kTrack);
        return entry ? entry->animation->name : "";
    }
    // Guan Yu's skeleton, found before the sample's, with an attack that keys no strike and neither death
    // nor vanishing.
    void writePlainSkeleton() {
        // The attack lasts 0.5 s and has no events, so a strike can only come from its end. The
        // actions left out here are those that dead() and disappear() play.
        gxWriteSkeleton(skeletonRoot(), "guanyu",
                        R"({"daiji": {"bones": {"box": {"translate": [{"time": 0}, {"time": 1}]}}},
                            "shouji_1": {"bones": {"box": {"translate": [{"time": 0}, {"time": 0.4}]}}},
                            "gongji_1": {"bones": {"box": {"translate": [{"time": 0}, {"time": 0.5}]}}}})");
        ASSERT_TRUE(gxWriteSkeletonAtlas(skeletonRoot(), "guanyu", gxColor4B{0, 0, 220, 255}));
    }
    using Signals = std::vector<std::string>;
};

TEST_F(BattleSKPlayerSpriteCommandTest, AWalkUnderOnePointArrivesAtOnceAndChangesNothing) {
    BattleSKPlayerSprite* sprite = unit(1000003, 0);
    sprite->setPosition(GxPoint(300.0f, 200.0f));
    // The last flag makes the point an offset from where the unit stands. Only the 0.5 across is
    // measured against the one-point limit: the 40 upwards neither starts a walk nor shifts the
    // unit.
    sprite->moveTo(7, GxPoint(0.5f, 40.0f), 0, true);
    EXPECT_EQ(playingName(sprite), "daiji");
    EXPECT_EQ(sprite->getFacing(), 1);
    EXPECT_TRUE(signals().empty()) << "not from inside the command";
    // Signals leave on a later step of the scheduler, never from within the command, so a caller
    // can finish its own work before the answer arrives. Most tests here allow 0.04 s for it.
    advance(0.04f);
    EXPECT_EQ(signals(), Signals{"21,7"});
    EXPECT_TRUE(sprite->getPosition().equals(GxPoint(300.0f, 200.0f)));
}

TEST_F(BattleSKPlayerSpriteCommandTest, AWalkLastsItsShareOfTheMoveTimeAndTurnsTheWayItGoes) {
    BattleSKPlayerSprite* sprite = unit(1000003, 0);
    sprite->setPosition(GxPoint(100.0f, 280.0f));
    // Without the flag the point is absolute. The walk is 580 - 100 = 480 points; at 2.0 s for a
    // width of 960 that takes 480 / 960 * 2.0 = 1 s.
    sprite->moveTo(3, GxPoint(580.0f, 280.0f), 0, false);
    EXPECT_EQ(playingName(sprite), "yidong");
    EXPECT_EQ(sprite->getFacing(), 2) << "looking right, where it goes";
    advance(0.9f);
    EXPECT_LT(sprite->getPositionX(), 580.0f);
    EXPECT_TRUE(signals().empty());
    advance(0.14f);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 580.0f) << "480 points at 2.0 s a screen: 1 s";
    EXPECT_EQ(playingName(sprite), "daiji");
    // Arrival and signal are separate steps: the unit already stands idle at its goal, and the
    // report follows a moment later.
    advance(0.04f);
    EXPECT_EQ(signals(), Signals{"21,3"});

    // As an offset, -200 goes left, so the unit turns round even though the walk before left it
    // looking right.
    sprite->moveTo(4, GxPoint(-200.0f, 0.0f), 0, true);
    EXPECT_EQ(sprite->getFacing(), 1) << "back to the left";
}

TEST_F(BattleSKPlayerSpriteCommandTest, ASpecialWalkLastsItsAnimationHoweverFar) {
    BattleSKPlayerSprite* sprite = unit();
    sprite->setPosition(GxPoint(100.0f, 280.0f));
    // An ordinary walk over 800 points at this unit's 1.6 s a screen would take about 1.33 s. With
    // an action given, the length of its animation decides instead.
    sprite->moveTo(5, GxPoint(800.0f, 0.0f), NewSKPlayerSprite::kActionAttack + 1, true);
    EXPECT_EQ(playingName(sprite), "gongji_1");
    advance(0.5f);
    EXPECT_LT(sprite->getPositionX(), 900.0f);
    advance(0.14f);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 900.0f) << "0.6 s, the length of gongji_1";
    advance(0.04f);
    EXPECT_EQ(signals(), Signals{"21,5"});
}

TEST_F(BattleSKPlayerSpriteCommandTest, AttackZeroStrikesAtOnceAndPlaysNothing) {
    BattleSKPlayerSprite* sprite = unit();
    // Attack 0 has no animation, but the battle still waits for its strike, so the signal must
    // come.
    sprite->attack(9, 0);
    EXPECT_EQ(playingName(sprite), "daiji");
    EXPECT_TRUE(signals().empty());
    advance(0.04f);
    EXPECT_EQ(signals(), Signals{"11,9"});
}

TEST_F(BattleSKPlayerSpriteCommandTest, AnAttackStrikesOnceAtItsKeyThenStandsIdle) {
    BattleSKPlayerSprite* sprite = unit();
    sprite->attack(2, NewSKPlayerSprite::kActionAttack + 2);
    EXPECT_EQ(playingName(sprite), "gongji_2");
    // The looks are at 0.27 s and 0.37 s, around the strike key at 0.3 s.
    advance(0.27f);
    EXPECT_TRUE(signals().empty());
    advance(0.1f);
    EXPECT_EQ(signals(), Signals{"11,2"});
    // Now 0.97 s, past the 0.6 s of the attack and the 0.2 s within which the unit must be idle
    // again.
    advance(0.6f);
    EXPECT_TRUE(signals().empty()) << "the end reports nothing more";
    EXPECT_EQ(sprite->getAction(), NewSKPlayerSprite::kActionIdle) << "idle within 0.2 s of the end";
    EXPECT_EQ(playingName(sprite), "daiji");
}

// An attack without its strike key strikes at its end; one the skeleton lacks, at once.
TEST_F(BattleSKPlayerSpriteCommandTest, AnAttackWithoutKeyOrAnimationStillStrikesOnce) {
    // Written before the unit is created, since the skeleton is chosen then.
    writePlainSkeleton();
    BattleSKPlayerSprite* sprite = unit();
    sprite->attack(1, NewSKPlayerSprite::kActionAttack + 1);
    // The attack ends at 0.5 s; the looks are at 0.45 s and 0.6 s. The later look makes sure that
    // the end strikes only once.
    advance(0.45f);
    EXPECT_TRUE(signals().empty());
    advance(0.15f);
    EXPECT_EQ(signals(), Signals{"11,1"});
    advance(0.5f);
    EXPECT_TRUE(signals().empty());

    // This skeleton has no "gongji_6", so there is no end to wait for.
    sprite->attack(6, NewSKPlayerSprite::kActionAttack + 6);
    advance(0.04f);
    EXPECT_EQ(signals(), Signals{"11,6"});
}

TEST_F(BattleSKPlayerSpriteCommandTest, AHurtReportsAtOnceAndFallsBackToIdle) {
    BattleSKPlayerSprite* sprite = unit();
    // The flag says whether to report. A hurt without it still plays the animation.
    sprite->injured(4, true);
    EXPECT_EQ(playingName(sprite), "shouji_1");
    advance(0.04f);
    EXPECT_EQ(signals(), Signals{"13,4"}) << "not waiting for the end";
    sprite->injured(5, false);
    // The 0.4 s of "shouji_1", up to 0.2 s until the unit turns idle, and 0.04 s to spare.
    advance(0.4f + 0.24f);
    EXPECT_EQ(playingName(sprite), "daiji") << "at most 0.2 s after the end";
    EXPECT_TRUE(signals().empty()) << "not asked to report";

    // Being healed changes no animation. Of the two calls only the one with the flag is reported.
    sprite->healed(6, true);
    sprite->healed(7, false);
    EXPECT_EQ(playingName(sprite), "daiji");
    advance(0.04f);
    EXPECT_EQ(signals(), Signals{"14,6"});
}

TEST_F(BattleSKPlayerSpriteCommandTest, TheDeadKeepTheirLastPose) {
    BattleSKPlayerSprite* sprite = unit(1000001, 0);
    sprite->addBuff(20001);
    sprite->dead(8);
    EXPECT_EQ(sprite->getBuffVisual(20001), nullptr) << "the buffs go with the unit";
    // Unlike a hurt, a death reports only when its animation is over: nothing at 0.75 s, and the
    // signal by 0.89 s, for the 0.8 s of "siwang".
    advance(0.75f);
    EXPECT_TRUE(signals().empty());
    advance(0.14f);
    EXPECT_EQ(signals(), Signals{"15,8"});
    advance(1.0f);
    // A full second later the action is still death. The return to idle that follows other actions
    // must not happen here, or the dead would stand up.
    EXPECT_EQ(sprite->getAction(), NewSKPlayerSprite::kActionDeath);
    EXPECT_EQ(playingName(sprite), "") << "no idle after death";
    EXPECT_TRUE(signals().empty());
}

TEST_F(BattleSKPlayerSpriteCommandTest, AVanishWaitsForTheWalkToEnd) {
    BattleSKPlayerSprite* sprite = unit();
    sprite->setPosition(GxPoint(100.0f, 280.0f));
    // 300 points at 1.6 s a screen of 960: 300 / 960 * 1.6 = 0.5 s.
    sprite->moveTo(1, GxPoint(400.0f, 280.0f), 0, false);
    sprite->disappear(2);
    advance(0.4f);
    EXPECT_EQ(playingName(sprite), "yidong") << "still walking";
    advance(0.14f);
    EXPECT_EQ(playingName(sprite), "xiaoshi") << "0.5 s of walk, then idle, then 0.02 s";
    // The vanish effect was added last, so it is the last child. Its z order, one below the
    // largest int, keeps it in front of the unit's other parts.
    auto* effect = dynamic_cast<NewSKEffectSprite*>(
        sprite->getChildren()->objectAtIndex(sprite->getChildrenCount() - 1));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getZOrder(), 2147483646);
    EXPECT_EQ(signals(), Signals{"21,1"});
    EXPECT_TRUE(sprite->getSkeleton()->isVisible());
    // The 0.5 s of "xiaoshi" started shortly before and are now over. Only then is the skeleton
    // hidden and the signal sent.
    advance(0.6f);
    EXPECT_FALSE(sprite->getSkeleton()->isVisible());
    EXPECT_EQ(signals(), Signals{"16,2"});
    EXPECT_EQ(effect->getParent(), nullptr) << "the effect went after its end";
}

TEST_F(BattleSKPlayerSpriteCommandTest, WithoutDeathOrVanishTheyReportAtOnce) {
    writePlainSkeleton();
    BattleSKPlayerSprite* dying = unit();
    dying->dead(1);
    advance(0.04f);
    EXPECT_EQ(signals(), Signals{"15,1"});
    BattleSKPlayerSprite* leaving = unit();
    leaving->disappear(2);
    // With no animation to wait for, the skeleton is hidden within the call itself, while the
    // signal still takes its later step.
    EXPECT_FALSE(leaving->getSkeleton()->isVisible());
    advance(0.04f);
    EXPECT_EQ(signals(), Signals{"16,2"});
}

// A signal keeps its sprite until it is delivered, or dropped with the screen's pending calls.
TEST_F(BattleSKPlayerSpriteCommandTest, APendingSignalHoldsItsSprite) {
    BattleSKPlayerSprite* sprite = unit();
    // Read before the signal is sent; a higher count afterwards shows that the pending call holds
    // the sprite.
    const unsigned int held = sprite->retainCount();
    sprite->signal(3, SIGNAL_HURT_DONE);
    EXPECT_GT(sprite->retainCount(), held);
    sprite->removeFromParent();
    advance(0.04f);
    EXPECT_EQ(signals(), Signals{"13,3"}) << "delivered with its sprite gone from the screen";

    // Beside one that waits for nothing, a sprite whose signal was dropped holds no more than it.
    BattleSKPlayerSprite* other = unit();
    BattleSKPlayerSprite* idle = unit();
    // Both sprites get one such reference, so their counts stay comparable, and both can still be
    // read after the screen has gone.
    const GxRetainRef watchOther(other);
    const GxRetainRef watchIdle(idle);
    other->signal(4, SIGNAL_HURT_DONE);
    EXPECT_EQ(other->retainCount(), idle->retainCount() + 1);
    // Removing the screen drops its pending calls. The reference each call held must go with it,
    // or the sprite would never be freed.
    screen()->removeFromParent();
    EXPECT_EQ(other->retainCount(), idle->retainCount()) << "dropped with the screen's pending calls";
}

}  // namespace
}  // namespace gx::test
