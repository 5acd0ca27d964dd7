/*
 * Works out the folder the game writes to and creates it on request. A path given to setPath is
 * kept in one shared setting; otherwise getPath falls back on the XDG data folder, then the home
 * folder, and returns an empty string when neither is known.
 */
#include "engine/platform/linux/GxWritableFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/platform/linux/GxFileSystem.h"

namespace gx {

namespace {

constexpr const char* kApplicationFolder = "tavrel/";

GxPathSetting& setting() {
    static GxPathSetting instance;
    return instance;
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry;
    passwd* found = nullptr;
    // getpwuid_r also returns 0 for a user without an entry, leaving found null. pw_dir points
    // into buffer, so it is copied out before buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

std::string defaultPath() {
    // A relative XDG_DATA_HOME is meant to be ignored, as every XDG-following program does.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') {
        return gxFolderPath(dataHome) + kApplicationFolder;
    }
    const std::string home = homeFolder();
    return home.empty() ? std::string() : gxFolderPath(home) + ".local/share/" + kApplicationFolder;
}

}  // namespace

std::string GxWritableFolder::getPath() {
    const std::string path = setting().getOrInit(defaultPath);
    // An empty path has no trailing slash to cut, and size() - 1 would wrap.
    if (!path.empty()) {
        gxMakeFolders(path.substr(0, path.size() - 1), 0700);
    }
    return path;
}

void GxWritableFolder::setPath(const std::string& path) {
    setting().set(gxFolderPath(path));
}

}  // namespace gx
