#pragma once

#include <string>

namespace gx {

// The read-only folder the application's own resources are found in: relative resource names are
// looked up under it.
class GxResourceRoot {
public:
    // Absolute, ending in "/". Until a path is set: the folder holding the executable.
    static std::string getPath();
    // The start-up setting; a relative path is taken from the working folder, empty restores the default.
    static void setPath(const std::string& path);
};

}  // namespace gx
