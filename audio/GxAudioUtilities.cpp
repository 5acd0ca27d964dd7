/*
 * Resolves relative audio paths against the resource root by asking the disk; only a regular file
 * counts, so a directory of that name leaves the path as given.
 */
#include "audio/GxAudioUtilities.h"

#include <sys/stat.h>

#include "engine/platform/linux/GxResourceRoot.h"

namespace gx {

std::string GxAudioUtilities::fullPathFromRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/') {
        return path;
    }
    std::string inRoot = GxResourceRoot::getPath() + path;
    struct stat info;
    if (stat(inRoot.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        return inRoot;
    }
    return path;
}

}  // namespace gx
