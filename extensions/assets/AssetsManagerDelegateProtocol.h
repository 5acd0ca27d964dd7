#pragma once

namespace gx::extension {

enum UpdateErrorCode : int {
    // The package file cannot be created in the temporary folder.
    CreateFileFailed = 0,
    // The version check or the package download failed, or the download was not the package announced.
    NetworkFailed = 1,
    // The check found nothing to install.
    NoNewVersion = 2,
    // The package cannot be unpacked, or its contents cannot be copied into the storage folder.
    UncompressFailed = 3,
};

// What the owner of an AssetsManager implements to hear of its progress. Every call arrives on the main
// thread.
class AssetsManagerDelegateProtocol {
public:
    virtual ~AssetsManagerDelegateProtocol() = default;

    virtual void onError(UpdateErrorCode errorCode) {}
    // The download's percentage, 0 to 100.
    virtual void onProgress(int percent) {}
    // One package is installed and recorded.
    virtual void onSuccess() {}
};

}  // namespace gx::extension
