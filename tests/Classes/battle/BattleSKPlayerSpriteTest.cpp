#include "Classes/battle/BattleSKPlayerSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/GameRandom.h"
#include "Classes/battle/SkeletonRefAnimation.h"
#include "engine/base/GxArray.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/spine/spAnimation.h"
#include "extensions/spine/spTrackEntry.h"
#include "tests/Classes/battle/SkeletonSpriteFixture.h"

namespace gx::test {
namespace {

// Battle units over the sample pack's skeletons: 110001 is a general drawn by "guanyu".
class BattleSKPlayerSpriteTest : public SkeletonSpriteFixture {
protected:
    BattleSKPlayerSprite* unit(int position = -1, bool bodyEffects = true) {
        BattleSKPlayerSprite* sprite = BattleSKPlayerSprite::create(110001, position, bodyEffects);
        EXPECT_NE(sprite, nullptr);
        m_scene->addChild(sprite);
        return sprite;
    }
    static spine::spTrackEntry* playing(BattleSKPlayerSprite* sprite) {
        return sprite->getSkeleton()->getCurrent(NewSKBaseSprite::kTrack);
    }
    static std::string playingName(BattleSKPlayerSprite* sprite) {
        const spine::spTrackEntry* entry = playing(sprite);
        return entry ? entry->animation->name : "";
    }
};

TEST_F(BattleSKPlayerSpriteTest, AUnitsSkeletonComesFromItsRecord) {
    struct Case {
        int unit;
        int skeleton;
    };
    for (const Case& c : {Case{110001, 1}, Case{110016, 5}, Case{120003, 13}, Case{1000002, 3002},
                          Case{110000, 0}, Case{110099, 0}, Case{999999, 0}, Case{1000099, 0}, Case{-5, 0}}) {
        EXPECT_EQ(BattleSKPlayerSprite::skeletonIdOf(c.unit), c.skeleton) << c.unit;
    }
    EXPECT_EQ(BattleSKPlayerSprite::create(110099, -1, true), nullptr) << "no record";
    BattleSKPlayerSprite* enemy = BattleSKPlayerSprite::create(1000001, 0, true);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->getSkeletonFile(), "Skeleton/huangjin_lishi.json");
    EXPECT_EQ(enemy->getAtlasFile(), "SkeletonAtlas/huangjin_lishi/skeleton.atlas");
    EXPECT_EQ(enemy->getSkeletonId(), 3001);
    EXPECT_FLOAT_EQ(enemy->getMove(), 1.5f);
    EXPECT_FLOAT_EQ(enemy->getPositionFix().y, -10.0f);
    EXPECT_FLOAT_EQ(enemy->getScaleFix().x, 0.8f);
    EXPECT_EQ(enemy->getUnitId(), 1000001);
    EXPECT_EQ(enemy->getBattlePosition(), 0);
}

TEST_F(BattleSKPlayerSpriteTest, ItStandsIdleOnItsShadowFacingByItsSide) {
    struct Case {
        int position;
        int facing;
    };
    for (const Case& c : {Case{-3, 2}, Case{-1, 2}, Case{0, 1}, Case{2, 1}, Case{9999, 1}}) {
        BattleSKPlayerSprite* sprite = unit(c.position);
        EXPECT_EQ(sprite->getFacing(), c.facing) << c.position;
        EXPECT_EQ(sprite->getAction(), NewSKPlayerSprite::kActionIdle);
        EXPECT_EQ(playingName(sprite), "daiji");
        EXPECT_TRUE(playing(sprite)->loop);
    }
    BattleSKPlayerSprite* sprite = unit();
    GxArray* children = sprite->getChildren();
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
    EXPECT_GT(playing(sprite)->time, 0.25f);

    sprite->playAction(NewSKPlayerSprite::kActionHit, false);
    EXPECT_EQ(playingName(sprite), "shouji_1");
    advance(0.2f);
    sprite->playAction(NewSKPlayerSprite::kActionHit, false);
    EXPECT_EQ(playingName(sprite), "shouji_1");
    EXPECT_EQ(playing(sprite)->time, 0.0f) << "started over";
    EXPECT_FALSE(playing(sprite)->loop);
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
    sprite->playAction(NewSKPlayerSprite::kActionAttack + 3, false);
    EXPECT_EQ(playingName(sprite), "gongji_3");
    EXPECT_EQ(sprite->getAction(), 10003);
    sprite->addAnimationEventCallback(
        NewSKBaseSprite::kEventEnd, [&ends](NewSKBaseSprite*) { ++ends; }, true);
    advance(1.0f);
    EXPECT_EQ(strikes, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(playing(sprite), nullptr) << "played once";

    sprite->playAction(NewSKPlayerSprite::kActionIdle, false);
    const spine::spTrackEntry* idle = playing(sprite);
    for (int action : {6, 9999, 10000, -1}) {
        sprite->playAction(action, false);
        EXPECT_EQ(playing(sprite), idle) << action;
        EXPECT_EQ(sprite->getAction(), NewSKPlayerSprite::kActionIdle) << action;
    }
    sprite->playAction(NewSKPlayerSprite::kActionAttack + 9, false);
    EXPECT_EQ(sprite->getAction(), 10009) << "recorded though the skeleton lacks it";
    EXPECT_EQ(playing(sprite), idle);
}

// The draw is among the attacks the skeleton has (the sample's three); a skeleton without any plays nothing.
TEST_F(BattleSKPlayerSpriteTest, ARandomAttackIsDrawnAmongTheAttacksTheSkeletonHas) {
    BattleSKPlayerSprite* sprite = unit();
    std::vector<int> asked;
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

    GameRandom::setSource(nullptr);
}

TEST_F(BattleSKPlayerSpriteTest, ASkeletonWithoutAttacksPlaysNoRandomAttack) {
    // Guan Yu's skeleton without attacks, found before the sample's.
    gxWriteSkeleton(skeletonRoot(), "guanyu",
                    R"({"daiji": {"bones": {"box": {"translate": [{"time": 0}, {"time": 1}]}}}})");
    ASSERT_TRUE(gxWriteSkeletonAtlas(skeletonRoot(), "guanyu", gxColor4B{0, 0, 220, 255}));
    int draws = 0;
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
    advance(0.2f);
    EXPECT_EQ(hits, 1);
}

// The bones "action" (the weapon's tip, (52, 50) as set up) and "shouji" ((0, 46)), mirrored for facing 1.
TEST_F(BattleSKPlayerSpriteTest, BonePositionsFollowTheFacing) {
    BattleSKPlayerSprite* right = BattleSKPlayerSprite::create(110001, -1, true);
    BattleSKPlayerSprite* left = BattleSKPlayerSprite::create(110001, 0, true);
    ASSERT_TRUE(right && left);
    for (BattleSKPlayerSprite* sprite : {right, left}) {
        sprite->setPosition(GxPoint(300.0f, 200.0f));
    }
    EXPECT_TRUE(right->getActionPoint().fuzzyEquals(GxPoint(352.0f, 250.0f), 0.01f));
    EXPECT_TRUE(left->getActionPoint().fuzzyEquals(GxPoint(248.0f, 250.0f), 0.01f));
    EXPECT_TRUE(right->getHitPoint().fuzzyEquals(GxPoint(300.0f, 246.0f), 0.01f));
    EXPECT_TRUE(left->getBonePosition("missing").equals(GxPoint(300.0f, 200.0f)));
}

TEST_F(BattleSKPlayerSpriteTest, BodyEffectsGoWhenAnAnimationStarts) {
    for (bool flagged : {true, false}) {
        BattleSKPlayerSprite* sprite = unit(-1, flagged);
        sprite->getBodyEffectLayer()->addChild(GxNode::create());
        sprite->playAction(NewSKPlayerSprite::kActionHit, false);
        EXPECT_EQ(sprite->getBodyEffectLayer()->getChildrenCount(), flagged ? 0u : 1u) << flagged;
    }
}

}  // namespace
}  // namespace gx::test
