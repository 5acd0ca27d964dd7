/*
 * Creates battle effect sprites from small effect tables and checks what the rows turn into:
 * skeleton files, animation, look, place, sound and blending. An effect comes from create, by id
 * or by name, or from createPlaced, which also settles rotation and position. The tests mostly
 * read the sprite's getters; the sound test moves time on and reads the audio log, and the
 * blending test compares pixels on the scene. Tests that need other rows write their tables first
 * and create the sprites afterwards.
 */
#include "Classes/battle/NewSKEffectSprite.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/GameRandom.h"
#include "Classes/shell/SkeletonRefAnimation.h"
#include "engine/nodes/GxLayerColor.h"
#include "extensions/spine/spAnimation.h"
#include "extensions/spine/spTrackEntry.h"
#include "tests/Classes/battle/EffectFixture.h"

namespace gx::test {
namespace {

class NewSKEffectSpriteTest : public EffectFixture {
protected:
    void TearDown() override {
        // The random source set by a test captures that test's local variables by reference, so it
        // has to go before another test can draw a number through it.
        GameRandom::setSource(nullptr);
        EffectFixture::TearDown();
    }
    // Names the animation on the base sprite's track, or gives "" when the track has no entry, so
    // a sprite that plays nothing can be compared like the others.
    static std::string playing(NewSKEffectSprite* effect) {
        const spine::spTrackEntry* entry = effect->getSkeleton()->getCurrent(NewSKBaseSprite::kTrack);
        return entry ? entry->animation->name : "";
    }
};

// "(K)" in a name reads the skeleton "K_effect" and plays the whole name; any other name plays from the
// common skeleton.
TEST_F(NewSKEffectSpriteTest, ANamesParenthesisedSkeletonOrTheCommonOneHoldsItsAnimation) {
    NewSKEffectSprite* hit = NewSKEffectSprite::create(5);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->getSkeletonFile(), "Skeleton/7_effect.json");
    EXPECT_EQ(hit->getAtlasFile(), "SkeletonAtlas/7/skeleton.atlas");
    EXPECT_EQ(playing(hit), "hit(7)");
    // The skeleton id is the row id passed to create, 5, and not the 7 in parentheses, which only
    // picks the files.
    EXPECT_EQ(hit->getSkeletonId(), 5);
    EXPECT_EQ(hit->getEffectItem().effectName, "hit(7)");

    NewSKEffectSprite* loop = NewSKEffectSprite::create(2);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->getSkeletonFile(), "Skeleton/common.json");
    EXPECT_EQ(loop->getAtlasFile(), "SkeletonAtlas/common/skeleton.atlas");
    EXPECT_EQ(playing(loop), "loop");
    EXPECT_TRUE(loop->getSkeleton()->getCurrent(NewSKBaseSprite::kTrack)->loop);

    EXPECT_EQ(NewSKEffectSprite::create(99), nullptr) << "an id without row";
}

TEST_F(NewSKEffectSpriteTest, ByNameTheRowIsCopiedOrDefaultsCarryTheName) {
    NewSKEffectSprite* named = NewSKEffectSprite::create(std::string("loop"));
    ASSERT_NE(named, nullptr);
    // A sprite made by name reports id 0 even when a row of that name exists and its settings are
    // copied.
    EXPECT_EQ(named->getSkeletonId(), 0);
    EXPECT_TRUE(named->getEffectItem().loop) << "the row of the name";
    NewSKEffectSprite* unknown = NewSKEffectSprite::create(std::string("spark"));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->getEffectItem().effectName, "spark");
    EXPECT_EQ(playing(unknown), "spark") << "the common skeleton has it";
    // Neither a row nor an animation has this name. The sprite is made all the same, with an empty
    // track, so a caller can't take a non-null result as proof that something plays.
    NewSKEffectSprite* missing = NewSKEffectSprite::create(std::string("nowhere"));
    ASSERT_NE(missing, nullptr) << "a sprite with default settings";
    EXPECT_EQ(playing(missing), "");
}

// Skeleton ids become file names: one that could leave the skeleton folders makes no sprite.
TEST_F(NewSKEffectSpriteTest, ASkeletonIdReachingOutsideItsFolderMakesNoSprite) {
    for (const char* name : {"x(../7)", "x(7/..)", "x(a/b)", "x(a\\b)", "x(..)"}) {
        // The same name goes through both ways in: as row 1 of a new table, and directly as the
        // name passed to create.
        writeTables(std::string("<effects><effect id=\"1\" effectName=\"") + name + "\"/></effects>",
                    "<buffs/>");
        EXPECT_EQ(NewSKEffectSprite::create(1), nullptr) << name;
        EXPECT_EQ(NewSKEffectSprite::create(std::string(name)), nullptr) << name;
    }
    // A ")" before the "(" does not end the id: it runs to the end of the name.
    writeTables(R"xml(<effects><effect id="1" effectName=")x(7"/></effects>)xml", "<buffs/>");
    NewSKEffectSprite* open = NewSKEffectSprite::create(1);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->getSkeletonFile(), "Skeleton/7_effect.json");
}

TEST_F(NewSKEffectSpriteTest, TheRowSetsHueScaleRotationAndAdditiveBlending) {
    NewSKEffectSprite* hit = NewSKEffectSprite::create(5);
    ASSERT_NE(hit, nullptr);
    spine::SkeletonRefAnimation* skeleton = hit->getSkeleton();
    EXPECT_TRUE(skeleton->isColorShiftEnabled());
    EXPECT_FLOAT_EQ(skeleton->getHueShift(), 90.0f);
    EXPECT_FLOAT_EQ(hit->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(hit->getScaleY(), 0.5f);
    // The row's 400 lies outside 0 to 360. create(id) hands it on as it stands, while createPlaced
    // replaces it with a random angle.
    EXPECT_FLOAT_EQ(hit->getRotation(), 400.0f) << "made by id, not through the table";
    // Source and destination both count in full, which makes the blending additive; the plain
    // effect below keeps GL_ONE_MINUS_SRC_ALPHA for the destination.
    EXPECT_EQ(skeleton->getBlendFunc().src, static_cast<unsigned int>(GL_ONE));
    EXPECT_EQ(skeleton->getBlendFunc().dst, static_cast<unsigned int>(GL_ONE));

    NewSKEffectSprite* plain = NewSKEffectSprite::create(2);
    EXPECT_FALSE(plain->getSkeleton()->isColorShiftEnabled());
    EXPECT_EQ(plain->getSkeleton()->getBlendFunc().dst, static_cast<unsigned int>(GL_ONE_MINUS_SRC_ALPHA));
}

// Through the table: a rotation outside 0 to 360 is a fresh whole angle for each effect, 360 stays, and the
// param places it.
TEST_F(NewSKEffectSpriteTest, TheTablesEffectsTurnAndStandWhereTheirRowsSay) {
    std::vector<int> asked;
    int next = 1;
    // Records the range of each draw and answers 100, then 200. The angle is one less than the
    // number drawn, so 100 gives 99 and 200 gives 199; a draw of 1 to 361 thus covers 0 to 360.
    GameRandom::setSource([&asked, &next](int n) {
        asked.push_back(n);
        return next++ * 100;
    });
    NewSKEffectSprite* first = NewSKEffectSprite::createPlaced(5);
    NewSKEffectSprite* second = NewSKEffectSprite::createPlaced(5);
    ASSERT_TRUE(first && second);
    EXPECT_FLOAT_EQ(first->getRotation(), 99.0f);
    EXPECT_FLOAT_EQ(second->getRotation(), 199.0f);
    EXPECT_EQ(asked, (std::vector<int>{361, 361})) << "0 to 360, both ends included";
    EXPECT_EQ(first->getPosition().x, 12.0f);
    EXPECT_EQ(first->getPosition().y, 34.0f);
    // The sprite comes positioned but without a parent; adding it to a scene is left to the
    // caller.
    EXPECT_EQ(first->getParent(), nullptr);

    // 360 is still inside the range, so this row draws no number and the count of draws stays at
    // 2.
    NewSKEffectSprite* spark = NewSKEffectSprite::createPlaced(6);
    ASSERT_NE(spark, nullptr);
    EXPECT_FLOAT_EQ(spark->getRotation(), 360.0f);
    EXPECT_EQ(spark->getPosition().x, 5.0f);
    EXPECT_EQ(spark->getPosition().y, 5.0f);
    EXPECT_EQ(asked.size(), 2u);
}

// The sound starts with the animation, here half a second late, on the scene or not.
TEST_F(NewSKEffectSpriteTest, TheSoundStartsItsDelayAfterTheEffectIsMade) {
    NewSKEffectSprite* start = NewSKEffectSprite::createPlaced(1);
    ASSERT_NE(start, nullptr);
    // The two steps lie on either side of the 0.5 s delay: nothing at 0.45 s, the sound by 0.55 s.
    advance(0.45f);
    EXPECT_TRUE(m_audio.take().empty());
    advance(0.1f);
    EXPECT_EQ(m_audio.take(), std::vector<std::string>{"effect boom.wav"});
    // This row has no sound, so the log gains only the end of the earlier one. take() returns what
    // came since the last call, which is why "effect boom.wav" doesn't show up again.
    NewSKEffectSprite::create(2);
    advance(1.0f);
    EXPECT_EQ(m_audio.take(), std::vector<std::string>{"stop 1"}) << "boom's 0.2 s; a row without sound";
}

// Blend mode 1 adds the effect to what lies below; any other covers it.
TEST_F(NewSKEffectSpriteTest, AdditiveEffectsAddAndOthersCover) {
    writeTables(R"xml(<effects>
        <effect id="1" effectName="spark" blendMode="1" loop="1"/>
        <effect id="2" effectName="spark" blendMode="2" loop="1"/>
        </effects>)xml",
                "<buffs/>");
    gxWriteSkeleton(skeletonRoot(), "common", "{" + animation("spark", 1.0f) + "}", "{}", 300, 300);
    // The blue layer lies at order -1, behind both effects, so that the blue left in a pixel tells
    // adding from covering.
    m_scene->addChild(GxLayerColor::create(gxColor4B{0, 0, 200, 255}), -1);
    NewSKEffectSprite* added = NewSKEffectSprite::create(1);
    NewSKEffectSprite* covering = NewSKEffectSprite::create(2);
    ASSERT_TRUE(added && covering);
    added->setPosition(GxPoint(240.0f, 320.0f));
    covering->setPosition(GxPoint(720.0f, 320.0f));
    m_scene->addChild(added);
    m_scene->addChild(covering);
    refresh();
    // Adding keeps the layer's blue 200 beside the effect's red 220; under the covering effect the
    // blue drops to 0.
    EXPECT_TRUE(shownPixelNear(pixelX(240.0f), pixelY(320.0f), gxColor4B{220, 0, 200, 255})) << savePng();
    EXPECT_TRUE(shownPixelNear(pixelX(720.0f), pixelY(320.0f), gxColor4B{220, 0, 0, 255}));
}

}  // namespace
}  // namespace gx::test
