/*
 * Keeps one process-wide folder setting, which falls back to the executable's own folder until a
 * path is set.
 */
#include "engine/platform/linux/GxResourceRoot.h"

#include <unistd.h>

#include <climits>

#include "engine/platform/linux/GxFileSystem.h"

namespace gx {

namespace {

GxPathSetting& setting() {
    static GxPathSetting instance;
    return instance;
}

std::string executableFolder() {
    char buffer[PATH_MAX];
    // readlink writes no terminating null, so the string below is built from length.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) {
        return gxFolderPath(".");
    }
    const std::string executable(buffer, static_cast<size_t>(length));
    // The + 1 keeps the slash: /opt/game/app gives /opt/game/.
    return executable.substr(0, executable.find_last_of('/') + 1);
}

}  // namespace

std::string GxResourceRoot::getPath() {
    return setting().getOrInit(executableFolder);
}

void GxResourceRoot::setPath(const std::string& path) {
    setting().set(gxFolderPath(path));
}

}  // namespace gx
