#pragma once

#include <string>

namespace gx {

// Where the user-defaults store keeps its values.
class GxDefaultsFile {
public:
    // Until a path is set: "UserDefaults.plist" in the writable folder.
    static std::string getPath();
    // The start-up setting; empty restores the default.
    static void setPath(const std::string& path);
};

}  // namespace gx
