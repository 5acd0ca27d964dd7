#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "extensions/spine/spAtlas.h"
#include "extensions/spine/spSkeleton.h"
#include "extensions/spine/spSkeletonData.h"
#include "extensions/spine/spSkeletonJson.h"
#include "extensions/spine/spSlot.h"
#include "tests/extensions/spine/spTestHost.h"

namespace spine::test {
namespace {

// What a loader thread keeps of one load, handed back after join.
struct Loaded {
    std::unique_ptr<spAtlas> atlas;
    std::unique_ptr<spSkeletonData> data;
};

TEST(spSkeletonJsonThreadTest, WorkersReadAtlasesAndSkeletonsWhileTheMainThreadPoses) {
    spTestHost host;
    const auto mainAtlas = host.unitAtlas();
    ASSERT_NE(mainAtlas, nullptr);
    spSkeletonJson mainReader(*mainAtlas);
    const auto mainData = mainReader.readSkeletonDataFile("unit.json");
    ASSERT_NE(mainData, nullptr);
    spSkeleton skeleton(*mainData);

    constexpr int kWorkers = 4;
    std::vector<Loaded> loaded(kWorkers);
    std::vector<std::thread::id> ids(kWorkers);
    std::atomic<int> running{kWorkers};
    std::vector<std::thread> workers;
    for (int i = 0; i < kWorkers; ++i) {
        workers.emplace_back([&, i] {
            ids[i] = std::this_thread::get_id();
            for (int round = 0; round < 5; ++round) {
                loaded[i].atlas = spAtlas::createFromFile("unit.atlas", 1, host.hooks());
                if (!loaded[i].atlas) {
                    break;
                }
                loaded[i].data = spSkeletonJson(*loaded[i].atlas).readSkeletonDataFile("unit.json");
                if (round < 4) {
                    loaded[i].data.reset();
                    // The fake textures carry no GL, so the worker may let go of them itself.
                    loaded[i].atlas.reset();
                }
            }
            --running;
        });
    }
    // The main thread keeps posing and reading world vertices as a frame would.
    float vertices[8];
    while (running > 0) {
        skeleton.findBone("arm")->rotation += 1;
        skeleton.updateWorldTransform();
        skeleton.findSlot("body")->getAttachment()->computeWorldVertices(*skeleton.findSlot("body"),
                                                                         vertices);
        std::this_thread::yield();
    }
    for (std::thread& worker : workers) {
        worker.join();
    }

    for (int i = 0; i < kWorkers; ++i) {
        ASSERT_NE(loaded[i].data, nullptr);
        EXPECT_EQ(loaded[i].data->bones.size(), mainData->bones.size());
        EXPECT_EQ(loaded[i].data->animations.size(), mainData->animations.size());
        EXPECT_NE(loaded[i].data->defaultSkin->getAttachment(0, "torso"),
                  mainData->defaultSkin->getAttachment(0, "torso"));
    }
    // The main thread's atlas asked for its pages unthreaded, on its own thread; each worker's with the
    // threaded flag, on the worker.
    int threadedCalls = 0;
    for (const spTestHost::TextureCall& call : host.created()) {
        if (call.thread == std::this_thread::get_id()) {
            EXPECT_EQ(call.threaded, 0);
        } else {
            EXPECT_NE(std::find(ids.begin(), ids.end(), call.thread), ids.end());
            EXPECT_EQ(call.threaded, 1);
            ++threadedCalls;
        }
    }
    EXPECT_EQ(threadedCalls, kWorkers * 5 * 2);
}

}  // namespace
}  // namespace spine::test
