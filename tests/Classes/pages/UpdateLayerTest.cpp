/*
 * Runs the update screen against a fake game server and a scripted store login. The usual path is
 * start(), which plays the intro until the login is asked for, then a login result, then the
 * version check, whose reply decides between a start button, a data download and an offered image
 * download. Server replies have to be set up before the login, because the check follows it at
 * once. Time moves when a test steps the scheduler or refreshes frames, so removals and network
 * results show up after further steps. Shared maps are guarded by a mutex, as the server asks the
 * fixture for packages.
 */
#include "Classes/pages/UpdateLayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Classes/data/NoticeTable.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/net/PlatformBridge.h"
#include "Classes/net/PublishManager.h"
#include "Classes/net/ServerEndpoints.h"
#include "Classes/pages/CLayerNoticeBoard.h"
#include "Classes/shell/GameScene.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CLayerRetry.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxAffineTransform.h"
#include "engine/base/GxArray.h"
#include "engine/files/GxFileUtils.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/menus/GxMenu.h"
#include "engine/menus/GxMenuItem.h"
#include "engine/progress/GxProgressTimer.h"
#include "extensions/assets/AssetsManager.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/GxPollUntil.h"
#include "tests/support/GxRefusingPort.h"
#include "tests/support/GxZipFiles.h"

namespace gx::test {
namespace {

constexpr auto kWallTimeout = std::chrono::seconds(20);
constexpr float kStep = 1.0f / 30.0f;
constexpr const char* kCheck = "user/CheckVer";

// The start screen against the fake server and a scripted store: logins are counted, and the test
// answers them through PublishManager as the platform would.
class UpdateLayerTest : public GameServerFixture {
protected:
    // The writable Update/ folder leads the search paths, so a downloaded file wins over the
    // bundled one of the same name. The notice table is dropped here and in TearDown, so that no
    // test reads a table loaded by another.
    void SetUp() override {
        GameServerFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths(
            {writable() + "Update/", "Data", "Animation", "Audio", "Uncompressed"});
        NoticeTable::destroyInstance();
        setPlatformBridge({[this] { ++m_logins; }, nullptr});
        m_server.route("", [this](const FakeGameRequest& request) { return servePackage(request); });
    }

    // The screen goes first, while the bridge and server still exist. The bridge is then replaced
    // because its callback holds this fixture's pointer.
    void TearDown() override {
        if (m_layer) {
            m_layer->removeFromParentAndCleanup(true);
            m_layer->release();
        }
        setPlatformBridge({});
        NoticeTable::destroyInstance();
        GameServerFixture::TearDown();
    }

    // Packages by path; a path listed in m_failOnce fails its first download.
    FakeGameReply servePackage(const FakeGameRequest& request) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Counted before the outcome is chosen, so failed and held requests count as well.
        ++m_downloads[request.path];
        // erase() returns 1 the first time and 0 from then on. With "/ios/2.zip" listed, the first
        // request gets the 500 and the second the archive, and the count ends at 2.
        if (m_failOnce.erase(request.path) > 0) {
            return FakeGameReply::httpError(500);
        }
        if (m_holdDownloads) {
            return FakeGameReply::stalled();
        }
        auto found = m_packages.find(request.path);
        return found == m_packages.end() ? FakeGameReply::httpError(404) : FakeGameReply::raw(found->second);
    }

    void addPackage(const std::string& path, const std::string& file, const std::string& content) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packages[path] = gxZipArchive({GxZipEntry(file, content)});
    }

    // A path that was not requested gives 0, since operator[] adds a zero entry.
    int downloads(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_downloads[path];
    }

    // The screen on the running scene, its intro played, waiting for the store's answer.
    UpdateLayer* start() {
        m_layer = UpdateLayer::create(nullptr, 0);
        EXPECT_NE(m_layer, nullptr);
        // The fixture's own reference, so m_layer stays valid if the scene lets the screen go.
        // dropLayer() or TearDown gives it back.
        m_layer->retain();
        GameScene::getInstance()->addChild(m_layer);
        // Needs m_logins at 0 beforehand, which is why dropLayer() resets it for tests that start
        // several screens.
        EXPECT_EQ(m_logins, 0) << "the login waits for the intro";
        advance(1.1f);
        EXPECT_EQ(m_logins, 1);
        return m_layer;
    }

    // Logs in with token and steps the game until the version check that follows has been answered.
    UpdateLayer* startLoggedIn(const std::string& token = "tok-7") {
        start();
        PublishManager::getInstance()->onLoginResult(0, token.c_str());
        // The check is expected to be under way as soon as the login result returns, before any
        // step. Its answer is picked up by the steps in awaitCheck().
        EXPECT_TRUE(m_layer->isCheckingVersion());
        EXPECT_EQ(status(), "查询更新数据中");
        EXPECT_TRUE(awaitCheck());
        return m_layer;
    }

    bool awaitCheck() {
        return stepUntil([this] { return !m_layer->isCheckingVersion(); });
    }

    // Leaves m_layer null, so TearDown does not release the screen a second time, and a new
    // start() can follow in the same test.
    void dropLayer() {
        m_layer->removeFromParentAndCleanup(true);
        m_layer->release();
        m_layer = nullptr;
        m_logins = 0;
    }

    // Runs whole steps until at least the given time has passed, so it can overshoot by up to one:
    // 0.05 s takes two steps, about 0.067 s. Statuses passed on the way are not noted; stepUntil()
    // does that.
    void advance(float seconds) {
        for (float done = 0.0f; done < seconds; done += kStep) {
            director()->getScheduler()->update(kStep);
        }
    }

    // Steps the game until done holds, noting each new status on the way; false after the wall bound.
    bool stepUntil(const std::function<bool()>& done) {
        return gxPollUntil(done, [this] {
            director()->getScheduler()->update(kStep);
            noteStatus();
        });
    }

    // Repeats in a row are stored once, so "1/3" shown for many steps is one entry. A status
    // replaced within a single step is not seen.
    void noteStatus() {
        const std::string now = status();
        if (m_statuses.empty() || m_statuses.back() != now) {
            m_statuses.push_back(now);
        }
    }

    std::string status() const { return m_layer->getStatusLabel()->getString(); }

    // The status label's box lies in the 960 x 640 window, its centre where the screen puts it.
    bool statusInsideWindow() const {
        // The box is taken in the label's own coordinates and then transformed to world space, so
        // anchor, scale and parents are counted in. The width test keeps a label without any text
        // from passing.
        GxLabelTTF* label = m_layer->getStatusLabel();
        const GxRect box = GxRectApplyAffineTransform(
            GxRect(0.0f, 0.0f, label->getContentSize().width, label->getContentSize().height),
            label->nodeToWorldTransform());
        return label->getPosition().equals(GxPoint(854.0f, 19.0f)) && box.getMinX() >= 0.0f &&
               box.getMaxX() <= 960.0f && box.getMinY() >= 0.0f && box.getMaxY() <= 640.0f &&
               box.size.width > 0;
    }

    std::string caption() const {
        auto* label = dynamic_cast<GxLabelTTF*>(m_layer->getChildByTag(UpdateLayer::kCaptionTag));
        return label ? label->getString() : "";
    }

    // Looked up anew on each call and hung on the scene, not on the screen. Don't keep the pointer
    // across steps: a closed dialog is removed at a later step, and this then returns null.
    static CLayerConfirmationDialog* dialog() {
        return dynamic_cast<CLayerConfirmationDialog*>(
            GameScene::getInstance()->getChildByTag(UpdateLayer::kDialogTag));
    }

    static CLayerRetry* retryPopup() {
        const std::vector<CLayerRetry*> shown = popups();
        return shown.empty() ? nullptr : shown.front();
    }

    CLayerNoticeBoard* board() const {
        const std::vector<CLayerNoticeBoard*> boards = childrenOf<CLayerNoticeBoard>(m_layer);
        return boards.empty() ? nullptr : boards.front();
    }

    // Activates the menu's first item directly, without a touch. A failed ASSERT here leaves only
    // this helper, and the calling test goes on.
    void pressButton() {
        ASSERT_NE(m_layer->getActionButton(), nullptr);
        auto* item = dynamic_cast<GxMenuItem*>(m_layer->getActionButton()->getChildren()->objectAtIndex(0));
        ASSERT_NE(item, nullptr);
        item->activate();
    }

    // The update button is reached through the same getter, so the caption has to tell the two
    // apart.
    bool startButtonShown() const { return m_layer->getActionButton() && caption() == "开始游戏"; }

    int m_logins = 0;
    UpdateLayer* m_layer = nullptr;
    std::vector<std::string> m_statuses;
    std::mutex m_mutex;
    std::map<std::string, std::string> m_packages;
    std::map<std::string, int> m_downloads;
    std::set<std::string> m_failOnce;
    // When true, package requests stall instead of being answered. Set it before the login, while
    // no download can be reading it.
    bool m_holdDownloads = false;
};

TEST_F(UpdateLayerTest, WithoutUpdateTheStartButtonFadesInWithTheNoticeBoard) {
    // The reply's fields, as the tests here use them: 1 in the first asks for the data package,
    // the second is the number of image packages, the third the size in KB. All zeros means
    // nothing to update.
    m_server.reply(kCheck, FakeGameReply::raw("0#0#0"));
    startLoggedIn();
    EXPECT_EQ(m_server.lastRequest(kCheck).params["ver"], "0");
    EXPECT_EQ(status(), "");
    ASSERT_TRUE(startButtonShown());
    EXPECT_EQ(m_layer->getProgressBar(), nullptr);
    EXPECT_EQ(m_layer->getActionButton()->getOpacity(), 0) << "fading in";
    EXPECT_NE(board(), nullptr);
    // One step beyond the fade, so rounding in the summed steps cannot leave it just short of full
    // opacity.
    advance(UpdateLayer::kFadeSeconds + kStep);
    EXPECT_EQ(m_layer->getActionButton()->getOpacity(), 255);
    EXPECT_EQ(static_cast<GxLabelTTF*>(m_layer->getChildByTag(UpdateLayer::kCaptionTag))->getOpacity(), 255);
}

TEST_F(UpdateLayerTest, OneDataPackageShowsProgressThenTheLatestVersion) {
    m_server.reply(kCheck, FakeGameReply::raw("1#0#100"));
    addPackage("/xml.zip", "t_notice.xml", "<root><n ID=\"1\" text=\"更新后的公告\"/></root>");
    startLoggedIn();
    // A data package is fetched without asking: the bar is there right after the check, with no
    // button press.
    ASSERT_NE(m_layer->getProgressBar(), nullptr);
    EXPECT_EQ(status(), "查询更新数据中");
    ASSERT_TRUE(stepUntil([this] { return status() == "最新版本"; }));
    ASSERT_TRUE(startButtonShown());
    EXPECT_EQ(m_layer->getProgressBar(), nullptr);
    EXPECT_EQ(m_layer->getActionButton()->getOpacity(), 255) << "no fade after a download";
    ASSERT_NE(board(), nullptr);
    // The text comes from the zip served above, so the table must have been read after the
    // download was unpacked.
    EXPECT_EQ(board()->getNotices(), std::vector<std::string>{"更新后的公告"}) << "the downloaded table wins";
}

// The bar fills from the left: at 50 % its blue fill shows in the left half and the dark track in the
// right half, inside the frame (the test frame is 64 pixels wide, so the bar is a row or two high).
TEST_F(UpdateLayerTest, TheProgressBarFillsFromTheLeftInsideItsFrame) {
    m_server.reply(kCheck, FakeGameReply::raw("1#0#100"));
    m_holdDownloads = true;
    startLoggedIn();
    ASSERT_NE(m_layer->getProgressBar(), nullptr);
    // The held download's own reports are silenced: the test plays them.
    m_layer->getAssetsManager()->setDelegate(nullptr);
    m_layer->onProgress(50);
    refresh(2);
    // Design (330, 55) and (630, 55): a quarter and three quarters along the bar, 600 points wide at x 480.
    // The picture is shown whole in the 64-pixel frame, on a whole-pixel viewport.
    const float scale = 64.0f / 960.0f;
    // With scale 1/15 the picture is about 42.7 pixels high in the 64-pixel frame, leaving 10
    // whole pixels below it; 55 design points add 3, so row 13 is read. The two columns are 22 and
    // 42.
    const int row = static_cast<int>((64.0f - 640.0f * scale) / 2.0f) + static_cast<int>(55.0f * scale);
    const gxColor4B filled = readPixel(static_cast<int>(330.0f * scale), row);
    const gxColor4B empty = readPixel(static_cast<int>(630.0f * scale), row);
    // The two samples are compared with each other, not with fixed colours. At 50 % the fill ends
    // at x 480, between them.
    EXPECT_GT(filled.b - empty.b, 50) << savePng();
    EXPECT_GT(filled.g - empty.g, 30);
    m_layer->onProgress(100);
    refresh(2);
    // The same pixel that showed the track before; at 100 % the fill must have reached it.
    const gxColor4B full = readPixel(static_cast<int>(630.0f * scale), row);
    EXPECT_GT(full.b - empty.b, 50);
}

TEST_F(UpdateLayerTest, ThreeImagePackagesAreOfferedCountedAndInstalled) {
    m_server.reply(kCheck, FakeGameReply::raw("0#3#3584"));
    for (int n = 1; n <= 3; ++n) {
        addPackage("/ios/" + std::to_string(n) + ".zip", "picture_" + std::to_string(n) + ".txt", "x");
    }
    startLoggedIn();
    EXPECT_EQ(status(), "有更新包");
    EXPECT_EQ(caption(), "更新游戏");
    pressButton();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getTitle(), "更新详情");
    // 3584 KB / 1024 = 3.5, shown with three decimals.
    EXPECT_EQ(dialog()->getMessage(), "更新包数：3\n数据总量：3.500MB\n是否更新?");
    EXPECT_FALSE(dialog()->getPopWindowOnClose());

    dialog()->onConfirm();
    EXPECT_EQ(status(), "1/3");
    EXPECT_EQ(m_layer->getActionButton(), nullptr) << "no button during the download";
    // Starts the list again from the current status. Otherwise the entries noted during the
    // version check would come before "1/3".
    m_statuses = {status()};
    ASSERT_TRUE(stepUntil([this] { return startButtonShown(); }));
    EXPECT_EQ(m_statuses, (std::vector<std::string>{"1/3", "2/3", "3/3", "更新完成"}));
    EXPECT_EQ(dialog(), nullptr) << "the dialog went at the next step";
    EXPECT_TRUE(m_layer->getAssetsManager()->isUpToDate());
    EXPECT_TRUE(GxFileUtils::sharedFileUtils()->isFileExist(writable() + "Update/picture_3.txt"));
}

TEST_F(UpdateLayerTest, AFailedPackageIsRetriedAloneAfterTheDialog) {
    m_server.reply(kCheck, FakeGameReply::raw("0#3#3072"));
    for (int n = 1; n <= 3; ++n) {
        addPackage("/ios/" + std::to_string(n) + ".zip", "picture_" + std::to_string(n) + ".txt", "x");
    }
    // Set before the login, so that no download is reading the set while it is written.
    m_failOnce = {"/ios/2.zip"};
    startLoggedIn();
    pressButton();
    dialog()->onConfirm();
    ASSERT_TRUE(stepUntil([this] { return status() == "连接失败"; }));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getMessage(), "连接失败，是否再次尝试?");
    EXPECT_EQ(dialog()->getTitle(), "网络错误");
    // Packages count from 1, and the failed one stays current; the retry therefore resumes at
    // "2/3" and not at the first.
    EXPECT_EQ(m_layer->getCurrentPackage(), 2);

    dialog()->onConfirm();
    EXPECT_EQ(status(), "2/3");
    // Gives the confirmed dialog time to be removed. The status wait comes after this, so a later
    // dialog would not be mistaken for the old one.
    advance(2 * kStep);
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_TRUE(stepUntil([this] { return status() == "更新完成"; }));
    EXPECT_EQ(downloads("/ios/1.zip"), 1) << "the first package stays installed";
    EXPECT_EQ(downloads("/ios/2.zip"), 2);
    EXPECT_EQ(downloads("/ios/3.zip"), 1);
}

TEST_F(UpdateLayerTest, CancellingTheDetailsKeepsTheUpdateButton) {
    m_server.reply(kCheck, FakeGameReply::raw("0#1#10"));
    startLoggedIn();
    pressButton();
    ASSERT_NE(dialog(), nullptr);
    dialog()->onCancel();
    // The cancelled dialog, too, is gone only after a step; the button and status must survive it.
    advance(2 * kStep);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(caption(), "更新游戏");
    EXPECT_EQ(status(), "有更新包");
    pressButton();
    EXPECT_NE(dialog(), nullptr) << "pressing again shows the details again";
}

// One way for the version check to fail. In the refused case the reply is not fetched, as the
// address points at another port.
struct CheckFailure {
    const char* name;
    FakeGameReply reply;
    // The server's address is a port that refuses connections.
    bool refused = false;
};

// Each failure leaves the retry dialog up frame after frame; its confirm checks again, and a check that
// then succeeds leads to the start button, whose press creates the account.
TEST_F(UpdateLayerTest, AFailedOrUnreadableCheckLeavesTheRetryUpAndRetryingChecksAgain) {
    // The updater gives a stalled reply up after five seconds without a byte.
    const CheckFailure failures[] = {{"refused", FakeGameReply::raw("0#0#0"), true},
                                     {"server error", FakeGameReply::httpError(500)},
                                     {"stalled", FakeGameReply::stalled()},
                                     {"garbage", FakeGameReply::raw("<html>#sign in#</html>")},
                                     {"too short", FakeGameReply::raw("1#2")}};
    m_server.reply("User/CreatUser", FakeGameReply::success("10001#pw"));
    for (const CheckFailure& failure : failures) {
        SCOPED_TRACE(failure.name);
        // Declared outside the if, so that it lives through both refused checks of that case.
        GxRefusingPort port;
        if (failure.refused) {
            ASSERT_TRUE(setServerAddress("127.0.0.1:" + std::to_string(port.port())));
        }
        m_server.script(kCheck, {failure.reply, FakeGameReply::raw("0#0#0")});
        // Requests pile up over the cases, so each case compares with the count at its start: the
        // failed check and the retried one make two more.
        const size_t checks = m_server.requests(kCheck).size();
        startLoggedIn();
        EXPECT_EQ(status(), "连接失败");
        // A third of a second of steps, to show that the dialog is not removed again by the step
        // that follows it.
        advance(10 * kStep);
        ASSERT_NE(dialog(), nullptr) << "the dialog stays up";
        EXPECT_EQ(dialog()->getMessage(), "连接失败，是否再次尝试?");
        EXPECT_EQ(m_layer->getActionButton(), nullptr);

        if (failure.refused) {
            // Refused again: a fresh dialog, which the first one's removal must not take.
            dialog()->onConfirm();
            ASSERT_TRUE(awaitCheck());
            advance(10 * kStep);
            EXPECT_EQ(status(), "连接失败");
            EXPECT_NE(dialog(), nullptr);
            // The real address has to be back before the next case, which needs the server to
            // answer. The rest of the loop is skipped, because no check succeeded here.
            ASSERT_TRUE(setServerAddress(m_server.address()));
            dropLayer();
            continue;
        }
        dialog()->onConfirm();
        ASSERT_TRUE(awaitCheck());
        EXPECT_EQ(m_server.requests(kCheck).size(), checks + 2);
        EXPECT_TRUE(startButtonShown());
        advance(2 * kStep);
        EXPECT_EQ(dialog(), nullptr);
        const size_t creations = m_server.requests("User/CreatUser").size();
        pressButton();
        // The step function is empty: the request must go out without any further game step.
        EXPECT_TRUE(gxPollUntil([&] { return m_server.requests("User/CreatUser").size() == creations + 1; },
                                [] {}, kWallTimeout));
        dropLayer();
    }
}

TEST_F(UpdateLayerTest, TheScreenKeepsDrawingWhileTheCheckStalls) {
    m_server.reply(kCheck, FakeGameReply::stalled());
    start();
    PublishManager::getInstance()->onLoginResult(0, "tok-7");
    // Makes sure the check has reached the server, so the frames counted from here on fall into
    // the stall.
    ASSERT_TRUE(m_server.waitForRequests(1, kWallTimeout));
    const unsigned int before = director()->getTotalFrames();
    int checking = 0;
    // Uses refresh() instead of stepUntil(), because this test is about drawn frames. The loop
    // ends when the updater gives the stalled reply up.
    ASSERT_TRUE(gxPollUntil([this] { return !m_layer->isCheckingVersion(); },
                            [&] {
                                if (status() == "查询更新数据中") {
                                    ++checking;
                                    EXPECT_TRUE(statusInsideWindow());
                                }
                                refresh(2);
                            }));
    EXPECT_GE(director()->getTotalFrames() - before, 30u) << "frames went on during the stalled check";
    EXPECT_GE(checking, 15) << "showing the checking status";
    EXPECT_EQ(status(), "连接失败");
}

TEST_F(UpdateLayerTest, AScreenLeftDuringAStalledCheckGoesAtOnce) {
    m_server.reply(kCheck, FakeGameReply::stalled());
    start();
    PublishManager::getInstance()->onLoginResult(0, "tok-7");
    ASSERT_TRUE(m_server.waitForRequests(1, kWallTimeout));
    const auto started = std::chrono::steady_clock::now();
    dropLayer();
    // Three seconds is less than the five after which a stalled reply is given up, so a removal
    // that waited for the check to end would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    // Steps on after the screen has gone, to show that nothing of the abandoned check still calls
    // it.
    advance(0.5f);
}

TEST_F(UpdateLayerTest, WithoutAServerAddressTheStartOffersTheRetry) {
    clearServerAddress();
    // Also expects the checking state right after the login, so the missing address has to come
    // out as a failed check in a later step.
    startLoggedIn();
    EXPECT_EQ(status(), "连接失败");
    advance(2 * kStep);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(m_server.requestCount(), 0u);
}

TEST_F(UpdateLayerTest, AFailedLoginOffersARetryWhoseResultReachesTheScreen) {
    m_server.reply(kCheck, FakeGameReply::raw("0#0#0"));
    start();
    // A result other than 0 is a failure, and its text then serves as status and as the popup's
    // message. No version check may follow.
    PublishManager::getInstance()->onLoginResult(1, "登录失败");
    EXPECT_EQ(status(), "登录失败");
    CLayerRetry* retry = retryPopup();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->getMessage(), "登录失败");
    EXPECT_EQ(retry->getTitle(), "登录失败");
    EXPECT_EQ(m_server.requestCount(), 0u);

    // Asks the store again at once, without the intro, which brings the login count to 2.
    retry->onRetry();
    EXPECT_EQ(m_logins, 2);
    EXPECT_EQ(retryPopup(), nullptr);
    PublishManager::getInstance()->onLoginResult(0, "tok-second");
    ASSERT_TRUE(awaitCheck());
    EXPECT_EQ(m_server.requestCount(), 1u) << "the second result checks the version";
    EXPECT_TRUE(startButtonShown());
}

TEST_F(UpdateLayerTest, EveryStartPressSendsTheStoreToken) {
    m_server.reply(kCheck, FakeGameReply::raw("0#0#0"));
    // Answered but never delivered: the test steps no HTTP delivery, so nothing follows the creation.
    m_server.reply("User/CreatUser", FakeGameReply::success("10001#pw"));
    startLoggedIn("tok-42");
    pressButton();
    pressButton();
    // Three requests: the version check and one account creation for each press.
    ASSERT_TRUE(m_server.waitForRequests(3, kWallTimeout));
    const std::vector<FakeGameRequest> creations = m_server.requests("User/CreatUser");
    for (const FakeGameRequest& request : creations) {
        EXPECT_EQ(request.params.at("token"), "tok-42");
        EXPECT_EQ(request.params.at("from"), "4");
        EXPECT_EQ(request.params.at("platform"), "ios");
    }
    EXPECT_EQ(creations.size(), 2u);
    EXPECT_TRUE(startButtonShown()) << "the button stays";
}

TEST_F(UpdateLayerTest, WithoutItsIntroTheLoginStartsAtOnce) {
    // Leaves out the Animation folder, among others, so the intro cannot be loaded. start() is of
    // no use here, since it expects no login before the intro has played.
    GxFileUtils::sharedFileUtils()->setSearchPaths({"Data", "Uncompressed"});
    m_layer = UpdateLayer::create(nullptr, 0);
    m_layer->retain();
    GameScene::getInstance()->addChild(m_layer);
    EXPECT_EQ(m_logins, 1);
}

TEST_F(UpdateLayerTest, AReportAfterTheScreenWentReachesNothing) {
    m_server.reply(kCheck, FakeGameReply::raw("1#0#100"));
    addPackage("/xml.zip", "t_notice.xml", "<root/>");
    startLoggedIn();
    // Both requests have arrived but no step has been run since the check was answered, so the
    // download's report is still to come when the screen goes.
    ASSERT_TRUE(m_server.waitForRequests(2, kWallTimeout)) << "the check and the download";
    m_layer->removeFromParentAndCleanup(true);
    m_layer->release();
    m_layer = nullptr;
    // The download's report, had the screen stayed its delegate, would reach freed memory here.
    advance(0.5f);
    // The store's answer can also come late; with the screen gone, no new check may reach the
    // server.
    PublishManager::getInstance()->onLoginResult(0, "late");
    EXPECT_EQ(m_server.requestCount(), 2u) << "a late login result starts nothing";
}

}  // namespace
}  // namespace gx::test
