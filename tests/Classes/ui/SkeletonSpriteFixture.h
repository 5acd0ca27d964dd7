#pragma once

#include <string>

#include "Classes/ui/NewSKBaseSprite.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxObject.h"
#include "engine/files/GxFileUtils.h"
#include "engine/nodes/GxScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxSkeletonFiles.h"

namespace gx::test {

// A skeleton sprite over the test's skeleton "box" (atlas "box": one red picture, 40 x 40 around the bone
// "box" at (30, 20) unless a test writes it again).
class BoxSprite : public NewSKBaseSprite {
public:
    static BoxSprite* create() {
        auto* sprite = new BoxSprite();
        return gxAutoreleaseIfInit(sprite, sprite->init());
    }
    bool prepareSkeletonFiles() override {
        m_skeletonFile = "Skeleton/box.json";
        m_atlasFile = "SkeletonAtlas/box/skeleton.atlas";
        return true;
    }
};

// Skeleton sprites on a running scene whose frames the test steps by hand, over the sample pack and
// the skeleton "box" (searched first). Its animations: "loop" (1 s), "once" (0.5 s, the box moving 50
// points right), "keyed" (1 s: the events "start" with the text "go" at 0.2, "gongji" at 0.4 and "custom"
// with "other" at 0.6), "animation_1" (0.5 s).
class SkeletonSpriteFixture : public GameFixture {
protected:
    static constexpr float kStep = 1.0f / 30.0f;
    static constexpr const char* kBoxAnimations = R"({
        "loop": {"bones": {"box": {"translate": [{"time": 0}, {"time": 1}]}}},
        "once": {"bones": {"box": {"translate": [{"time": 0}, {"time": 0.5, "x": 50}]}}},
        "keyed": {"bones": {"box": {"translate": [{"time": 0}, {"time": 1}]}},
                  "events": [{"time": 0.2, "name": "start"}, {"time": 0.4, "name": "gongji"},
                             {"time": 0.6, "name": "custom"}]},
        "animation_1": {"bones": {"box": {"translate": [{"time": 0}, {"time": 0.5}]}}}})";
    static constexpr const char* kBoxEvents =
        R"({"start": {"string": "go"}, "gongji": {}, "custom": {"string": "other"}})";

    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(gxWriteSkeletonAtlas(skeletonRoot(), "box", gxColor4B{220, 0, 0, 255}));
        gxWriteSkeleton(skeletonRoot(), "box", kBoxAnimations, kBoxEvents, 40, 40, 30, 20);
        GxFileUtils::sharedFileUtils()->setSearchPaths(
            {skeletonRoot(), "Data/", "Animation/", "Uncompressed/"});
        m_scene = GxScene::create();
        director()->runWithScene(m_scene);
        refresh();
    }

    std::string skeletonRoot() const { return m_temp.path() + "skeletons/"; }

    // Steps the scheduler by seconds in frames of kStep, without drawing.
    void advance(float seconds) {
        for (float done = 0.0f; done < seconds - 0.001f; done += kStep) {
            director()->getScheduler()->update(kStep);
        }
    }

    GxScene* m_scene = nullptr;
};

}  // namespace gx::test
