#pragma once

#include <curl/curl.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "extensions/assets/AssetsManagerDelegateProtocol.h"

namespace gx {
class GxScheduler;
}

namespace gx::extension {

// Brings the game's downloadable content up to date before login. Two versions are installed, kept in
// the user defaults: the data version (the XML tables, one package named "xml") and the image version
// (image packages 1, 2, 3, ..., each holding what changed since the one before). checkUpdate asks the
// server for the current versions; each update call then installs one package on a thread of its own:
// download into the temporary folder, check, unpack there, copy over the storage folder (which the game
// searches first), and record the version. The owner chains update calls from onSuccess until
// isUpToDate.
//
// The version reply is "data#image#KiB", e.g. "4#17#2380". A server may add, after the third value,
// pieces "<package>=<SHA-256 in hex>" ("xml=9f86...", "6=ab01..."); a package with such a digest is
// installed only when its download matches it. Without digests packages install as they come.
//
// Main thread: every public operation and every report. The records change on the main thread too, at
// the scheduler step after the one asking (handed over like the reports), so they never change under a
// reader. The manager joins its thread when destroyed; reports still queued then are dropped, records are
// still written.
class AssetsManager {
public:
    static constexpr const char* kDataVersionKey = "current-data-version-code";
    static constexpr const char* kImageVersionKey = "current-image-version-code";
    static constexpr const char* kTempFolderName = "gx-update-temp-folder/";
    static constexpr const char* kTempPackageName = "gx-update-temp-package.zip";

    // packageUrl: the base the package names are appended to; versionFileUrl: the check's URL, to which the
    // installed image version is appended; storagePath: the folder packages are installed into, made
    // when missing (which clears both records). Main thread, with the director made.
    AssetsManager(const std::string& packageUrl = "", const std::string& versionFileUrl = "",
                  const std::string& storagePath = "");
    virtual ~AssetsManager();
    AssetsManager(const AssetsManager&) = delete;
    AssetsManager& operator=(const AssetsManager&) = delete;

    // Asks the server once (blocking the caller for the request): true when something is to be
    // installed. Reports NetworkFailed or NoNewVersion at once; a reply whose first three values are not
    // whole numbers (digits, blanks around them allowed) is answered false without a report and changes
    // nothing, and a later call asks again. After a true answer it asks no more. Without a version URL
    // (no server address) it answers false without a report, and logs why.
    virtual bool checkUpdate();
    // The same check without blocking: the request runs on the manager's thread, and at a later
    // scheduler step the reply is applied, its report made and onChecked told what checkUpdate would
    // have answered. Never calls onChecked inside the call; not at all once the manager is gone.
    void checkUpdate(std::function<void(bool)> onChecked);
    // Starts installing the next pending package, unless a run is in progress or nothing is pending.
    void update();

    bool isUpToDate() const { return !m_dataUpdatePending && !m_imageUpdatePending; }
    bool hasDataUpdate() const { return m_dataUpdatePending; }
    int getServerImageVersion() const { return m_serverImageVersion; }
    // The installed image version the next image package follows.
    int getImageVersionBase() const { return m_imageVersionBase; }
    float getPackageSizeMB() const { return m_packageSize; }

    // Not owned; null silences the reports.
    void setDelegate(AssetsManagerDelegateProtocol* delegate) { m_delegate = delegate; }
    // Seconds; 0 leaves libcurl's own default.
    void setConnectionTimeout(int seconds) { m_connectionTimeout = seconds; }

protected:
    int getDataVersion();
    int getImageVersion();
    void setDataVersion(int version);
    void setImageVersion(int version);
    void clearVersionRecords();
    // Hands the record to the main thread, where it is stored and the defaults written out.
    void doSetRecord(const std::string& key, int value);

    // Makes the storage folder when missing, clearing the records.
    void checkStorageDirectory();
    // Forgets everything installed: records cleared, the storage folder deleted (only when it lies
    // strictly inside the writable folder) and made anew.
    void resetStorage();
    bool createTempFolder();
    void removeTempFolder();

    std::optional<UpdateErrorCode> downLoad();
    bool unzipPackage();
    // The download thread's whole run.
    void downloadAndUncompress();

    static size_t getVersionCallback(char* data, size_t size, size_t count, void* reply);

private:
    friend int assetsManagerStopFunc(void* manager, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    friend int assetsManagerProgressFunc(void* manager, curl_off_t downloadTotal, curl_off_t downloaded,
                                         curl_off_t uploadTotal, curl_off_t uploaded);

    std::string tempFolder() const { return m_storagePath + kTempFolderName; }
    std::string tempPackage() const { return tempFolder() + kTempPackageName; }
    std::string packageUrl() const;
    // Whether a check may ask the server: a version URL, and no check succeeded yet.
    bool mayCheck() const;
    std::string versionRequestUrl();
    // The version reply's text; none when the transfer failed. Any thread.
    std::optional<std::string> fetchVersionReply(const std::string& url);
    // The check's second half, on the main thread: reports and answers as checkUpdate does.
    bool applyVersionReply(const std::optional<std::string>& reply);
    // The "<package>=<digest>" pieces after the three numbers of the version reply.
    void readDigests(const std::vector<std::string>& pieces);
    std::optional<UpdateErrorCode> install();
    bool matchesAnnouncedDigest();
    void recordInstall();

    // Runs work on the main thread at the next scheduler step, unless the manager is gone by then.
    void handOver(std::function<void(AssetsManager&)> work);
    void reportNow(UpdateErrorCode error);
    void handOverError(UpdateErrorCode error);

    const std::string m_storagePath;
    const std::string m_packageUrl;
    const std::string m_versionFileUrl;
    // Set by update before the thread starts, read by the thread.
    std::string m_packageName;
    int m_targetVersion = -1;
    // Set on the main thread when a check's reply is applied, which never happens beside a run.
    int m_serverDataVersion = 0;
    int m_serverImageVersion = 0;
    float m_packageSize = 0.0f;
    std::map<std::string, std::string> m_digests;
    // Also written by the thread when a package is installed.
    std::atomic<int> m_imageVersionBase{0};
    std::atomic<bool> m_dataUpdatePending{false};
    std::atomic<bool> m_imageUpdatePending{false};

    std::atomic<int> m_connectionTimeout{20};
    AssetsManagerDelegateProtocol* m_delegate = nullptr;
    // The records were just cleared and have not landed yet, so they must not be read.
    bool m_recordsCleared = false;

    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
    GxScheduler* m_scheduler;
    // What the handed-over reports reach the manager through; emptied when it goes.
    std::shared_ptr<AssetsManager*> m_self;
};

}  // namespace gx::extension
