#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/shell/ResourceManager.h"
#include "Classes/shell/SkeletonRefCache.h"
#include "engine/GxDirector.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxSheetFiles.h"

namespace gx::test {

// The preloader over a bundle of the test's own (its resource root, with "Icon.png") and the writable
// folder's "Update/", into which a test puts the sheets it needs. Every sheet holds a frame named after
// the sheet and its root ("update:Common/PVR_Common_0.plist") and a frame "shared"; update sheets are
// 4 x 4 pixels and bundle sheets 2 x 2, so the width of "shared" tells whose frame won.
class ResourceManagerFixture : public GameFixture {
protected:
    static constexpr int kUpdateSide = 4;
    static constexpr int kBundleSide = 2;

    void SetUp() override {
        GameFixture::SetUp();
        m_temp.write("bundle/Icon.png", "");
        GxResourceRoot::setPath(bundle());
        GxFileUtils::purgeFileUtils();
    }

    std::string bundle() const { return m_temp.path() + "bundle/"; }
    std::string update() const { return writable() + "Update/"; }

    static ResourceManager* resources() { return ResourceManager::getInstance(); }
    static GxSpriteFrameCache* frames() { return GxSpriteFrameCache::sharedSpriteFrameCache(); }

    static std::string frameName(bool updated, const std::string& sheet) {
        return (updated ? "update:" : "bundle:") + sheet;
    }

    void putSheet(bool updated, const std::string& sheet) {
        const int side = updated ? kUpdateSide : kBundleSide;
        const std::vector<unsigned char> pixels(static_cast<size_t>(side * side * 4), 255);
        ASSERT_TRUE(
            gxWriteSheet((updated ? update() : bundle()) + sheet,
                         {{frameName(updated, sheet), 0, 0, side, side}, {"shared", 0, 0, side, side}}, side,
                         side, pixels));
    }

    // The sample pack's common skeleton, in the bundle.
    void putCommonSkeleton() {
        const std::string animation = std::string(GX_RES_DIR) + "/Animation/";
        for (const char* file : {SkeletonRefCache::kCommonSkeleton, SkeletonRefCache::kCommonAtlas,
                                 "SkeletonAtlas/common/skeleton.png"}) {
            m_temp.write("bundle/" + std::string(file), gxReadFile(animation + file));
        }
    }

    // The common skeleton's entry, as the battle page's preload leaves it.
    static std::optional<SkeletonRefCache::EntryState> commonSkeleton() {
        return SkeletonRefCache::getInstance()->getSkeletonEntry(SkeletonRefCache::kCommonSkeleton,
                                                                 SkeletonRefCache::kCommonAtlas);
    }

    // Sheets 0 to count - 1 of the group.
    void putGroup(bool updated, const char* pattern, int count) {
        for (int number = 0; number < count; ++number) {
            putSheet(updated, sheetName(pattern, number));
        }
    }

    static std::string sheetName(const char* pattern, int number) {
        std::string name = pattern;
        name.replace(name.find("%d"), 2, std::to_string(number));
        return name;
    }

    static bool hasFrame(const std::string& name) {
        return frames()->spriteFrameByName(name.c_str()) != nullptr;
    }

    // The width of the frame "shared": whose sheet registered it first; 0 without one.
    static int sharedWidth() {
        GxSpriteFrame* frame = frames()->spriteFrameByName("shared");
        return frame ? static_cast<int>(frame->getRectInPixels().size.width) : 0;
    }

    // Accepts the load or fails the test; the completion records the page and whether it ran on the main
    // thread.
    bool preload(GAME_SCENE_NAME page, const ResourceManager::Extras& extras = {}) {
        return resources()->preload(
            page,
            [this](GAME_SCENE_NAME loaded) {
                m_loaded.push_back(loaded);
                m_onMainThread =
                    m_onMainThread && std::this_thread::get_id() == director()->getMainThreadId();
            },
            extras);
    }

    // The first load of start-up, synchronous.
    void loadFirstPage() {
        resources()->setSynchronous(true);
        ASSERT_TRUE(preload(GAME_SCENE_FIRST_LOAD));
        m_loaded.clear();
    }

    std::vector<GAME_SCENE_NAME> m_loaded;
    bool m_onMainThread = true;
};

}  // namespace gx::test
