// Cost of storing an answer of "User/GetPlayerInfo" in the other-player cache, as the game does on the
// main thread when a list screen's profiles arrive: one event 70 carrying 500 profiles, taken into an
// empty cache per iteration, and again into a cache that holds them (each record refreshed in place).
// The counter per_record is the time of one profile; the goal is under 10 us. That the 500 ids go out
// as one request is the cache's test's business (no server here).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/net/WebEvent.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/OtherPlayerInfo.h"

namespace {

constexpr int kProfiles = 500;

const std::string& answerOfProfiles() {
    static const std::string body = [] {
        std::string text = "1#";
        for (int i = 0; i < kProfiles; ++i) {
            const std::string id = std::to_string(20001 + i);
            text += (i ? "^" : "") + id + "%玩家" + id + "%" + std::to_string(400 + i) + "%350%2800%" +
                    std::to_string(1 + i % 80) + "%3%110001%1710000000";
        }
        return text;
    }();
    return body;
}

void setCounters(benchmark::State& state) {
    std::vector<int> ids;
    for (int i = 0; i < kProfiles; ++i) {
        ids.push_back(20001 + i);
    }
    std::vector<OtherPlayerInfo*> records;
    if (!COtherPlayer::getInstance()->requestPlayers(ids, records, 0)) {
        state.SkipWithError("the answer was not stored whole");
    }
    COtherPlayer::destroyInstance();
    // Seconds per profile; printed with an SI prefix (2.1u = 2.1 us).
    state.counters["per_record"] = benchmark::Counter(
        kProfiles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StoreProfilesInAnEmptyCache(benchmark::State& state) {
    const std::string& body = answerOfProfiles();
    for (auto _ : state) {
        state.PauseTiming();
        COtherPlayer::destroyInstance();
        COtherPlayer::getInstance();
        state.ResumeTiming();
        GameListener::postEvent(kWebEventPlayerProfiles, body);
    }
    setCounters(state);
}
BENCHMARK(BM_StoreProfilesInAnEmptyCache)->Unit(benchmark::kMicrosecond);

void BM_RefreshCachedProfiles(benchmark::State& state) {
    const std::string& body = answerOfProfiles();
    COtherPlayer::getInstance();
    GameListener::postEvent(kWebEventPlayerProfiles, body);
    for (auto _ : state) {
        GameListener::postEvent(kWebEventPlayerProfiles, body);
    }
    setCounters(state);
}
BENCHMARK(BM_RefreshCachedProfiles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
