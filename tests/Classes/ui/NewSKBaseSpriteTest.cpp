#include "Classes/ui/NewSKBaseSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/shell/SkeletonRefAnimation.h"
#include "engine/GxDirector.h"
#include "engine/base/GxPoolManager.h"
#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxCamera.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/spine/SkeletonAnimation.h"
#include "extensions/spine/spTrackEntry.h"
#include "tests/Classes/ui/SkeletonSpriteFixture.h"

namespace gx::test {
namespace {

class NewSKBaseSpriteTest : public SkeletonSpriteFixture {
protected:
    // A box sprite on the scene.
    BoxSprite* box() {
        BoxSprite* sprite = BoxSprite::create();
        EXPECT_NE(sprite, nullptr);
        m_scene->addChild(sprite);
        return sprite;
    }

    // Writes what each callback of the event does into the log, under the name given.
    void log(NewSKBaseSprite* sprite, int eventId, const std::string& name, bool repeat) {
        sprite->addAnimationEventCallback(
            eventId, [this, name](NewSKBaseSprite*) { m_log.push_back(name); }, repeat);
    }

    std::vector<std::string> m_log;
};

TEST_F(NewSKBaseSpriteTest, ASkeletonThatCannotBeReadFailsInit) {
    gxWriteSkeleton(skeletonRoot(), "box", "{\"broken\": 3}");
    EXPECT_EQ(BoxSprite::create(), nullptr);
}

// A callback for the end while a looping animation plays runs when the animation is replaced, once.
TEST_F(NewSKBaseSpriteTest, AnEndCallbackRunsOnceWhenTheLoopIsReplaced) {
    BoxSprite* sprite = box();
    ASSERT_TRUE(sprite->playAnimation("loop", true));
    log(sprite, NewSKBaseSprite::kEventEnd, "end", false);
    advance(2.5f);
    EXPECT_TRUE(m_log.empty()) << "a loop never ends by itself";
    ASSERT_TRUE(sprite->playAnimation("once", false));
    EXPECT_EQ(m_log, std::vector<std::string>{"end"}) << "inside the call that replaced it";
    advance(1.0f);
    EXPECT_EQ(m_log, std::vector<std::string>{"end"}) << "not again when the next one ends";
}

// Callbacks of one event run in registration order; one added during a dispatch waits for the next.
TEST_F(NewSKBaseSpriteTest, CallbacksRunInOrderAndThoseAddedMeanwhileWait) {
    BoxSprite* sprite = box();
    log(sprite, NewSKBaseSprite::kEventStart, "first", true);
    sprite->addAnimationEventCallback(
        NewSKBaseSprite::kEventStart,
        [this](NewSKBaseSprite* started) {
            m_log.push_back("second");
            log(started, NewSKBaseSprite::kEventStart, "third", false);
        },
        false);
    sprite->playAnimation("loop", true);
    EXPECT_EQ(m_log, (std::vector<std::string>{"first", "second"}));
    m_log.clear();
    sprite->playAnimation("once", false);
    EXPECT_EQ(m_log, (std::vector<std::string>{"first", "third"})) << "the second ran once";
    m_log.clear();
    sprite->playAnimation("loop", true);
    EXPECT_EQ(m_log, std::vector<std::string>{"first"});
}

TEST_F(NewSKBaseSpriteTest, CallbackIdsCountUpAndAreNeverReused) {
    BoxSprite* sprite = box();
    EXPECT_EQ(sprite->addAnimationEventCallback(3, nullptr, false), 0);
    EXPECT_EQ(sprite->addAnimationEventCallback(5, nullptr, true), 1);
    sprite->dispatchAnimationEvent(3);
    EXPECT_EQ(sprite->addAnimationEventCallback(3, nullptr, false), 2);
}

// Keyed events by name: "start" runs the start callbacks, a name outside the table none; each keeps a
// copy of its text, which a track event clears.
TEST_F(NewSKBaseSpriteTest, KeyedEventsDispatchByNameAndKeepTheirText) {
    BoxSprite* sprite = box();
    std::vector<std::string> texts;
    for (int id : {NewSKBaseSprite::kEventStart, NewSKBaseSprite::kEventGongji}) {
        sprite->addAnimationEventCallback(
            id,
            [&texts, id](NewSKBaseSprite* keyed) {
                const char* text = keyed->getEventString();
                texts.push_back(std::to_string(id) + ":" + (text ? text : "null"));
            },
            true);
    }
    sprite->playAnimation("keyed", false);
    EXPECT_EQ(texts, std::vector<std::string>{"2:null"}) << "the track's start";
    advance(0.3f);
    EXPECT_EQ(texts, (std::vector<std::string>{"2:null", "2:go"})) << "the keyed \"start\"";
    advance(0.2f);
    EXPECT_EQ(texts.back(), "1:null") << "\"gongji\" without text";
    advance(0.2f);
    ASSERT_NE(sprite->getEventString(), nullptr);
    EXPECT_EQ(std::string(sprite->getEventString()), "other") << "an unknown name is only recorded";
    EXPECT_EQ(texts.size(), 3u);
    sprite->playAnimation("loop", true);
    EXPECT_EQ(sprite->getEventString(), nullptr);
}

// The sprite outlives a dispatch whose callback takes it off the scene; a callback that hides it and has
// it removed on a later frame is the safe way.
TEST_F(NewSKBaseSpriteTest, ACallbackMayLetItsSpriteGo) {
    BoxSprite* sprite = box();
    // The scene holds the only reference.
    GxPoolManager::sharedPoolManager()->pop();
    sprite->addAnimationEventCallback(
        NewSKBaseSprite::kEventStart, [](NewSKBaseSprite* started) { started->removeFromParent(); }, false);
    sprite->addAnimationEventCallback(
        NewSKBaseSprite::kEventStart,
        [this](NewSKBaseSprite* started) { m_log.push_back(started->getSkeletonFile()); }, false);
    sprite->playAnimation("loop", true);
    EXPECT_EQ(m_log, std::vector<std::string>{"Skeleton/box.json"}) << "the next callback still ran";
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);

    BoxSprite* later = box();
    later->addAnimationEventCallback(
        NewSKBaseSprite::kEventEnd,
        [](NewSKBaseSprite* ended) {
            ended->setVisible(false);
            GxRetainRef held(ended);
            GxDirector::sharedDirector()->performAfterDelay(
                [held] { static_cast<GxNode*>(held.get())->removeFromParent(); }, 0.0f);
        },
        false);
    later->playAnimation("once", false);
    advance(0.6f);
    EXPECT_FALSE(later->isVisible());
    advance(kStep);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u) << "removed on the next frame";
}

TEST_F(NewSKBaseSpriteTest, UnknownAnimationsPlayNothing) {
    BoxSprite* sprite = box();
    log(sprite, NewSKBaseSprite::kEventStart, "start", true);
    EXPECT_FALSE(sprite->playAnimation("missing", false));
    EXPECT_FALSE(sprite->playAnimationNumber(2, false));
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(sprite->playAnimationNumber(1, false));
    EXPECT_EQ(m_log, std::vector<std::string>{"start"});
}

// Facing 1 looks from behind, mirroring the picture; asking for the facing it has changes nothing.
TEST_F(NewSKBaseSpriteTest, FacingOneMirrorsThroughTheCamera) {
    gxWriteSkeleton(skeletonRoot(), "box", "{}", "{}", 150, 150, 200, 0);
    BoxSprite* sprite = box();
    sprite->setPosition(GxPoint(480.0f, 320.0f));
    // Whether the box shows at a design x on the sprite's row.
    const auto boxAt = [this](float x) {
        const gxColor4B pixel = readPixel(pixelX(x), pixelY(320.0f));
        return pixel.r > 200 && pixel.g < 20;
    };
    sprite->setFacing(2);
    refresh();
    EXPECT_TRUE(boxAt(680.0f)) << savePng();
    EXPECT_FALSE(boxAt(280.0f));

    sprite->setFacing(1);
    float x = 0, y = 0, z = 0;
    sprite->getCamera()->getEye(&x, &y, &z);
    EXPECT_EQ(z, -GxCamera::getZEye());
    refresh();
    EXPECT_TRUE(boxAt(280.0f)) << savePng();
    EXPECT_FALSE(boxAt(680.0f));

    sprite->getCamera()->setEye(0.0f, 0.0f, 1.0f);
    sprite->setFacing(1);
    sprite->getCamera()->getEye(&x, &y, &z);
    EXPECT_EQ(z, 1.0f) << "the same facing again leaves the camera alone";
}

// The opacity walks down to the nodes that carry one and comes back from the second child.
TEST_F(NewSKBaseSpriteTest, OpacityReachesTheNodesBelowThatCarryOne) {
    BoxSprite* sprite = box();
    EXPECT_EQ(sprite->getOpacity(), 255) << "the skeleton alone";
    sprite->setOpacity(100);
    EXPECT_EQ(sprite->getSkeleton()->getOpacity(), 100);
    EXPECT_EQ(sprite->getOpacity(), 255) << "still no second child";

    GxNode* holder = GxNode::create();
    GxSprite* inner = GxSprite::create("missing.png");
    GxSprite* below = GxSprite::create("missing.png");
    inner->addChild(below);
    holder->addChild(inner);
    sprite->addChild(holder);
    sprite->setOpacity(60);
    EXPECT_EQ(inner->getOpacity(), 60) << "through a node without opacity";
    EXPECT_EQ(below->getOpacity(), 255) << "nothing below a node that carries one";
    EXPECT_EQ(sprite->getOpacity(), 255) << "the second child carries none";

    GxSprite* second = GxSprite::create("missing.png");
    sprite->addChild(second, -1);
    sprite->sortAllChildren();
    second->setOpacity(30);
    EXPECT_EQ(sprite->getOpacity(), 60) << "sorted, the skeleton is the second child";
    EXPECT_EQ(sprite->getColor().r, 255);
    EXPECT_EQ(sprite->getDisplayedOpacity(), 255);
}

}  // namespace
}  // namespace gx::test
