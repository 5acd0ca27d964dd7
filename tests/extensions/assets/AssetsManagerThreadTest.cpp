/*
 * Runs an AssetsManager against a fake HTTP server and a sandboxed writable folder. A check sends
 * the installed image version and reads a reply of the form data#image#kilobytes, optionally
 * followed by digests; each update() then fetches and installs one pending package. Work done on
 * the manager's thread reaches the delegate and the version records only when the scheduler runs,
 * so the tests must call step() to see results. Outcomes are judged by the collected reports, the
 * requests the server saw, the records in the user defaults and the files in the storage folder.
 */
#include "extensions/assets/AssetsManager.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/files/GxFileUtils.h"
#include "engine/files/GxUserDefault.h"
#include "tests/support/GxFakeHttpServer.h"
#include "tests/support/GxFileSandbox.h"
#include "tests/support/GxPollUntil.h"
#include "tests/support/GxTempDir.h"
#include "tests/support/GxZipFiles.h"

namespace gx::extension::test {
namespace {

namespace fs = std::filesystem;
using gx::test::gxExists;
using gx::test::GxFakeHttpReply;
using gx::test::GxFakeHttpServer;
using gx::test::gxReadFile;
using gx::test::gxZipArchive;
using gx::test::GxZipEntry;
using namespace std::chrono_literals;

// Scheduler time handed over per step. It does not sleep; real waiting is bounded by kTimeout.
constexpr float kStep = 1.0f / 30.0f;
constexpr auto kTimeout = std::chrono::seconds(20);
constexpr const char* kCheckPath = "/tavrel/index.php";

GxFakeHttpReply ok(std::string body) {
    GxFakeHttpReply reply;
    reply.body = std::move(body);
    return reply;
}

GxFakeHttpReply status(int code, std::string body) {
    GxFakeHttpReply reply;
    reply.status = code;
    reply.body = std::move(body);
    return reply;
}

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest) {
        // High half first: byte 0x3f gives "3" and then "f".
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0xF];
    }
    return hex;
}

// What the manager reported, in order, and whether every report came on the main thread.
class Reports : public AssetsManagerDelegateProtocol {
public:
    // Errors and successes share one list, so a test can compare the exact sequence of outcomes.
    void onError(UpdateErrorCode errorCode) override { note("error " + std::to_string(errorCode)); }
    void onProgress(int percent) override {
        // Progress has its own list because the number of reports depends on how the download
        // arrives, which would make exact comparison of the events impossible.
        progress.push_back(percent);
        checkThread();
    }
    void onSuccess() override {
        note("success");
        // Runs inside the success report, after it is noted, so a test can start the next update
        // from there as a real caller would.
        if (afterSuccess) {
            afterSuccess();
        }
    }

    std::vector<std::string> events;
    std::vector<int> progress;
    bool allOnMainThread = true;
    std::function<void()> afterSuccess;

private:
    void note(const std::string& event) {
        events.push_back(event);
        checkThread();
    }
    // The &= makes a single report on a wrong thread stick, whatever follows it.
    void checkThread() { allOnMainThread &= std::this_thread::get_id() == m_mainThread; }

    // Taken at construction, so the object has to be created on the main thread.
    std::thread::id m_mainThread = std::this_thread::get_id();
};

const std::string kNetworkFailed = "error " + std::to_string(NetworkFailed);
const std::string kNoNewVersion = "error " + std::to_string(NoNewVersion);
const std::string kUncompressFailed = "error " + std::to_string(UncompressFailed);

class AssetsManagerThreadTest : public gx::test::GxFileSandbox {
protected:
    void SetUp() override {
        GxFileSandbox::SetUp();
        ASSERT_TRUE(m_server.isListening());
        m_director = GxDirector::sharedDirector();
        m_storage = writable() + "Update/";
    }

    void TearDown() override {
        // The manager goes while the director and its scheduler are still up.
        m_manager.reset();
        m_director->end();
        m_director->mainLoop();
        GxFileSandbox::TearDown();
    }

    void setRecords(int data, int image) {
        GxUserDefault::sharedUserDefault()->setIntegerForKey(AssetsManager::kDataVersionKey, data);
        GxUserDefault::sharedUserDefault()->setIntegerForKey(AssetsManager::kImageVersionKey, image);
        GxUserDefault::sharedUserDefault()->flush();
    }
    int dataRecord() {
        return GxUserDefault::sharedUserDefault()->getIntegerForKey(AssetsManager::kDataVersionKey);
    }
    int imageRecord() {
        return GxUserDefault::sharedUserDefault()->getIntegerForKey(AssetsManager::kImageVersionKey);
    }

    // Installed versions with their storage folder in place, as after earlier updates.
    void installed(int data, int image) {
        // Both parts matter: records without a storage folder are taken as stale, and the manager
        // then starts from version 0.
        setRecords(data, image);
        fs::create_directories(m_storage);
    }

    AssetsManager& makeManager(const std::string& storage = "") {
        // The new manager is constructed before the assignment destroys the old one. References
        // from an earlier call dangle afterwards.
        m_manager = std::make_unique<AssetsManager>(
            m_server.url("/"), m_server.url(std::string(kCheckPath) + "?r=user/CheckVer&ver="),
            storage.empty() ? m_storage : storage);
        m_manager->setDelegate(&m_reports);
        return *m_manager;
    }

    void step() { m_director->getScheduler()->update(kStep); }
    bool stepUntil(const std::function<bool()>& done) {
        // Steps the scheduler while waiting, since a finished download or check is reported only
        // from a step.
        return gx::test::gxPollUntil(
            done, [this] { step(); }, kTimeout);
    }
    bool stepUntilReports(size_t count) {
        // Counts errors and successes together, but not progress.
        return stepUntil([&] { return m_reports.events.size() >= count; });
    }

    // Serves a package holding one file named after it, and answers its archive.
    std::string servePackage(const std::string& path, std::vector<GxZipEntry> entries) {
        const std::string archive = gxZipArchive(entries);
        m_server.reply(path, ok(archive));
        return archive;
    }
    // "/ios/6.zip" -> "ios/6".
    static std::string markerOf(const std::string& packagePath) {
        // Drops the leading slash and ".zip", five characters in all: "/ios/6.zip" has ten, so
        // five remain from position 1. A path with another ending would be cut wrongly.
        return packagePath.substr(1, packagePath.size() - 5);
    }
    void serveMarkedPackage(const std::string& path, const std::string& marker) {
        // Each package writes a file of its own, such as marks/ios/6.txt, so the files on disk
        // tell which packages were installed.
        servePackage(path, {{"marks/" + marker + ".txt", "package " + marker}});
    }

    std::vector<std::string> requestedTargets() const {
        std::vector<std::string> targets;
        for (const auto& record : m_server.requests()) {
            // The target includes the query string, which the check's version number is part of;
            // requestsTo compares the path alone.
            targets.push_back(record.target);
        }
        return targets;
    }
    size_t requestsTo(const std::string& path) const {
        size_t count = 0;
        for (const auto& record : m_server.requests()) {
            count += record.path == path ? 1 : 0;
        }
        return count;
    }

    GxFakeHttpServer m_server;
    const std::thread::id m_mainThread = std::this_thread::get_id();
    GxDirector* m_director = nullptr;
    std::string m_storage;
    Reports m_reports;
    // Declared after m_reports, so it is destroyed first even without TearDown and does not
    // outlive its delegate.
    std::unique_ptr<AssetsManager> m_manager;
};

struct VersionScenario {
    const char* reply;
    // With nothing pending, the base stays as it was made.
    bool pending;
    // The image version the update builds on: 5 keeps what is installed, 0 means everything is
    // fetched again.
    int base;
    // The third value of the reply divided by 1024.
    float sizeMB;
    // The packages in the order they must be requested; the test also serves exactly these.
    std::vector<std::string> packages;
    int finalData;
    int finalImage;
};

// GoogleTest finds this overload by its argument type when it prints the parameter; without it a
// failure would show the struct as bytes.
void PrintTo(const VersionScenario& scenario, std::ostream* out) {
    *out << '"' << scenario.reply << '"';
}

// Installed: data 3, image 5.
class AssetsManagerVersionThreadTest : public AssetsManagerThreadTest,
                                       public ::testing::WithParamInterface<VersionScenario> {};

TEST_P(AssetsManagerVersionThreadTest, TheReplyDecidesWhatIsInstalledAndInWhichOrder) {
    const VersionScenario& s = GetParam();
    installed(3, 5);
    // Tells at the end whether the storage folder was wiped.
    m_temp.write("writable/Update/old.png", "from before");
    m_server.reply(kCheckPath, ok(s.reply));
    for (const std::string& package : s.packages) {
        serveMarkedPackage(package, markerOf(package));
    }
    AssetsManager& manager = makeManager();
    // The caller's chain: the next package from inside each success report.
    m_reports.afterSuccess = [&] {
        // One update() installs one package, so without this chain the run would stop after the
        // first.
        if (!manager.isUpToDate()) {
            manager.update();
        }
    };

    ASSERT_EQ(manager.checkUpdate(), s.pending);
    // The query carries the image record, 5, not the data record, 3. The manager itself appends
    // the platform.
    EXPECT_EQ(requestedTargets(),
              std::vector<std::string>{std::string(kCheckPath) + "?r=user/CheckVer&ver=5&platform=ios"});
    EXPECT_EQ(manager.getImageVersionBase(), s.base);
    EXPECT_FLOAT_EQ(manager.getPackageSizeMB(), s.sizeMB);
    if (!s.pending) {
        // The blocking check reports before it returns, so no step is needed here.
        EXPECT_EQ(m_reports.events, std::vector<std::string>{kNoNewVersion});
        EXPECT_TRUE(manager.isUpToDate());
        return;
    }
    // A version that was found is told by the return value alone, without a report.
    EXPECT_TRUE(m_reports.events.empty());
    EXPECT_TRUE(manager.hasDataUpdate());

    manager.update();
    ASSERT_TRUE(stepUntilReports(s.packages.size()));
    // One more step gives a surplus report the chance to show before the exact comparison.
    step();
    EXPECT_EQ(m_reports.events, std::vector<std::string>(s.packages.size(), "success"));
    EXPECT_TRUE(m_reports.allOnMainThread);
    EXPECT_TRUE(manager.isUpToDate());
    EXPECT_EQ(dataRecord(), s.finalData);
    EXPECT_EQ(imageRecord(), s.finalImage);
    std::vector<std::string> fetched = requestedTargets();
    // The first request was the version check. What remains must be the packages in order: data
    // first, then images ascending.
    fetched.erase(fetched.begin());
    EXPECT_EQ(fetched, s.packages);
    for (const std::string& package : s.packages) {
        EXPECT_EQ(gxReadFile(m_storage + "marks/" + markerOf(package) + ".txt"),
                  "package " + markerOf(package));
    }
    // A base of 0 means the folder was wiped before the packages went in; otherwise the old file
    // stays beside the new ones.
    EXPECT_EQ(gxExists(m_storage + "old.png"), s.base != 0);
    EXPECT_FALSE(gxExists(m_storage + AssetsManager::kTempFolderName));
}

// Traced from data 3, image 5: "4#7#2048" brings newer data, so /xml.zip, then images 6 and 7, and
// 2048 / 1024 = 2 MB. "3#2#100" lowers the image version, so the base falls to 0 and images 1 and
// 2 follow the data package, which is fetched although its number is unchanged. Equal versions
// leave nothing pending even when a size and extra fields are sent.
INSTANTIATE_TEST_SUITE_P(
    Replies, AssetsManagerVersionThreadTest,
    ::testing::Values(
        VersionScenario{"3#5#0", false, 0, 0.0f, {}, 3, 5},
        VersionScenario{"3#5#512#99#extra", false, 0, 0.5f, {}, 3, 5},
        VersionScenario{"4#7#2048", true, 5, 2.0f, {"/xml.zip", "/ios/6.zip", "/ios/7.zip"}, 4, 7},
        // Data may go back; it is fetched again.
        VersionScenario{"2#5#10", true, 5, 10.0f / 1024.0f, {"/xml.zip"}, 2, 5},
        // Images may not: everything is fetched again from image package 1.
        VersionScenario{
            "3#2#100", true, 0, 100.0f / 1024.0f, {"/xml.zip", "/ios/1.zip", "/ios/2.zip"}, 3, 2}));

TEST_F(AssetsManagerThreadTest, AFreshStorageFolderClearsTheRecordsOneSchedulerStepLater) {
    // Records without a storage folder: they describe files that are not there.
    setRecords(3, 5);
    m_server.reply(kCheckPath, ok("3#5#0"));
    AssetsManager& manager = makeManager();
    EXPECT_TRUE(fs::is_directory(m_storage));
    // The constructor has made the folder but leaves the records alone until the scheduler runs.
    EXPECT_EQ(dataRecord(), 3);
    EXPECT_EQ(imageRecord(), 5);

    // The check in the same frame already knows that nothing is installed.
    EXPECT_TRUE(manager.checkUpdate());
    // The stored record still says 5 at this point, so the 0 cannot come from reading it.
    EXPECT_EQ(requestedTargets().front(), std::string(kCheckPath) + "?r=user/CheckVer&ver=0&platform=ios");
    EXPECT_EQ(manager.getImageVersionBase(), 0);

    step();
    EXPECT_EQ(dataRecord(), 0);
    EXPECT_EQ(imageRecord(), 0);
}

TEST_F(AssetsManagerThreadTest, AnInstalledVersionIsRecordedAtTheStepAfterTheInstall) {
    installed(3, 5);
    m_server.reply(kCheckPath, ok("4#5#1"));
    servePackage("/xml.zip", {{"tables/hero.xml", "<hero/>"}});
    AssetsManager& manager = makeManager();
    ASSERT_TRUE(manager.checkUpdate());
    manager.update();

    // The files are in place and the temporary folder gone before anything is recorded.
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    // Both conditions are needed: the temporary folder is also absent before the install begins,
    // and the file may be in place while that folder still exists. The loop does not step the
    // scheduler, so nothing is recorded meanwhile.
    while (
        !(gxExists(m_storage + "tables/hero.xml") && !gxExists(m_storage + AssetsManager::kTempFolderName))) {
        // Without this limit a failed install would keep the loop running for good.
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::yield();
    }
    // The worker has finished, yet the old version stands: an interruption here would lead to a
    // repeated install, not to a record without files.
    EXPECT_EQ(dataRecord(), 3);
    step();
    EXPECT_EQ(dataRecord(), 4);
    // The success report may need further steps after the record, hence the polling.
    ASSERT_TRUE(stepUntilReports(1));
    EXPECT_EQ(m_reports.events, std::vector<std::string>{"success"});
    EXPECT_TRUE(manager.isUpToDate());
}

TEST_F(AssetsManagerThreadTest, AReplyWithoutThreeValuesLetsALaterCheckAskAgain) {
    installed(3, 5);
    // The first reply has only two values. In the second the empty fields between the marks are
    // skipped, which leaves 3, 6 and 100.
    m_server.script(kCheckPath, {ok("3#5"), ok("##3#6##100#")});
    AssetsManager& manager = makeManager();
    EXPECT_FALSE(manager.checkUpdate());
    EXPECT_TRUE(m_reports.events.empty());
    EXPECT_TRUE(manager.isUpToDate());

    EXPECT_TRUE(manager.checkUpdate());
    EXPECT_EQ(m_server.requestCount(), 2u);
    // Data 3 equals the installed version; only image 6 is newer than 5.
    EXPECT_FALSE(manager.hasDataUpdate());
    EXPECT_EQ(manager.getServerImageVersion(), 6);

    // After a successful check no further request is made.
    EXPECT_FALSE(manager.checkUpdate());
    // The false from the third check does not mean up to date: image 6 is still pending, but the
    // manager has its answer and does not ask again.
    EXPECT_EQ(m_server.requestCount(), 2u);
    EXPECT_TRUE(m_reports.events.empty());
}

TEST_F(AssetsManagerThreadTest, AReplyThatIsNotThreeWholeNumbersChangesNothing) {
    installed(3, 5);
    m_temp.write("writable/Update/old.png", "from before");
    // Each reply has three parts between "#" marks, the sign-in page included, since its colours
    // split it. They fail on letters, a fraction, a plus sign, a number too large for a 32-bit
    // int, or a field of blanks. Read leniently, one of them could start a download or wipe the
    // installed files.
    for (const char* reply :
         {"a#b#c", "<html><body style=\"color:#333;background:#fff\">Sign in to the Wi-Fi</body></html>",
          "4x#7#10", "4#7#1.5", "4#+7#10", "4#7#99999999999", "4# #10"}) {
        SCOPED_TRACE(reply);
        m_server.reply(kCheckPath, ok(reply));
        AssetsManager& manager = makeManager();
        EXPECT_FALSE(manager.checkUpdate());
        EXPECT_TRUE(m_reports.events.empty());
        EXPECT_TRUE(manager.isUpToDate());
        // Clearing the records happens a step after the check, so they are compared only after
        // one.
        step();
        EXPECT_EQ(gxReadFile(m_storage + "old.png"), "from before");
        EXPECT_EQ(dataRecord(), 3);
        EXPECT_EQ(imageRecord(), 5);
    }
    // Blanks around a number are the server's line ends, not part of it.
    m_server.reply(kCheckPath, ok(" 4 #\t7#10\r\n"));
    AssetsManager& manager = makeManager();
    EXPECT_TRUE(manager.checkUpdate());
    EXPECT_EQ(manager.getServerImageVersion(), 7);
    EXPECT_FLOAT_EQ(manager.getPackageSizeMB(), 10.0f / 1024.0f);
}

TEST_F(AssetsManagerThreadTest, AFailedCheckReportsAtOnceAndChangesNothing) {
    installed(3, 5);
    // The bodies announce a newer version, so only the status can make the check fail.
    for (const GxFakeHttpReply& reply : {status(500, "4#7#2048"), status(404, "4#7#2048")}) {
        m_server.reply(kCheckPath, reply);
        AssetsManager& manager = makeManager();
        EXPECT_FALSE(manager.checkUpdate());
        EXPECT_EQ(m_reports.events, std::vector<std::string>{kNetworkFailed});
        EXPECT_TRUE(manager.isUpToDate());
        // The list outlives the manager of this round and would spoil the next comparison.
        m_reports.events.clear();
    }
    // A negative version is no version.
    m_server.reply(kCheckPath, ok("3#-1#10"));
    EXPECT_FALSE(makeManager().checkUpdate());
    // Like other malformed replies, it fails without a report; only transport and status failures
    // count as network errors.
    EXPECT_TRUE(m_reports.events.empty());

    // No server at all.
    m_manager =
        std::make_unique<AssetsManager>(m_server.url("/"), "http://127.0.0.1:1/check?ver=", m_storage);
    m_manager->setDelegate(&m_reports);
    // A connection that cannot be made gives the same error as a bad status.
    EXPECT_FALSE(m_manager->checkUpdate());
    EXPECT_EQ(m_reports.events, std::vector<std::string>{kNetworkFailed});
}

// The check that does not block: the reply is read on the manager's thread and applied at a later step on
// the main thread, with the reports the blocking check makes; an answer may start the update at once.
TEST_F(AssetsManagerThreadTest, TheCheckInTheBackgroundAnswersAtALaterStepAsTheBlockingOneDoes) {
    installed(3, 5);
    struct Case {
        GxFakeHttpReply reply;
        bool found;
        // Reports due by the time the answer arrives, before a started update has finished.
        std::vector<std::string> reports;
    };
    const Case cases[] = {{ok("4#5#10"), true, {}},
                          {ok("3#5#0"), false, {kNoNewVersion}},
                          {status(500, "4#5#10"), false, {kNetworkFailed}},
                          {ok("<html>#sign in#</html>"), false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.body);
        m_server.reply(kCheckPath, c.reply);
        // Served before the check, because the callback starts the update at once.
        serveMarkedPackage("/xml.zip", "xml");
        AssetsManager& manager = makeManager();
        std::vector<bool> answers;
        manager.checkUpdate([&](bool found) {
            answers.push_back(found);
            EXPECT_EQ(std::this_thread::get_id(), m_mainThread);
            if (found) {
                manager.update();
            }
        });
        EXPECT_TRUE(answers.empty()) << "never inside the call";
        ASSERT_TRUE(stepUntil([&] { return !answers.empty(); }));
        // Comparing the whole list also catches a second answer.
        EXPECT_EQ(answers, std::vector<bool>{c.found});
        EXPECT_EQ(m_reports.events, c.reports);
        if (c.found) {
            ASSERT_TRUE(stepUntilReports(1));
            EXPECT_EQ(m_reports.events, std::vector<std::string>{"success"});
        }
        m_reports.events.clear();
        // The callback refers to locals of this round, so the manager goes before they do.
        m_manager.reset();
        // The round that installed has left data record 4; the next one must start from 3 again.
        installed(3, 5);
    }
}

TEST_F(AssetsManagerThreadTest, WithoutAVersionUrlTheCheckInTheBackgroundAnswersFalseLater) {
    m_manager = std::make_unique<AssetsManager>(m_server.url("/"), "", m_storage);
    m_manager->setDelegate(&m_reports);
    std::vector<bool> answers;
    m_manager->checkUpdate([&](bool found) { answers.push_back(found); });
    EXPECT_TRUE(answers.empty());
    // No network is involved, so two plain steps have to be enough and no polling is used.
    step();
    step();
    EXPECT_EQ(answers, std::vector<bool>{false});
    // A missing version address is not treated as an error: the caller gets false and the delegate
    // hears nothing.
    EXPECT_TRUE(m_reports.events.empty());
    EXPECT_EQ(m_server.requestCount(), 0u);
}

TEST_F(AssetsManagerThreadTest, DestroyingTheManagerCutsAStalledCheckShortAndDropsItsAnswer) {
    GxFakeHttpReply stalled = ok("4#5#10");
    // Far longer than the five seconds allowed below, so a destructor that waits for the reply
    // fails the test.
    stalled.delay = 30s;
    m_server.reply(kCheckPath, stalled);
    AssetsManager& manager = makeManager();
    bool answered = false;
    manager.checkUpdate([&](bool) { answered = true; });
    // Destroying the manager before the request has gone out would not test an interrupted one.
    ASSERT_TRUE(m_server.waitForPath(kCheckPath, kTimeout));
    const auto start = std::chrono::steady_clock::now();
    m_manager.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // An answer already queued on the scheduler would arrive in these steps.
    for (int i = 0; i < 3; ++i) {
        step();
    }
    EXPECT_FALSE(answered);
    EXPECT_TRUE(m_reports.events.empty());
}

TEST_F(AssetsManagerThreadTest, UpdateCalledTwiceStartsOneRun) {
    installed(3, 5);
    m_server.reply(kCheckPath, ok("4#7#10"));
    serveMarkedPackage("/xml.zip", "xml");
    AssetsManager& manager = makeManager();
    manager.update();  // nothing pending before a check
    ASSERT_TRUE(manager.checkUpdate());

    manager.update();
    // Comes while the first run is under way and must be ignored.
    manager.update();
    ASSERT_TRUE(stepUntilReports(1));
    // Room for a second run, had one started, to report.
    for (int i = 0; i < 5; ++i) {
        step();
    }
    EXPECT_EQ(m_reports.events, std::vector<std::string>{"success"});
    EXPECT_EQ(requestsTo("/xml.zip"), 1u);
    // Nothing chains the next update here, so the run ends after the data package and the images
    // stay pending.
    EXPECT_EQ(requestsTo("/ios/6.zip"), 0u);
    EXPECT_FALSE(manager.hasDataUpdate());
    EXPECT_FALSE(manager.isUpToDate());
}

TEST_F(AssetsManagerThreadTest, APackageThatIsNotServedIsNeverInstalled) {
    installed(3, 5);
    m_server.reply(kCheckPath, ok("4#5#10"));
    // The error page is even a valid archive: only the status tells it from the package.
    m_server.reply("/xml.zip", status(404, gxZipArchive({{"not-found.html", "<html>404</html>"}})));
    AssetsManager& manager = makeManager();
    ASSERT_TRUE(manager.checkUpdate());
    manager.update();
    ASSERT_TRUE(stepUntilReports(1));
    step();
    EXPECT_EQ(m_reports.events, std::vector<std::string>{kNetworkFailed});
    EXPECT_FALSE(gxExists(m_storage + "not-found.html"));
    EXPECT_EQ(dataRecord(), 3);
    // The package stays pending after the failure, so update() can be called again without a new
    // check.
    EXPECT_TRUE(manager.hasDataUpdate());

    // Served again, the retry installs it.
    serveMarkedPackage("/xml.zip", "xml");
    manager.update();
    // The earlier error is still in the list, so the retry's outcome is the second event.
    ASSERT_TRUE(stepUntilReports(2));
    step();
    EXPECT_EQ(m_reports.events.back(), "success");
    EXPECT_EQ(dataRecord(), 4);
    EXPECT_FALSE(gxExists(m_storage + AssetsManager::kTempFolderName));
}

struct BrokenPackage {
    const char* what;
    std::vector<GxZipEntry> entries;
};

void PrintTo(const BrokenPackage& package, std::ostream* out) {
    *out << package.what;
}

class AssetsManagerBrokenPackageThreadTest : public AssetsManagerThreadTest,
                                             public ::testing::WithParamInterface<BrokenPackage> {};

TEST_P(AssetsManagerBrokenPackageThreadTest, RecordsNothingAndRemovesTheTemporaryFolder) {
    installed(3, 5);
    // A folder where the package has a file, so copying it fails.
    fs::create_directories(m_storage + "clash/inner");
    m_server.reply(kCheckPath, ok("4#5#10"));
    // The three packages fail in different ways: one entry climbs out of its folder, one is
    // damaged, and one cannot replace the folder made above. The outcome must be the same for
    // each.
    servePackage("/xml.zip", GetParam().entries);
    AssetsManager& manager = makeManager();
    ASSERT_TRUE(manager.checkUpdate());
    manager.update();
    ASSERT_TRUE(stepUntilReports(1));
    // A version wrongly queued for recording would be written during these steps.
    for (int i = 0; i < 3; ++i) {
        step();
    }
    EXPECT_EQ(m_reports.events, std::vector<std::string>{kUncompressFailed});
    EXPECT_EQ(dataRecord(), 3);
    EXPECT_TRUE(manager.hasDataUpdate());
    EXPECT_FALSE(gxExists(m_storage + AssetsManager::kTempFolderName));
    // Two places the entry "../escaped.txt" could reach: the writable folder if unpacked in the
    // storage folder, and the storage folder if unpacked in the temporary folder inside it.
    EXPECT_FALSE(gxExists(writable() + "escaped.txt"));
    EXPECT_FALSE(gxExists(m_storage + "escaped.txt"));
}

// The last argument turns each description into part of the test's name, so descriptions must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Packages, AssetsManagerBrokenPackageThreadTest,
    ::testing::Values(BrokenPackage{"escaping", {{"fine.txt", "fine"}, {"../escaped.txt", "bad"}}},
                      BrokenPackage{"damaged", {{"fine.txt", "fine", true, 1u}}},
                      BrokenPackage{"clashing", {{"fine.txt", "fine"}, {"clash", "file"}}}),
    [](const ::testing::TestParamInfo<BrokenPackage>& info) { return std::string(info.param.what); });

// One archive shared by the cases and the server, so the announced digest is computed from the
// very bytes that are sent.
const std::string kDigestedArchive = gxZipArchive({{"tables/hero.xml", "<hero/>"}});

struct DigestCase {
    // Appended to "4#5#1#".
    std::string announced;
    bool installs;
};

void PrintTo(const DigestCase& digest, std::ostream* out) {
    *out << '"' << digest.announced << '"';
}

class AssetsManagerDigestThreadTest : public AssetsManagerThreadTest,
                                      public ::testing::WithParamInterface<DigestCase> {};

TEST_P(AssetsManagerDigestThreadTest, AnAnnouncedDigestMustMatchTheDownload) {
    installed(3, 5);
    // The digest follows the three numbers as a fourth field, in the form name=hex, where "xml"
    // stands for /xml.zip.
    m_server.reply(kCheckPath, ok("4#5#1#" + GetParam().announced));
    m_server.reply("/xml.zip", ok(kDigestedArchive));
    AssetsManager& manager = makeManager();
    ASSERT_TRUE(manager.checkUpdate());
    manager.update();
    ASSERT_TRUE(stepUntilReports(1));
    step();
    const bool installs = GetParam().installs;
    // A mismatch is reported as a failed download, not as a failed unpacking, and neither files
    // nor record change.
    EXPECT_EQ(m_reports.events, std::vector<std::string>{installs ? "success" : kNetworkFailed});
    EXPECT_EQ(gxExists(m_storage + "tables/hero.xml"), installs);
    EXPECT_EQ(dataRecord(), installs ? 4 : 3);
}

std::string uppercase(std::string text) {
    for (char& c : text) {
        // toupper is undefined for negative values, which a plain char may hold, hence the cast.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// Hex digits match in either case. SHA-256 gives 32 bytes, so 64 hex digits form a readable digest
// that has to match; a shorter word is ignored, as is a digest announced for another package.
INSTANTIATE_TEST_SUITE_P(
    Digests, AssetsManagerDigestThreadTest,
    ::testing::Values(DigestCase{"xml=" + sha256Hex(kDigestedArchive), true},
                      DigestCase{"xml=" + uppercase(sha256Hex(kDigestedArchive)), true},
                      // None for this package, or none that reads as a digest: installed as it comes.
                      DigestCase{"6=" + std::string(64, '0'), true}, DigestCase{"xml=nonsense", true},
                      DigestCase{"xml=" + std::string(64, '0'), false}));

TEST_F(AssetsManagerThreadTest, ProgressIsReportedOnTheMainThreadUpTo100) {
    installed(3, 5);
    m_server.reply(kCheckPath, ok("4#5#300"));
    // 300 * 1024 bytes, in line with the 300 kilobytes announced, and large enough for progress
    // along the way.
    std::string noise(300 * 1024, '\0');
    for (size_t i = 0; i < noise.size(); ++i) {
        // Spreads the index over varied byte values, so that a lost or misplaced piece would show
        // in the comparison at the end.
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    }
    servePackage("/xml.zip", {{"big.bin", noise, false}});
    AssetsManager& manager = makeManager();
    ASSERT_TRUE(manager.checkUpdate());
    manager.update();
    ASSERT_TRUE(stepUntilReports(1));
    EXPECT_EQ(m_reports.events, std::vector<std::string>{"success"});
    ASSERT_FALSE(m_reports.progress.empty());
    EXPECT_EQ(m_reports.progress.back(), 100);
    // Repeated values are allowed; only a step backwards fails.
    EXPECT_TRUE(std::is_sorted(m_reports.progress.begin(), m_reports.progress.end()));
    EXPECT_TRUE(m_reports.allOnMainThread);
    EXPECT_EQ(gxReadFile(m_storage + "big.bin"), noise);
}

TEST_F(AssetsManagerThreadTest, EveryInstallMakesTheFileUtilitiesLookAgain) {
    installed(3, 5);
    fileUtils()->setSearchPaths({m_storage});
    const std::string shipped = fileUtils()->fullPathForFilename("text.txt");
    // The first lookup must find the shipped file. Were that answer kept after the install, the
    // last line would get it again instead of the downloaded one.
    ASSERT_EQ(shipped, resourceRoot() + "text.txt");
    m_server.reply(kCheckPath, ok("4#5#1"));
    servePackage("/xml.zip", {{"text.txt", "downloaded"}});
    AssetsManager& manager = makeManager();
    ASSERT_TRUE(manager.checkUpdate());
    manager.update();
    ASSERT_TRUE(stepUntilReports(1));
    EXPECT_EQ(fileUtils()->fullPathForFilename("text.txt"), m_storage + "text.txt");
}

TEST_F(AssetsManagerThreadTest, GoingBackWipesOnlyWhatLiesStrictlyInsideTheWritableFolder) {
    // A link inside the storage folder is removed, not followed.
    const std::string outside = m_temp.write("outside/keep.txt", "keep");
    installed(3, 5);
    // Followed during the wipe, this link would cost the outside folder its file.
    fs::create_directory_symlink(m_temp.path() + "outside", m_storage + "link");
    m_temp.write("writable/Update/old.png", "old");
    // Image 0 is below the installed 5, so the check goes back to base 0 although the data version
    // is unchanged.
    m_server.reply(kCheckPath, ok("3#0#0"));
    AssetsManager& manager = makeManager();
    EXPECT_TRUE(manager.checkUpdate());
    // The wipe happens within the check, before any step, and the folder is there again for the
    // packages to come.
    EXPECT_TRUE(fs::is_directory(m_storage));
    EXPECT_FALSE(gxExists(m_storage + "old.png"));
    EXPECT_FALSE(fs::is_symlink(m_storage + "link"));
    EXPECT_EQ(gxReadFile(outside), "keep");
    // The records follow the files one step later.
    step();
    EXPECT_EQ(dataRecord(), 0);
    EXPECT_EQ(imageRecord(), 0);
}

TEST_F(AssetsManagerThreadTest, GoingBackNeverWipesTheWritableFolderItself) {
    // The packages are installed over it instead; the user defaults live there too.
    setRecords(3, 5);
    m_temp.write("writable/precious.dat", "precious");
    m_server.reply(kCheckPath, ok("3#1#0"));
    serveMarkedPackage("/xml.zip", "xml");
    serveMarkedPackage("/ios/1.zip", "1");
    // Here the storage folder is the writable folder itself, which is not strictly inside it, so
    // going back must leave its contents in place.
    AssetsManager& rooted = makeManager(writable());
    // Called after the last package too, when nothing is pending and the call has no effect.
    m_reports.afterSuccess = [&] { rooted.update(); };
    ASSERT_TRUE(rooted.checkUpdate());
    EXPECT_EQ(gxReadFile(writable() + "precious.dat"), "precious");
    rooted.update();
    // Two packages are due: the data, fetched again because of the step back, and image 1.
    ASSERT_TRUE(stepUntilReports(2));
    EXPECT_TRUE(rooted.isUpToDate());
    EXPECT_EQ(gxReadFile(writable() + "marks/1.txt"), "package 1");
}

TEST_F(AssetsManagerThreadTest, DestroyingTheManagerCutsTheDownloadShortAndDropsItsReports) {
    installed(3, 5);
    m_server.reply(kCheckPath, ok("4#5#10"));
    GxFakeHttpReply slow = ok(gxZipArchive({{"late.txt", "late"}}));
    // Twice the limit checked below, so waiting for the reply would be noticed.
    slow.delay = 30s;
    m_server.reply("/xml.zip", slow);
    AssetsManager& manager = makeManager();
    ASSERT_TRUE(manager.checkUpdate());
    manager.update();
    // Makes sure the download is in progress when the manager is destroyed.
    ASSERT_TRUE(m_server.waitForPath("/xml.zip", kTimeout));

    const auto start = std::chrono::steady_clock::now();
    m_manager.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    // Neither a success nor an error may arrive from the abandoned download, and the record has to
    // stay at 3.
    for (int i = 0; i < 3; ++i) {
        step();
    }
    EXPECT_TRUE(m_reports.events.empty());
    EXPECT_EQ(dataRecord(), 3);
    EXPECT_FALSE(gxExists(m_storage + "late.txt"));
}

}  // namespace
}  // namespace gx::extension::test
