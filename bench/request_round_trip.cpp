// The round trip of a server action through the request core (NewWeb over the HTTP client) to the local
// game server, against a bare libcurl request to the same server on a kept connection.
//
// BM_BareCurl is the floor: one POST of the same body to the same URL. BM_RequestCoreUnpaced steps the
// director's scheduler as fast as it goes until the answer's callback has run; the goal is within 1.2 x
// the bare request. Its parts: BM_BuildBody (the body with the stored credentials, read afresh each
// time) and BM_ClientOnly (the HTTP client alone: the hand-over to its worker and back). The paced benchmarks
// step it once per 1/30 s of real time, as the running game does, and count frames: frames_after_arrival is
// the frame of the callback less the last frame before the response arrived at the client (the goal is 1: the
// next frame), for one request and for ten sent together (where it counts from the last arrival).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "Classes/localserver/FakeGameServer.h"
#include "Classes/net/NewWeb.h"
#include "Classes/net/ServerEndpoints.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/platform/linux/GxWritableFolder.h"
#include "extensions/network/GxHttpClient.h"
#include "extensions/network/GxHttpRequest.h"

namespace {

using Clock = std::chrono::steady_clock;
using gx::extension::GxHttpClient;

constexpr const char* kAction = "bench/Echo";
constexpr auto kFrame = std::chrono::microseconds(33333);
constexpr auto kPoll = std::chrono::microseconds(200);
constexpr float kFrameSeconds = 1.0f / 30.0f;

// The local server answering kAction, the game's endpoints pointing at it, and a writable folder of the
// program's own for the credentials the request body reads.
class BenchServer {
public:
    static BenchServer& get() {
        static BenchServer server;
        return server;
    }
    FakeGameServer& server() { return m_server; }

private:
    BenchServer() {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / "tavrel-bench-round-trip";
        std::filesystem::create_directories(folder);
        gx::GxWritableFolder::setPath(folder.string() + "/");
        m_server.reply(kAction, FakeGameReply::success("echo"));
        setServerAddress(m_server.address());
        // The director, the request core, the client's worker and its connection are made before any
        // measurement.
        int answered = 0;
        NewWeb::getInstance()->request(
            kAction, [&answered](const WebResponseInfo&) { ++answered; }, {}, false, "");
        while (answered == 0) {
            gx::GxDirector::sharedDirector()->getScheduler()->update(0.0f);
        }
    }
    FakeGameServer m_server;
};

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

void BM_BareCurl(benchmark::State& state) {
    BenchServer::get();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* handle = curl_easy_init();
    const std::string url = SERVER_API_URL() + kAction;
    const std::string body = NewWeb::buildRequestBody({});
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &discard);
    for (auto _ : state) {
        if (curl_easy_perform(handle) != CURLE_OK) {
            state.SkipWithError("the bare request failed");
            break;
        }
    }
    curl_easy_cleanup(handle);
    curl_global_cleanup();
}
BENCHMARK(BM_BareCurl)->UseRealTime();

// Sends kAction through the request core; the count goes up when the callback has run with the server's
// answer (anything else, a time-out say, counts as failed).
int sendEcho(int* answered, int* failed) {
    return NewWeb::getInstance()->request(
        kAction,
        [answered, failed](const WebResponseInfo& info) {
            ++*answered;
            *failed += info.status == kWebSuccess ? 0 : 1;
        },
        {}, false, "");
}

void BM_RequestCoreUnpaced(benchmark::State& state) {
    BenchServer::get();
    gx::GxScheduler* scheduler = gx::GxDirector::sharedDirector()->getScheduler();
    int answered = 0;
    int failed = 0;
    for (auto _ : state) {
        const int before = answered;
        sendEcho(&answered, &failed);
        // Steps of no time: the request core's time-out counts scheduler time, which must not run ahead.
        while (answered == before) {
            scheduler->update(0.0f);
        }
    }
    if (failed > 0) {
        state.SkipWithError("a request was not answered by the server");
    }
}
BENCHMARK(BM_RequestCoreUnpaced)->UseRealTime();

// Sends count requests at a frame and steps frames every 1/30 s until all are answered, watching the
// client between frames for the moment the last response arrives.
void pacedRoundTrips(benchmark::State& state, int count) {
    BenchServer::get();
    gx::GxScheduler* scheduler = gx::GxDirector::sharedDirector()->getScheduler();
    double frames = 0.0;
    double afterArrival = 0.0;
    int answered = 0;
    int failed = 0;
    for (auto _ : state) {
        const int target = answered + count;
        for (int i = 0; i < count; ++i) {
            sendEcho(&answered, &failed);
        }
        GxHttpClient* client = GxHttpClient::getInstance();
        const int roundStart = answered;
        int frame = 0;
        int lastArrivalFrame = 0;
        size_t arrivedSeen = 0;
        while (answered < target) {
            const Clock::time_point next = Clock::now() + kFrame;
            while (Clock::now() < next) {
                // This round's responses that were answered or wait for the next frame.
                const size_t arrived = static_cast<size_t>(answered - roundStart) + client->getArrivedCount();
                if (arrived > arrivedSeen) {
                    arrivedSeen = arrived;
                    lastArrivalFrame = frame;
                }
                std::this_thread::sleep_for(kPoll);
            }
            scheduler->update(kFrameSeconds);
            ++frame;
        }
        frames += frame;
        afterArrival += frame - lastArrivalFrame;
    }
    if (failed > 0) {
        state.SkipWithError("a request was not answered by the server");
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["frames_after_arrival"] =
        benchmark::Counter(afterArrival, benchmark::Counter::kAvgIterations);
}

void BM_RequestCoreAtThirtyFps(benchmark::State& state) {
    pacedRoundTrips(state, 1);
}
BENCHMARK(BM_RequestCoreAtThirtyFps)->UseRealTime()->Iterations(30);

void BM_TenRequestsAtThirtyFps(benchmark::State& state) {
    pacedRoundTrips(state, 10);
}
BENCHMARK(BM_TenRequestsAtThirtyFps)->UseRealTime()->Iterations(30);

void BM_BuildBody(benchmark::State& state) {
    BenchServer::get();
    for (auto _ : state) {
        benchmark::DoNotOptimize(NewWeb::buildRequestBody({}));
    }
}
BENCHMARK(BM_BuildBody);

void BM_ClientOnly(benchmark::State& state) {
    BenchServer::get();
    gx::GxScheduler* scheduler = gx::GxDirector::sharedDirector()->getScheduler();
    GxHttpClient* client = GxHttpClient::getInstance();
    const std::string url = SERVER_API_URL() + kAction;
    const std::string body = NewWeb::buildRequestBody({});
    for (auto _ : state) {
        auto* request = new gx::extension::GxHttpRequest();
        request->setType(gx::extension::GxHttpRequest::RequestType::Post);
        request->setUrl(url);
        request->setBody(body.data(), body.size());
        client->send(request);
        request->release();
        while (client->getOutstandingCount() > 0) {
            scheduler->update(0.0f);
        }
    }
}
BENCHMARK(BM_ClientOnly)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
