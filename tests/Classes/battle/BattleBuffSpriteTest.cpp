/*
 * Steps scheduler time by hand to check how a buff's visual node moves through its start, loop and
 * end effects and when it leaves its parent. The first group drives a node directly through
 * endBuff, showLoopEffect and reactBuff; the second goes through a unit that lists such nodes by
 * buff id. Nodes report to the battle screen's figure host, and reactions appear in a container of
 * that screen rather than under the node. Removals are delayed, so a test that looks at a node
 * after its removal must retain it first.
 */
#include "Classes/battle/BattleBuffSprite.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/battle/NewSKEffectSprite.h"
#include "Classes/data/BuffConfigTable.h"
#include "Classes/shell/SkeletonRefAnimation.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxPoolManager.h"
#include "engine/base/GxRetainRef.h"
#include "extensions/spine/spAnimation.h"
#include "extensions/spine/spTrackEntry.h"
#include "tests/Classes/battle/EffectFixture.h"

namespace gx::test {
namespace {

// Buff visuals in scheduler time, over the fixture's effects: start 0.3 s, loop 1 s, end 0.3 s.
class BattleBuffSpriteTest : public EffectFixture {
protected:
    // A buff node of the type on the scene.
    BattleBuffSprite* buff(int type, int blendDestination = GL_ONE_MINUS_SRC_ALPHA,
                           GxNode* parent = nullptr) {
        BattleBuffSprite* node = BattleBuffSprite::create(type, blendDestination);
        EXPECT_NE(node, nullptr);
        node->setHost(host());
        (parent ? parent : m_scene)->addChild(node);
        return node;
    }

    // The names of the animations the node's visible effects play, in child order.
    static std::vector<std::string> shown(GxNode* node) {
        std::vector<std::string> names;
        GxArray* children = node->getChildren();
        // The child array may be null, so the loop condition tests it before each access.
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            auto* effect = dynamic_cast<NewSKEffectSprite*>(children->objectAtIndex(i));
            // An effect that has finished is hidden first and removed a little later. Skipping
            // hidden ones makes this list differ from the child count, which still includes them.
            if (effect && effect->isVisible()) {
                names.push_back(effect->getEffectItem().effectName);
            }
        }
        return names;
    }

    // The battle screen's field, which the figures and visuals of the tests report to.
    static BattleFigureHost* host() { return NewBattleLayer::getInstance()->getFigureHost(); }

    // Gives null when no child carries the loop tag, which the tests use to tell that no loop was
    // started.
    static NewSKEffectSprite* loopOf(BattleBuffSprite* node) {
        return dynamic_cast<NewSKEffectSprite*>(node->getChildByTag(BattleBuffSprite::kLoopTag));
    }
};

TEST_F(BattleBuffSpriteTest, AStartOfMinusOneMakesNoNodeAndAnUnknownTypeAnEmptyOne) {
    EXPECT_EQ(BattleBuffSprite::create(2, GL_ONE_MINUS_SRC_ALPHA), nullptr);
    BattleBuffSprite* empty = buff(42);
    // Holds the node past its removal, so that getParent below can still be asked.
    const GxRetainRef held(empty);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    empty->endBuff(true);
    // Two steps add up to 0.1 s, which is not yet more than the delay; the third step passes it.
    steps(2, 0.05f);
    EXPECT_EQ(empty->getParent(), m_scene) << "removed more than 0.1 s after an animated end";
    EXPECT_TRUE(empty->isVisible()) << "it stays visible meanwhile";
    steps(1, 0.05f);
    EXPECT_EQ(empty->getParent(), nullptr);
}

// Start, then the loop; an animated end lets the loop finish its cycle, plays the end and takes the node
// away 0.1 s after the end's own end.
TEST_F(BattleBuffSpriteTest, StartLoopAndAnAnimatedEnd) {
    BattleBuffSprite* node = buff(1);
    EXPECT_EQ(shown(node), std::vector<std::string>{"start"});
    EXPECT_EQ(loopOf(node), nullptr);
    // 0.4 s is past the 0.3 s start, whose end is what creates the loop.
    advance(0.4f);
    ASSERT_NE(loopOf(node), nullptr);
    EXPECT_EQ(shown(node), std::vector<std::string>{"loop"}) << "the start is hidden at its end";
    EXPECT_TRUE(loopOf(node)->getSkeleton()->getCurrent(NewSKBaseSprite::kTrack)->loop);
    advance(0.1f);
    EXPECT_EQ(node->getChildrenCount(), 1u) << "the start went 0.02 s after its end";

    // The end is asked for about 0.4 s into the loop's 1 s cycle. Another 0.4 s brings it to about
    // 0.8 s, so the loop must still be the effect on show.
    advance(0.2f);
    node->endBuff(true);
    advance(0.4f);
    EXPECT_EQ(shown(node), std::vector<std::string>{"loop"}) << "the loop finishes its cycle first";
    // The loop completes at 1 s into its cycle; the end effect plays 0.3 s, then 0.1 s to the removal.
    float waited = 0.0f;
    // Steps frame by frame because the change falls on whichever frame completes the cycle. The
    // limit on the waited time turns a change that fails to come into a failed check instead of an
    // endless loop.
    while (shown(node) != std::vector<std::string>{"end"} && waited < 1.0f) {
        advance(kStep);
        waited += kStep;
    }
    ASSERT_EQ(shown(node), std::vector<std::string>{"end"});
    while (node->isVisible() && waited < 2.0f) {
        advance(kStep);
        waited += kStep;
    }
    EXPECT_FALSE(node->isVisible()) << "hidden at the end's end";
    EXPECT_EQ(node->getParent(), m_scene);
    advance(0.09f);
    EXPECT_EQ(node->getParent(), m_scene) << "not before 0.1 s";
    // The parent's reference goes with the removal, so the node is held before the step that
    // triggers it. The steps of 0.09 s and 0.03 s bracket the 0.1 s delay.
    const GxRetainRef held(node);
    advance(0.03f);
    EXPECT_EQ(node->getParent(), nullptr) << "0.1 s after the end's end";
}

TEST_F(BattleBuffSpriteTest, AHiddenLoopComesBackWhereItWasAndAMissingOneAnew) {
    BattleBuffSprite* node = buff(4);
    NewSKEffectSprite* loop = loopOf(node);
    ASSERT_NE(loop, nullptr);
    advance(0.5f);
    // Ending without animation only hides the loop: the node is not marked as ending, so
    // showLoopEffect works afterwards.
    node->endBuff(false);
    EXPECT_FALSE(loop->isVisible());
    EXPECT_EQ(node->getParent(), m_scene) << "the buff stays";
    advance(0.2f);
    node->showLoopEffect();
    EXPECT_EQ(loopOf(node), loop);
    EXPECT_TRUE(loop->isVisible());
    // The hidden loop kept running: 0.5 s before hiding and 0.2 s after make about 0.7 s, where a
    // restart would stand near 0.
    EXPECT_GT(loop->getSkeleton()->getCurrent(NewSKBaseSprite::kTrack)->time, 0.6f) << "not restarted";

    // From here the old loop pointer must not be used, as the node has let that effect go. The
    // loop is looked up by tag again instead.
    node->removeChildByTag(BattleBuffSprite::kLoopTag);
    node->showLoopEffect();
    ASSERT_NE(loopOf(node), nullptr);
    EXPECT_EQ(loopOf(node)->getSkeleton()->getCurrent(NewSKBaseSprite::kTrack)->time, 0.0f) << "a fresh loop";
}

// An end while the start still plays plays the end effect at once; the start's late end starts no loop,
// and a second end is ignored.
TEST_F(BattleBuffSpriteTest, AnEndingBuffIgnoresFurtherEndsAndNeverLoopsAgain) {
    BattleBuffSprite* node = buff(1);
    node->endBuff(true);
    EXPECT_EQ(shown(node), (std::vector<std::string>{"start", "end"}));
    node->endBuff(true);
    node->endBuff(false);
    // Still the start and the one end effect; a repeated end would have added a third child.
    EXPECT_EQ(node->getChildrenCount(), 2u);
    advance(0.35f);
    EXPECT_EQ(loopOf(node), nullptr) << "the start's end started no loop";
    // Both ways to a loop refuse once the buff is ending, even though no loop exists.
    node->showLoopEffect();
    node->startLoopEffect();
    EXPECT_EQ(loopOf(node), nullptr);
    const GxRetainRef held(node);
    // 0.55 s have passed since the end was asked for, more than the 0.3 s effect plus the 0.1 s
    // delay.
    advance(0.2f);
    EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(BattleBuffSpriteTest, WithoutALoopTheEndFollowsAtOnceAndNothingLoops) {
    BattleBuffSprite* node = buff(3);
    advance(0.4f);
    EXPECT_TRUE(shown(node).empty()) << "an empty node between start and end";
    // With no loop there is no cycle to wait for, so the end effect shows without a step in
    // between.
    node->endBuff(true);
    EXPECT_EQ(shown(node), std::vector<std::string>{"end"});
}

// The node may lose its unit before its delayed removal: the removal holds the node and finds it on no
// parent.
TEST_F(BattleBuffSpriteTest, AUnitFreedBeforeTheRemovalLeavesNothingToReachFreed) {
    BattleSKPlayerSprite* unit = BattleSKPlayerSprite::create(110001, 0, true);
    ASSERT_NE(unit, nullptr);
    unit->setHost(host());
    m_scene->addChild(unit);
    BattleBuffSprite* node = buff(42, GL_ONE_MINUS_SRC_ALPHA, unit);
    node->endBuff(true);
    // Pending pool references are dropped first, so that leaving the scene can really free the
    // unit while its buff's removal is still waiting.
    GxPoolManager::sharedPoolManager()->pop();
    unit->removeFromParent();
    // Long enough for the 0.1 s removal to run. The test passes by getting through this step
    // without touching freed memory.
    advance(0.2f);
    SUCCEED() << "the removal ran on a node no unit holds any more";
}

TEST_F(BattleBuffSpriteTest, EffectsDrawWithTheCreatorsBlendDestination) {
    for (const int destination : {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}) {
        BattleBuffSprite* node = buff(4, destination);
        // Type 4 has a loop and no start, so its loop can be read right after creation without
        // stepping.
        EXPECT_EQ(loopOf(node)->getSkeleton()->getBlendFunc().dst, static_cast<unsigned int>(destination));
    }
}

// A reaction plays at the unit in the battle screen's container 4, facing as the unit does.
TEST_F(BattleBuffSpriteTest, AReactionPlaysAtTheUnitAboveTheUnits) {
    for (const int position : {-1, 0}) {
        BattleSKPlayerSprite* unit = BattleSKPlayerSprite::create(110001, position, true);
        ASSERT_NE(unit, nullptr);
        unit->setHost(host());
        unit->setPosition(GxPoint(300.0f, 200.0f));
        m_scene->addChild(unit);
        BattleBuffSprite* node = buff(1, GL_ONE_MINUS_SRC_ALPHA, unit);
        node->setPosition(GxPoint(10.0f, 0.0f));
        // A reaction from the previous pass is hidden at its end but may still be a child, which
        // would spoil the count of one.
        reactions()->removeAllChildren();
        node->reactBuff();
        ASSERT_EQ(reactions()->getChildrenCount(), 1u) << position;
        auto* reaction = dynamic_cast<NewSKEffectSprite*>(reactions()->getChildren()->objectAtIndex(0));
        ASSERT_NE(reaction, nullptr);
        EXPECT_EQ(reaction->getEffectItem().effectName, "react");
        // The reaction is no child of the unit, so its place must include both offsets: the unit
        // at 300, 200 plus the node at 10, 0 gives 310, 200.
        EXPECT_TRUE(reaction->getPosition().equals(GxPoint(310.0f, 200.0f))) << position;
        EXPECT_EQ(reaction->getFacing(), unit->getFacing()) << "mirrored with the unit";
        advance(0.3f);
        EXPECT_FALSE(reaction->isVisible()) << "let go after its end";
    }
}

// The second and third calls use type 1, which does react on a unit in the test above, so only the
// parent can be what stops them. The first has the right parent but a type that does not react.
TEST_F(BattleBuffSpriteTest, OnlyABuffOnAUnitWithAReactTypeReacts) {
    BattleSKPlayerSprite* unit = BattleSKPlayerSprite::create(110001, 0, true);
    ASSERT_NE(unit, nullptr);
    unit->setHost(host());
    m_scene->addChild(unit);
    buff(5, GL_ONE_MINUS_SRC_ALPHA, unit)->reactBuff();
    buff(1)->reactBuff();
    BattleBuffSprite::create(1, GL_ONE_MINUS_SRC_ALPHA)->reactBuff();
    EXPECT_EQ(reactions()->getChildrenCount(), 0u) << "react type 0, a parent that is no unit, no parent";
}

// A unit's buffs by id, over buffs of the test's own: 1 and 4 of type 1 (all four effects), 2 of type 4
// (a loop only), 3 of a type without visual, 5 of no type.
class BattleSKPlayerSpriteBuffTest : public BattleBuffSpriteTest {
protected:
    void SetUp() override {
        BattleBuffSpriteTest::SetUp();
        m_temp.write("skeletons/buff_config.xml", R"xml(<buffs>
            <buff buff_id="1" bufftype="1"/><buff buff_id="2" bufftype="4"/><buff buff_id="3" bufftype="2"/>
            <buff buff_id="4" bufftype="1"/><buff buff_id="5" bufftype="0"/></buffs>)xml");
        // The table is dropped after the file is written, so that the next use loads these buffs
        // instead of ones read earlier. The unit comes last, when the new file is already in
        // place.
        BuffConfigTable::destroyInstance();
        m_unit = BattleSKPlayerSprite::create(110001, 0, true);
        // A fatal failure in SetUp makes the framework skip the test body, so the tests may use
        // m_unit unchecked.
        ASSERT_NE(m_unit, nullptr);
        m_unit->setHost(host());
        m_scene->addChild(m_unit);
    }

    // Counts the visual nodes under the unit, whether or not the unit still lists them.
    // getBuffVisual answers from the list, and the two differ while a removed buff plays its end.
    int visuals() const { return static_cast<int>(childrenOf<BattleBuffSprite>(m_unit).size()); }

    BattleSKPlayerSprite* m_unit = nullptr;
};

TEST_F(BattleSKPlayerSpriteBuffTest, ABuffIsListedOnceAndOnlyOnALivingShownUnit) {
    m_unit->addBuff(3);
    m_unit->addBuff(5);
    m_unit->addBuff(99);
    EXPECT_EQ(visuals(), 0) << "no visual, no type, no buff";
    m_unit->addBuff(1);
    BattleBuffSprite* first = m_unit->getBuffVisual(1);
    ASSERT_NE(first, nullptr);
    m_unit->addBuff(1);
    EXPECT_EQ(visuals(), 1) << "a listed id adds nothing";
    EXPECT_EQ(m_unit->getBuffVisual(1), first) << "the first stays listed";
    // Takes the id off the list at once but lets the node play its end, so first is still a child
    // of the unit and can be asked.
    m_unit->removeBuff(1);
    EXPECT_TRUE(first->isEnding());
    EXPECT_EQ(m_unit->getBuffVisual(1), nullptr);

    m_unit->setVisible(false);
    m_unit->addBuff(2);
    // Visibility is restored before the death action, so that the second attempt can be refused
    // only because the unit is dead. One lookup at the end covers both attempts.
    m_unit->setVisible(true);
    m_unit->playAction(NewSKPlayerSprite::kActionDeath, false);
    m_unit->addBuff(2);
    EXPECT_EQ(m_unit->getBuffVisual(2), nullptr) << "hidden, then dead";
}

TEST_F(BattleSKPlayerSpriteBuffTest, TheListedVisualsReactEndAndShowTheirLoopsTogether) {
    m_unit->addBuff(1);
    m_unit->addBuff(2);
    // Lets buff 1 finish its start, because the loop checks below need a loop on both visuals.
    advance(0.4f);
    m_unit->reactBuffs(1);
    EXPECT_EQ(reactions()->getChildrenCount(), 0u);
    m_unit->reactBuffs(2);
    EXPECT_EQ(reactions()->getChildrenCount(), 1u) << "only the type that reacts on 2";

    m_unit->endAllBuffs(false);
    for (const int id : {1, 2}) {
        EXPECT_FALSE(loopOf(m_unit->getBuffVisual(id))->isVisible()) << id;
    }
    m_unit->showBuffLoops();
    for (const int id : {1, 2}) {
        EXPECT_TRUE(loopOf(m_unit->getBuffVisual(id))->isVisible()) << id;
    }
    // Unlike removeBuff, ending all buffs leaves their ids listed while the visuals play out.
    m_unit->endAllBuffs(true);
    EXPECT_TRUE(m_unit->getBuffVisual(1)->isEnding());
    EXPECT_TRUE(m_unit->getBuffVisual(2)->isEnding()) << "ended, still listed";
    // Covers the longest way out: at most 1 s of loop, 0.3 s of end effect and 0.1 s of delay.
    advance(3.0f);
    EXPECT_EQ(visuals(), 0);
    // The node has left the unit by itself while its id was still listed, so the removal must cope
    // with an entry whose visual is already gone.
    m_unit->removeBuff(2);
    EXPECT_EQ(m_unit->getBuffVisual(2), nullptr) << "a visual gone by itself is still safe to reach";

    m_unit->addBuff(4);
    // Takes nodes and list entries away together, without an end effect: both checks hold with no
    // time stepped.
    m_unit->removeAllBuffVisuals();
    EXPECT_EQ(visuals(), 0);
    EXPECT_EQ(m_unit->getBuffVisual(4), nullptr);
}

TEST_F(BattleSKPlayerSpriteBuffTest, AnEffectLetGoHidesAtOnceAndLeavesItsParentLater) {
    NewSKEffectSprite* effect = NewSKEffectSprite::create(2);
    m_unit->addChild(effect);
    BattleSKPlayerSprite::doRemoveEffect(effect, host());
    EXPECT_FALSE(effect->isVisible());
    const GxRetainRef held(effect);
    // Exactly 0.02 s is not enough; the next step brings it to 0.03 s and the effect leaves.
    steps(1, 0.02f);
    EXPECT_EQ(effect->getParent(), m_unit) << "not before more than 0.02 s";
    steps(1, 0.01f);
    EXPECT_EQ(effect->getParent(), nullptr);
}

// Without a host an effect goes on the fallback host's clock (the battle screen's), and without that by
// its own actions: it must go either way.
TEST_F(BattleSKPlayerSpriteBuffTest, WithoutAHostAnEffectLetGoStillLeaves) {
    for (const bool fallback : {true, false}) {
        // The fallback is shared by the whole class, not held per node, so it is put back after
        // the loop or later tests would run without it.
        BattleBuffSprite::setFallbackHost(fallback ? host() : nullptr);
        NewSKEffectSprite* effect = NewSKEffectSprite::create(2);
        m_unit->addChild(effect);
        const GxRetainRef held(effect);
        BattleSKPlayerSprite::doRemoveEffect(effect, nullptr);
        EXPECT_FALSE(effect->isVisible()) << fallback;
        // Even without a host the effect must not leave within the call itself; it is hidden now
        // and goes during the following steps.
        EXPECT_EQ(effect->getParent(), m_unit) << fallback;
        advance(0.1f);
        EXPECT_EQ(effect->getParent(), nullptr) << fallback;
    }
    BattleBuffSprite::setFallbackHost(host());
}

}  // namespace
}  // namespace gx::test
