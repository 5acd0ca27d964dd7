/*
 * Answers where the user defaults are kept, from a path setting shared by both methods.
 */
#include "engine/platform/linux/GxDefaultsFile.h"

#include "engine/platform/linux/GxFileSystem.h"
#include "engine/platform/linux/GxWritableFolder.h"

namespace gx {

namespace {

constexpr const char* kDefaultFileName = "UserDefaults.plist";

// Built on first use, so it is ready even for a caller running during static initialisation.
GxPathSetting& setting() {
    static GxPathSetting instance;
    return instance;
}

}  // namespace

std::string GxDefaultsFile::getPath() {
    const std::string path = setting().get();
    return path.empty() ? GxWritableFolder::getPath() + kDefaultFileName : path;
}

void GxDefaultsFile::setPath(const std::string& path) {
    setting().set(path);
}

}  // namespace gx
