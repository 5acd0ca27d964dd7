#pragma once

#include <string>
#include <vector>

#include "bench/GxBenchContext.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxResourceRoot.h"

namespace gx::bench {

// Makes the 64-pixel bench context current and reads files from the sample pack (GX_RES_DIR, given to
// every benchmark program) under the given folders, so that what a benchmark builds loads the game's own
// pictures, fonts and tables instead of timing failed loads. False without a context.
inline bool useSamplePack(const std::vector<std::string>& folders) {
    if (!makeBenchContextCurrent(64, false)) {
        return false;
    }
    GxResourceRoot::setPath(std::string(GX_RES_DIR) + "/");
    GxFileUtils::purgeFileUtils();
    GxFileUtils::sharedFileUtils()->setSearchPaths(folders);
    return true;
}

}  // namespace gx::bench
