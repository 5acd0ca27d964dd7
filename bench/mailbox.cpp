// Cost of the mailbox's first merge, as the game does on the main thread when the first "User/GetMail"
// is answered: one event 75 of 1,000 mails (letters from ten players, notices and reward mails with
// attachments) taken into a new mailbox, with half of their ids in the read list stored on the device,
// which the merge reads and writes once. The counter per_mail is the time of one mail; the goal is under
// 20 us. Real time is measured: the one write of the list, which waits for the disk, is most of it. The
// mailbox's own requests go to a local server that answers nothing of note.
//
// Then the mailbox screen over those 1,000 mails, their ten senders cached:
// - BM_MailboxScreenRebuild: the list rebuilt (filtered, split into new and read, sorted, the table
//   reloaded), as each mailbox event and filter choice makes it; the goal is under 16 ms, one frame.
// - BM_MailboxScreenScroll: the list moved from its first row to its last over 300 frames and back, one
//   content offset change, one visit and one draw a frame, over cells that have shown every row;
//   rows_on_table, the most rows the table held at once, shows that rows are made only for those in
//   sight; allocs_per_frame the heap allocations of a frame (the goal is 0: a row coming into view is a
//   reused one given its mail), counted as the tests count them: through the sanitizers' hooks, so only
//   in the test build, and without the GL driver's own.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/net/ServerEndpoints.h"
#include "Classes/net/WebEvent.h"
#include "Classes/social/CLayerMailbox.h"
#include "Classes/social/CMail.h"
#include "Classes/social/CMailboxs.h"
#include "bench/GxBenchSamplePack.h"
#include "bench/GxBenchTableScroll.h"
#include "engine/base/GxPoolManager.h"
#include "engine/files/GxUserDefault.h"
#include "engine/platform/linux/GxDefaultsFile.h"
#include "engine/platform/linux/GxWritableFolder.h"

namespace {

constexpr int kMails = 1000;

std::string mailText(int i) {
    const int id = 5000 + i;
    const int type = i % 4;
    const int sender = i % 3 == 0 ? 0 : 20001 + i % 10;
    const std::string attachments = type == 3 ? "10,5000$5001,3$200001,1" : "";
    return std::to_string(id) + "#邮件标题" + std::to_string(id) + "#主公，明日共赴虎牢关，不见不散。#" +
           std::to_string(sender) + "#" + std::to_string(type) + "#" + std::to_string(1710000000 + i) + "#" +
           attachments;
}

std::string answerOfMails() {
    std::string text;
    for (int i = 0; i < kMails; ++i) {
        text += (i ? "%" : "") + mailText(i);
    }
    return text;
}

std::string readList() {
    std::string text;
    for (int i = 0; i < kMails; i += 2) {
        text += (i ? "#" : "") + std::to_string(5000 + i);
    }
    return text;
}

// A writable folder and a local server of the program's own, made at the first call and removed at exit.
class BenchWorld {
public:
    BenchWorld() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gxbench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            m_folder = pattern;
        }
        gx::GxWritableFolder::setPath(m_folder.string() + "/");
        gx::GxDefaultsFile::setPath("");
        m_server.reply("User/GetMail", FakeGameReply::status('0', "0"));
        m_server.reply("User/GetPlayerInfo", FakeGameReply::status('0', "0"));
        setServerAddress(m_server.address());
    }
    ~BenchWorld() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::filesystem::path m_folder;
    FakeGameServer m_server;
};

void BM_FirstMergeOfAThousandMails(benchmark::State& state) {
    static BenchWorld world;
    const std::string answer = answerOfMails();
    const std::string stored = readList();
    for (auto _ : state) {
        state.PauseTiming();
        CMailboxs::destroyInstance();
        gx::GxUserDefault::sharedUserDefault()->setStringForKey(CMailboxs::kSeenListKey, stored);
        CMailboxs::getInstance();
        state.ResumeTiming();
        GameListener::postEvent(kWebEventMailList, answer);
    }
    std::vector<CMail*> mails;
    CMailboxs::getInstance()->getMails(mails);
    if (mails.size() != static_cast<size_t>(kMails)) {
        state.SkipWithError("the answer was not merged whole");
    }
    CMailboxs::destroyInstance();
    // Seconds per mail; printed with an SI prefix (2.1u = 2.1 us).
    state.counters["per_mail"] = benchmark::Counter(
        kMails, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FirstMergeOfAThousandMails)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ten senders' profiles, as the cache stores an answer.
std::string answerOfSenders() {
    std::string text = "1#";
    for (int i = 0; i < 10; ++i) {
        const std::string id = std::to_string(20001 + i);
        text += (i ? "^" : "") + id + "%将军" + id + "%500%400%3000%10%1%110001%1710000000";
    }
    return text;
}

// The mailbox merged and its senders cached, then a screen over it, off stage (so that it schedules
// nothing); null when the screen was not made.
CLayerMailbox* screenOfAThousandMails() {
    static BenchWorld world;
    CMailboxs::destroyInstance();
    gx::GxUserDefault::sharedUserDefault()->setStringForKey(CMailboxs::kSeenListKey, readList());
    CMailboxs::getInstance();
    GameListener::postEvent(kWebEventMailList, answerOfMails());
    GameListener::postEvent(kWebEventPlayerProfiles, answerOfSenders());
    auto* screen = static_cast<CLayerMailbox*>(CLayerMailbox::create(nullptr, -100000));
    if (screen) {
        screen->retain();
    }
    gx::GxPoolManager::sharedPoolManager()->pop();
    return screen;
}

void BM_MailboxScreenRebuild(benchmark::State& state) {
    // The rows' labels are drawn into textures.
    if (!gx::bench::useSamplePack({"Data", "FNT", "Uncompressed"})) {
        state.SkipWithError("no GL context");
        return;
    }
    CLayerMailbox* screen = screenOfAThousandMails();
    if (!screen) {
        state.SkipWithError("the screen was not made");
        return;
    }
    gx::GxPoolManager* pool = gx::GxPoolManager::sharedPoolManager();
    for (auto _ : state) {
        screen->rebuildList();
        pool->pop();
    }
    if (screen->getShownMails().size() != static_cast<size_t>(kMails)) {
        state.SkipWithError("not every mail was listed");
    }
    screen->release();
    pool->pop();
    CMailboxs::destroyInstance();
    state.counters["per_call"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MailboxScreenRebuild)->Unit(benchmark::kMillisecond);

void BM_MailboxScreenScroll(benchmark::State& state) {
    constexpr int kFrames = 300;
    if (!gx::bench::useSamplePack({"Data", "FNT", "Uncompressed"})) {
        state.SkipWithError("no GL context");
        return;
    }
    CLayerMailbox* screen = screenOfAThousandMails();
    if (!screen) {
        state.SkipWithError("the screen was not made");
        return;
    }
    screen->rebuildList();
    gx::bench::measureVerticalScroll(state, screen->getTableView(), kFrames);
    screen->release();
    gx::GxPoolManager::sharedPoolManager()->pop();
    CMailboxs::destroyInstance();
}
BENCHMARK(BM_MailboxScreenScroll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
