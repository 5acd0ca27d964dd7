// Version replies of the game server ("data#image#KiB", then digests) as the resource updater's check
// reads them: the input is the body of a 200 reply from a loopback server. Installed before each reply:
// data 3, image 5, and a file in the storage folder. A reply whose first three values (empty pieces
// skipped) are not all numbers is answered false without a report and changes nothing; otherwise the
// plan follows the numbers: the image packages to fetch count up from a base below the server's version.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/files/GxUserDefault.h"
#include "engine/platform/linux/GxDefaultsFile.h"
#include "engine/platform/linux/GxWritableFolder.h"
#include "extensions/assets/AssetsManager.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzReplyServer.h"
#include "fuzz/support/GxFuzzScratch.h"
#include "tests/support/GxTempDir.h"

namespace {

using gx::extension::AssetsManager;
using gx::extension::UpdateErrorCode;

// The check takes no longer reply; such replies fail as transfers.
constexpr size_t kMaxReply = 64 * 1024;
constexpr int kInstalledData = 3;
constexpr int kInstalledImage = 5;
constexpr const char* kKept = "from before";

class Reports : public gx::extension::AssetsManagerDelegateProtocol {
public:
    void onError(UpdateErrorCode errorCode) override { errors.push_back(errorCode); }
    std::vector<UpdateErrorCode> errors;
};

gx::fuzz::GxFuzzReplyServer* g_server = nullptr;
std::string g_storage;

// A count as a server writes it: decimal digits within int, blanks around them allowed.
std::optional<int> countOf(const std::string& piece) {
    const size_t first = piece.find_first_not_of(" \t\r\n");
    const size_t last = piece.find_last_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const std::string digits = piece.substr(first, last - first + 1);
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
    }
    errno = 0;
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    if (errno != 0 || value > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// The reply's first three values, when they are all counts.
std::optional<std::vector<int>> countsOf(const std::string& reply) {
    std::vector<int> counts;
    size_t start = 0;
    while (counts.size() < 3 && start < reply.size()) {
        size_t end = reply.find('#', start);
        if (end == std::string::npos) {
            end = reply.size();
        }
        const std::string piece = reply.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) {
            continue;
        }
        const std::optional<int> count = countOf(piece);
        if (!count) {
            return std::nullopt;
        }
        counts.push_back(*count);
    }
    if (counts.size() < 3) {
        return std::nullopt;
    }
    return counts;
}

void setInstalled(int data, int image) {
    gx::GxUserDefault* defaults = gx::GxUserDefault::sharedUserDefault();
    defaults->setIntegerForKey(AssetsManager::kDataVersionKey, data);
    defaults->setIntegerForKey(AssetsManager::kImageVersionKey, image);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static gx::fuzz::GxFuzzReplyServer server;
    g_server = &server;
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
    gx::GxWritableFolder::setPath(gx::fuzz::GxFuzzScratch::folder() + "writable/");
    gx::GxDefaultsFile::setPath(gx::fuzz::GxFuzzScratch::folder() + "writable/UserDefaults.plist");
    g_storage = gx::GxWritableFolder::getPath() + "Update/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxReply) {
        return 0;
    }
    const std::string reply(reinterpret_cast<const char*>(data), size);
    g_server->arm("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) +
                  "\r\nConnection: close\r\n\r\n" + reply);
    std::filesystem::remove_all(g_storage);
    gx::fuzz::GxFuzzScratch::write("writable/Update/old.png", reinterpret_cast<const uint8_t*>(kKept), 11);
    setInstalled(kInstalledData, kInstalledImage);

    const std::string server = "http://127.0.0.1:" + std::to_string(g_server->serverPort()) + "/";
    Reports reports;
    {
        AssetsManager manager(server, server + "check?ver=", g_storage);
        manager.setDelegate(&reports);
        const bool pending = manager.checkUpdate();
        const std::optional<std::vector<int>> counts = countsOf(reply);
        if (!counts) {
            GX_FUZZ_CHECK(!pending && reports.errors.empty() && manager.isUpToDate());
            GX_FUZZ_CHECK(gx::test::gxReadFile(g_storage + "old.png") == kKept);
        } else {
            const int serverData = (*counts)[0];
            const int serverImage = (*counts)[1];
            // An image version below the installed one starts over from nothing installed.
            const bool wentBack = serverImage < kInstalledImage;
            const int installedData = wentBack ? 0 : kInstalledData;
            const int installedImage = wentBack ? 0 : kInstalledImage;
            GX_FUZZ_CHECK(pending == (serverData != installedData || serverImage != installedImage));
            GX_FUZZ_CHECK(pending
                              ? reports.errors.empty()
                              : reports.errors == std::vector<UpdateErrorCode>{gx::extension::NoNewVersion});
            GX_FUZZ_CHECK(manager.getServerImageVersion() == serverImage);
            GX_FUZZ_CHECK(manager.hasDataUpdate() == (serverData != installedData));
            GX_FUZZ_CHECK(!pending || manager.getImageVersionBase() == installedImage);
            GX_FUZZ_CHECK(gx::test::gxExists(g_storage + "old.png") == !wentBack);
            const float sizeMB = manager.getPackageSizeMB();
            GX_FUZZ_CHECK(std::isfinite(sizeMB) && sizeMB >= 0.0f);
            // One answered check is all a manager asks.
            GX_FUZZ_CHECK(!pending || !manager.checkUpdate());
        }
        // The records the check cleared land, as at the next frame of the game.
        gx::GxDirector::sharedDirector()->getScheduler()->update(1.0f / 60.0f);
    }
    return 0;
}
