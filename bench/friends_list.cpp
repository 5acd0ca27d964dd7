// Cost of the friends list scrolling, as the player flings it on the main thread: 300 friends, their
// profiles cached (names of two to eight characters, four avatars, logins of every age), the window off
// stage (so that it schedules nothing), the list moved from its first row to its last over 300 frames
// and back, one content offset change, one visit and one draw a frame, over cells that have shown every
// row. per_frame is the time of a frame; rows_on_table the most rows the table held at once (rows are
// made only for those in sight); allocs_per_frame the heap allocations of a frame (the goal is 0: a row
// coming into view is a reused one given its player), counted as the tests count them: through the
// sanitizers' hooks, so only in the test build, and without the GL driver's own.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "Classes/base/GameListener.h"
#include "Classes/data/DB_User.h"
#include "Classes/net/WebEvent.h"
#include "Classes/social/CLayerFriends.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/FriendsManage.h"
#include "bench/GxBenchSamplePack.h"
#include "bench/GxBenchTableScroll.h"
#include "engine/base/GxPoolManager.h"

namespace {

constexpr int kFriends = 300;
constexpr int kFirstFriend = 30001;

// The friends' profiles as the cache stores an answer, and their ids as the friend list holds them.
void befriendThreeHundred() {
    static const char* const kNames[] = {"关羽", "诸葛孔明军师中郎将", "凤雏", "江东小霸王孙伯符"};
    static const int kAvatars[] = {110001, 110002, 110003, 424242};
    static const int64_t kSecondsAgo[] = {0, 3 * 3600, 2 * 86400, 200 * 86400, 30 * 60};
    const int64_t now = DB_User::getInstance()->getServerTime();
    std::string profiles = "1#";
    std::string ids;
    for (int i = 0; i < kFriends; ++i) {
        const std::string id = std::to_string(kFirstFriend + i);
        profiles += (i ? "^" : "") + id + "%" + kNames[i % 4] + id + "%" + std::to_string(100 + i) + "%" +
                    std::to_string(80 + i) + "%" + std::to_string(1000 + 13 * i) + "%" +
                    std::to_string(1 + i % 60) + "%1%" + std::to_string(kAvatars[i % 4]) + "%" +
                    std::to_string(now - kSecondsAgo[i % 5]);
        ids += (i ? "," : "") + id;
    }
    // The cache listens from its first use on.
    COtherPlayer::getInstance();
    GameListener::postEvent(kWebEventPlayerProfiles, profiles);
    // Every profile cached: the list asks the server nothing.
    FriendsManage::getInstance()->setFriendList(ids);
}

void BM_FriendsListScroll(benchmark::State& state) {
    constexpr int kFrames = 300;
    if (!gx::bench::useSamplePack({"Data", "FNT", "Uncompressed"})) {
        state.SkipWithError("no GL context");
        return;
    }
    befriendThreeHundred();
    auto* window = static_cast<CLayerFriends*>(CLayerFriends::create(nullptr, -100000));
    if (!window || window->getRows().size() != static_cast<size_t>(kFriends)) {
        state.SkipWithError("not every friend was listed");
        return;
    }
    window->retain();
    gx::bench::measureVerticalScroll(state, window->getTableView(), kFrames);
    window->release();
    gx::GxPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_FriendsListScroll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
