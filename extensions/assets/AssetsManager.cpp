/*
 * Updates installed packages from a server: a version check fetches a short reply and decides what
 * is out of date, and each update() call then downloads, compares, unpacks and installs one
 * package. update() and the callback form of checkUpdate() work on m_thread, and their results,
 * delegate calls and version records go back through m_scheduler. m_busy admits one such run at a
 * time. m_targetVersion stays -1 until a reply has been understood. A check has to come before
 * update(), which acts on the pending flags the check sets.
 */
#include "extensions/assets/AssetsManager.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxLog.h"
#include "engine/files/GxFileUtils.h"
#include "engine/files/GxUserDefault.h"
#include "engine/platform/linux/GxFileSystem.h"
#include "extensions/assets/AssetsFileOperations.h"
#include "extensions/assets/AssetsUnzip.h"

namespace gx::extension {

int assetsManagerStopFunc(void* manager, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

namespace {

constexpr const char* kDataPackageName = "xml";
constexpr const char* kPlatform = "ios";
constexpr mode_t kOwnFolderMode = 0700;
// Abort a transfer when less than 1 byte per second arrives for 5 seconds.
constexpr long kLowSpeedLimit = 1;
constexpr long kLowSpeedTime = 5;
// A version reply is a few numbers and digests; more is no reply of the game server.
constexpr size_t kMaxVersionReply = 64 * 1024;
constexpr size_t kSha256HexLength = 64;
constexpr size_t kDigestChunk = 64 * 1024;

// Process-wide, as the progress reports read it: the last percentage handed to the main thread.
std::atomic<int> g_lastPercent{0};

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

struct DigestCleanup {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// The options both transfers share: peers verified, no signals, a stalled transfer given up, and the
// manager's destruction cutting the transfer short (the download's progress function does that too).
void configureTransfer(CURL* handle, const std::string& url, long connectionTimeout, void* manager) {
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // 0 leaves libcurl's own connection timeout in force.
    if (connectionTimeout != 0) {
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, connectionTimeout);
    }
    // Transfers run on a worker thread too, and libcurl's signal-based timeouts do not suit a
    // program with several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedLimit);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kLowSpeedTime);
    // libcurl calls the transfer function only while NOPROGRESS is 0; without this line m_quit
    // would go unnoticed until the transfer ended.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &assetsManagerStopFunc);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, manager);
}

// Runs the transfer; true only when it completed with HTTP status 200, so an error page is never taken
// for a reply or a package.
bool performTransfer(CURL* handle, const char* what) {
    const CURLcode code = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
        GxLog("update: the %s failed: %s", what, curl_easy_strerror(code));
        return false;
    }
    if (status != 200) {
        GxLog("update: the %s was answered with HTTP status %ld", what, status);
        return false;
    }
    return true;
}

size_t writeToFile(char* data, size_t size, size_t count, void* file) {
    // fwrite counts whole items, so the product is the number of bytes taken. After a short write
    // it is less than libcurl passed in, which makes libcurl fail the transfer.
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

std::vector<std::string> splitReply(const std::string& reply) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // Empty pieces are dropped, so "12##5#" gives "12" and "5". After the last piece start lies
    // one past the end of the reply, which stops the loop.
    while (start <= reply.size()) {
        size_t end = reply.find('#', start);
        if (end == std::string::npos) {
            end = reply.size();
        }
        if (end > start) {
            pieces.push_back(reply.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces;
}

// A version or size of the reply: decimal digits within int, with the blanks a server may leave around
// them (a closing newline); none for anything else. A page that is no reply (a captive portal's sign-in
// page, whose colours hold '#') must not read as version 0, which wipes the installed packages, and a
// negative version would have the image packages counted up forever.
std::optional<int> countOf(const std::string& piece) {
    const char* const kBlanks = " \t\r\n";
    const size_t first = piece.find_first_not_of(kBlanks);
    // The digit test turns away a minus sign, which from_chars would accept.
    if (first == std::string::npos || !std::isdigit(static_cast<unsigned char>(piece[first]))) {
        return std::nullopt;
    }
    const char* const end = piece.data() + piece.find_last_not_of(kBlanks) + 1;
    int value = 0;
    const auto [stop, error] = std::from_chars(piece.data() + first, end, value);
    // A number too large for int sets error, and anything after the digits leaves stop short of
    // end. "7" with a closing newline gives 7, while "7 8" and "7a" give nothing.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// The reply's data version, image version and size in KiB, when its first three pieces are counts.
std::optional<std::array<int, 3>> countsOf(const std::vector<std::string>& pieces) {
    std::array<int, 3> counts{};
    for (size_t i = 0; i < counts.size(); ++i) {
        // The range test comes first, so a reply with fewer than three pieces yields no counts
        // instead of a read past the vector.
        const std::optional<int> count = i < pieces.size() ? countOf(pieces[i]) : std::nullopt;
        if (!count) {
            return std::nullopt;
        }
        counts[i] = *count;
    }
    return counts;
}

bool isHexDigest(const std::string& text) {
    if (text.size() != kSha256HexLength) {
        return false;
    }
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

std::string lowercase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The file's SHA-256 in lowercase hex; empty when it cannot be read.
std::string sha256OfFile(const std::string& path) {
    FileHandle file(std::fopen(path.c_str(), "rb"));
    std::unique_ptr<EVP_MD_CTX, DigestCleanup> context(EVP_MD_CTX_new());
    if (!file || !context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
        return {};
    }
    std::vector<unsigned char> buffer(kDigestChunk);
    size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
        if (EVP_DigestUpdate(context.get(), buffer.data(), read) != 1) {
            return {};
        }
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    // fread returns 0 at the end and on an error alike, so ferror is what keeps a partly read file
    // from yielding a digest.
    if (std::ferror(file.get()) || EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
        return {};
    }
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned i = 0; i < length; ++i) {
        // The high four bits come first: the byte 0xA7 adds "a7", and the 32 bytes of a SHA-256
        // make 64 characters.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xF];
    }
    return hex;
}

// stat follows links, so a link to a folder counts as a folder here, unlike in ensureDirectory.
bool isFolder(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// libcurl calls this on the thread that runs the transfer. A non-zero result aborts the transfer,
// and performTransfer then returns false.
int assetsManagerStopFunc(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Lets the manager's destruction cut a transfer short instead of waiting for it.
    return static_cast<AssetsManager*>(data)->m_quit ? 1 : 0;
}

int assetsManagerProgressFunc(void* data, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t,
                              curl_off_t) {
    auto* manager = static_cast<AssetsManager*>(data);
    if (assetsManagerStopFunc(data, 0, 0, 0, 0) != 0) {
        return 1;
    }
    // The total is 0 while the size is unknown, and that reads as 0 percent. 512 of 2048 bytes
    // give 25.
    const int percent =
        downloadTotal > 0 ? static_cast<int>(static_cast<double>(downloaded) / downloadTotal * 100.0) : 0;
    // libcurl calls far more often than the percentage moves, so a report is queued only when the
    // whole number changes.
    if (percent != g_lastPercent.load()) {
        g_lastPercent = percent < 0 ? 0 : percent;
        manager->handOver([](AssetsManager& self) {
            if (self.m_delegate) {
                // The value is read when the report runs, so reports that piled up deliver the
                // newest percentage, possibly the same one more than once.
                self.m_delegate->onProgress(g_lastPercent.load());
            }
        });
    }
    return 0;
}

AssetsManager::AssetsManager(const std::string& packageUrl, const std::string& versionFileUrl,
                             const std::string& storagePath)
    : m_storagePath(gxFolderPath(storagePath)),
      m_packageUrl(packageUrl),
      m_versionFileUrl(versionFileUrl),
      m_scheduler(GxDirector::sharedDirector()->getScheduler()),
      m_self(std::make_shared<AssetsManager*>(this)) {
    // The worker thread posts to the scheduler, so the manager keeps its own reference until that
    // thread has been joined in the destructor.
    m_scheduler->retain();
    // Here on the main thread, not implicitly in the download thread's first transfer.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    checkStorageDirectory();
}

AssetsManager::~AssetsManager() {
    // Set before the join, so a running transfer aborts at its next progress call. An install that
    // is past its download does not look at m_quit, and the join waits until it is done.
    m_quit = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    *m_self = nullptr;
    // The thread has ended and the shared pointer is null by now, so work still queued by
    // handOver() skips itself instead of reaching a destroyed manager.
    m_scheduler->release();
    curl_global_cleanup();
}

bool AssetsManager::checkUpdate() {
    if (!mayCheck()) {
        return false;
    }
    // Blocks the caller for the whole transfer and applies the reply on the same thread.
    return applyVersionReply(fetchVersionReply(versionRequestUrl()));
}

void AssetsManager::checkUpdate(std::function<void(bool)> onChecked) {
    // mayCheck() is tested first, so a check it refuses does not take m_busy. The exchange tests
    // and sets the flag in one step.
    if (!mayCheck() || m_busy.exchange(true)) {
        // A refusal is answered through the scheduler as well, so onChecked does not run inside
        // this call.
        handOver([onChecked = std::move(onChecked)](AssetsManager&) { onChecked(false); });
        return;
    }
    // A thread whose work has ended is still joinable, and assigning to a joinable std::thread
    // terminates the program.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // Built before the thread starts because it reads the user defaults; the worker gets its own
    // copy of the string.
    const std::string url = versionRequestUrl();
    auto work = [this, url, onChecked]() mutable {
        std::optional<std::string> reply = fetchVersionReply(url);
        // Cleared before the answer is queued, so the answer may start an update at once.
        m_busy = false;
        // Applying the reply may reset the storage folder, change members and call the delegate,
        // so it is left to the scheduler and not done on the worker.
        handOver([reply = std::move(reply), onChecked = std::move(onChecked)](AssetsManager& self) {
            onChecked(self.applyVersionReply(reply));
        });
    };
    try {
        m_thread = std::thread(std::move(work));
    } catch (const std::system_error& error) {
        GxLog("update: cannot start the version check's thread: %s", error.what());
        m_busy = false;
        // work was given a copy of onChecked, so the original can still be called after the thread
        // failed to start.
        handOver([onChecked](AssetsManager& self) {
            self.reportNow(NetworkFailed);
            onChecked(false);
        });
    }
}

bool AssetsManager::mayCheck() const {
    if (m_versionFileUrl.empty()) {
        GxLog("update: no server address is set, so there is no version to check");
        return false;
    }
    // A failed or unreadable check leaves -1 in place and may be repeated. After a good one,
    // further checks are refused.
    return m_targetVersion == -1;
}

std::string AssetsManager::versionRequestUrl() {
    // Records cleared a moment ago still read as before until the next scheduler step.
    const int installedImage = m_recordsCleared ? 0 : getImageVersion();
    // The version is appended directly to the address: with image version 5 installed it ends in
    // "5&platform=ios".
    return m_versionFileUrl + std::to_string(installedImage) + "&platform=" + kPlatform;
}

std::optional<std::string> AssetsManager::fetchVersionReply(const std::string& url) {
    std::string reply;
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        return std::nullopt;
    }
    configureTransfer(handle.get(), url, m_connectionTimeout, this);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, &AssetsManager::getVersionCallback);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, static_cast<void*>(&reply));
    if (!performTransfer(handle.get(), "version check")) {
        return std::nullopt;
    }
    return reply;
}

bool AssetsManager::applyVersionReply(const std::optional<std::string>& reply) {
    if (!reply) {
        reportNow(NetworkFailed);
        return false;
    }
    // A check that succeeded meanwhile (a second answer) changes nothing.
    if (m_targetVersion != -1) {
        return false;
    }
    const int installedData = m_recordsCleared ? 0 : getDataVersion();
    int installedImage = m_recordsCleared ? 0 : getImageVersion();
    const std::vector<std::string> pieces = splitReply(*reply);
    const std::optional<std::array<int, 3>> counts = countsOf(pieces);
    if (!counts) {
        GxLog("update: the version reply does not start with three whole numbers");
        return false;
    }
    const auto [serverData, serverImage, sizeKiB] = *counts;
    // From here on mayCheck() answers false. update() replaces the 0 with the version it is about
    // to install.
    m_targetVersion = 0;
    m_serverDataVersion = serverData;
    m_serverImageVersion = serverImage;
    // KiB to MiB: 1536 gives 1.5.
    m_packageSize = static_cast<float>(sizeKiB) / 1024.0f;
    readDigests(pieces);
    // Any difference counts, so a data version lower than the installed one is fetched as well.
    m_dataUpdatePending = serverData != installedData;
    m_imageUpdatePending = serverImage != installedImage;

    // The server went back: start from scratch and fetch every image package up to its version.
    if (serverImage < installedImage) {
        resetStorage();
        // The records now count as 0, so both flags are worked out again against 0. With image
        // version 7 installed and 4 on the server, the base becomes 0 and packages 1 to 4 are
        // installed in turn.
        m_dataUpdatePending = serverData != 0;
        m_imageUpdatePending = serverImage != 0;
        installedImage = 0;
    }
    if (m_dataUpdatePending || m_imageUpdatePending) {
        // The image version already in place, from which update() counts up.
        m_imageVersionBase = installedImage;
        return true;
    }
    reportNow(NoNewVersion);
    return false;
}

// Installs one package per call, data before images. With data pending, an image base of 3 and a
// server image version of 5, three successful calls install "xml", "4" and "5".
void AssetsManager::update() {
    if (m_busy.exchange(true)) {
        return;
    }
    // A finished run's thread has at most its last report left to queue.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_packageUrl.empty() || m_storagePath.empty()) {
        // A way out that starts no thread has to clear m_busy itself, or later runs would be
        // refused.
        m_busy = false;
        return;
    }
    if (m_dataUpdatePending) {
        m_packageName = kDataPackageName;
        m_targetVersion = m_serverDataVersion;
    } else if (m_imageUpdatePending) {
        // Image packages go up one number at a time and do not jump to the server's version.
        m_targetVersion = m_imageVersionBase + 1;
        m_packageName = std::to_string(m_targetVersion);
    } else {
        m_busy = false;
        return;
    }
    try {
        m_thread = std::thread(&AssetsManager::downloadAndUncompress, this);
    } catch (const std::system_error& error) {
        GxLog("update: cannot start the download thread: %s", error.what());
        m_busy = false;
        handOverError(NetworkFailed);
    }
}

int AssetsManager::getDataVersion() {
    return GxUserDefault::sharedUserDefault()->getIntegerForKey(kDataVersionKey, 0);
}

int AssetsManager::getImageVersion() {
    return GxUserDefault::sharedUserDefault()->getIntegerForKey(kImageVersionKey, 0);
}

void AssetsManager::setDataVersion(int version) {
    doSetRecord(kDataVersionKey, version);
}

void AssetsManager::setImageVersion(int version) {
    doSetRecord(kImageVersionKey, version);
}

void AssetsManager::clearVersionRecords() {
    setDataVersion(0);
    setImageVersion(0);
    // Makes the checks take both versions as 0 while the queued writes are still waiting.
    m_recordsCleared = true;
}

void AssetsManager::doSetRecord(const std::string& key, int value) {
    // Not tied to the manager: an installed package stays recorded even when the manager goes first.
    m_scheduler->performAfterDelay(
        [key, value] {
            // This runs from the scheduler, so an install on the download thread does not touch
            // the user defaults itself. key and value are copies, as the caller's are gone by
            // then.
            GxUserDefault* defaults = GxUserDefault::sharedUserDefault();
            defaults->setIntegerForKey(key.c_str(), value);
            defaults->flush();
        },
        0.0f);
}

void AssetsManager::checkStorageDirectory() {
    if (m_storagePath.empty() || isFolder(m_storagePath)) {
        return;
    }
    if (!gxMakeFolders(m_storagePath.substr(0, m_storagePath.size() - 1), kOwnFolderMode)) {
        GxLog("update: cannot make the storage folder");
    }
    // The folder was missing, so no installed package can be in it, and old records would make a
    // check pass over packages that are needed. This holds even when the folder could not be made.
    clearVersionRecords();
}

void AssetsManager::resetStorage() {
    clearVersionRecords();
    const std::string writable = GxFileUtils::sharedFileUtils()->getWritablePath();
    if (!removePathInside(writable, m_storagePath)) {
        GxLog(
            "update: the storage folder is not strictly inside the writable folder, or cannot be "
            "removed; installing over it");
    }
    // Makes the folder again after its removal; when the removal failed and the folder is still
    // there, nothing happens.
    checkStorageDirectory();
}

bool AssetsManager::createTempFolder() {
    // Files left by an interrupted run would otherwise be copied into the storage folder along
    // with the new package.
    removeTempFolder();
    return createDirectory(tempFolder(), kOwnFolderMode);
}

void AssetsManager::removeTempFolder() {
    removePath(tempFolder());
}

std::string AssetsManager::packageUrl() const {
    // The data package is the base address plus "xml.zip"; image version 5 is the base address
    // plus "ios/5.zip".
    if (m_packageName == kDataPackageName) {
        return m_packageUrl + m_packageName + ".zip";
    }
    return m_packageUrl + kPlatform + "/" + m_packageName + ".zip";
}

void AssetsManager::readDigests(const std::vector<std::string>& pieces) {
    m_digests.clear();
    // The first three pieces are the counts. Later ones have the form name=digest, such as "4="
    // and 64 hex digits; pieces of another form are skipped, and a repeated name keeps its last
    // digest.
    for (size_t i = 3; i < pieces.size(); ++i) {
        const size_t equals = pieces[i].find('=');
        if (equals == std::string::npos || equals == 0) {
            continue;
        }
        const std::string digest = pieces[i].substr(equals + 1);
        if (isHexDigest(digest)) {
            // Lowered to match the lowercase hex that sha256OfFile writes, as the two are compared
            // as plain strings.
            m_digests[pieces[i].substr(0, equals)] = lowercase(digest);
        }
    }
}

std::optional<UpdateErrorCode> AssetsManager::downLoad() {
    if (!createTempFolder()) {
        return CreateFileFailed;
    }
    FileHandle file(std::fopen(tempPackage().c_str(), "wb"));
    if (!file) {
        return CreateFileFailed;
    }
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        return NetworkFailed;
    }
    configureTransfer(handle.get(), packageUrl(), m_connectionTimeout, this);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, &writeToFile);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, static_cast<void*>(file.get()));
    // Has to follow configureTransfer(), which puts the plain stop function in the same option.
    curl_easy_setopt(handle.get(), CURLOPT_XFERINFOFUNCTION, &assetsManagerProgressFunc);
    const bool fetched = performTransfer(handle.get(), "package download");
    // The handle still refers to the open file, so it goes before the file is closed.
    handle.reset();
    // Buffered bytes may not be written until fclose, so its result counts as well. release()
    // keeps FileCloser from closing the file a second time.
    const bool written = std::fclose(file.release()) == 0;
    if (!fetched || !written) {
        return NetworkFailed;
    }
    return std::nullopt;
}

bool AssetsManager::unzipPackage() {
    return unzipPackageInto(tempPackage(), tempFolder());
}

bool AssetsManager::matchesAnnouncedDigest() {
    const auto announced = m_digests.find(m_packageName);
    // Without an announced digest there is nothing to compare, and the package goes on to
    // unpacking.
    if (announced == m_digests.end()) {
        return true;
    }
    if (sha256OfFile(tempPackage()) == announced->second) {
        return true;
    }
    GxLog("update: package %s does not match the digest the server announced", m_packageName.c_str());
    return false;
}

void AssetsManager::downloadAndUncompress() {
    const std::optional<UpdateErrorCode> failure = install();
    // Cleared before the report is queued, so the report may start the next run.
    m_busy = false;
    if (failure) {
        handOverError(*failure);
        return;
    }
    handOver([](AssetsManager& self) {
        if (self.m_delegate) {
            self.m_delegate->onSuccess();
        }
    });
}

// Runs on the download thread in a fixed order: fetch, compare, unpack aside, copy into place,
// record. A failure before the copy leaves the storage folder untouched. One during the copy can
// leave some files replaced, but the version stays unrecorded and pending, so the next update()
// fetches the package again.
std::optional<UpdateErrorCode> AssetsManager::install() {
    if (const auto failure = downLoad()) {
        return failure;
    }
    if (!matchesAnnouncedDigest()) {
        return NetworkFailed;
    }
    if (!unzipPackage()) {
        removeTempFolder();
        return UncompressFailed;
    }
    // copyPath() below takes every entry of the temporary folder, and the archive itself is not to
    // be installed with its contents.
    removePath(tempPackage());
    // Nothing is recorded until every file is in place and on the disk.
    if (!copyPath(tempFolder(), m_storagePath)) {
        GxLog("update: package %s cannot be copied into the storage folder", m_packageName.c_str());
        removeTempFolder();
        return UncompressFailed;
    }
    recordInstall();
    removeTempFolder();
    return std::nullopt;
}

void AssetsManager::recordInstall() {
    if (m_packageName == kDataPackageName) {
        setDataVersion(m_targetVersion);
        // The pending flags and the base are written on the download thread; update() joins that
        // thread before it reads them.
        m_dataUpdatePending = false;
    } else {
        setImageVersion(m_targetVersion);
        m_imageVersionBase = m_targetVersion;
        // The flag stays set until the server's version is reached: with 5 on the server it
        // survives the install of 4 and is cleared by that of 5.
        if (m_targetVersion == m_serverImageVersion) {
            m_imageUpdatePending = false;
        }
    }
    // Names resolved before the install may now have a file in the storage folder.
    m_scheduler->performAfterDelay([] { GxFileUtils::sharedFileUtils()->purgeCachedEntries(); }, 0.0f);
}

size_t AssetsManager::getVersionCallback(char* data, size_t size, size_t count, void* reply) {
    auto* text = static_cast<std::string*>(reply);
    const size_t bytes = size * count;
    // The text is kept within the limit, so the subtraction cannot wrap. Returning 0 for a piece
    // that holds bytes makes libcurl fail the transfer.
    if (bytes > kMaxVersionReply - text->size()) {
        return 0;
    }
    text->append(data, bytes);
    return bytes;
}

void AssetsManager::handOver(std::function<void(AssetsManager&)> work) {
    // The closure holds the shared pointer m_self and not this, so it can outlive the manager. The
    // destructor nulls the pointer on the main thread, where the closure runs too, so the manager
    // cannot go between the test and the call.
    m_scheduler->performAfterDelay(
        [self = m_self, work = std::move(work)] {
            if (*self) {
                work(**self);
            }
        },
        0.0f);
}

// Calls the delegate at once, so it belongs on the main thread; the download thread goes through
// handOverError().
void AssetsManager::reportNow(UpdateErrorCode error) {
    if (m_delegate) {
        m_delegate->onError(error);
    }
}

void AssetsManager::handOverError(UpdateErrorCode error) {
    handOver([error](AssetsManager& self) { self.reportNow(error); });
}

}  // namespace gx::extension
