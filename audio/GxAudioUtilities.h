#pragma once

#include <string>

namespace gx {

class GxAudioUtilities {
public:
    // An absolute path unchanged; a relative one under the resource root when a file is there, else as
    // given.
    static std::string fullPathFromRelativePath(const std::string& path);
};

}  // namespace gx
