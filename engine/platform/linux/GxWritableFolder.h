#pragma once

#include <string>

namespace gx {

// The folder the game may write to: downloaded updates, saved files and the user-defaults store.
class GxWritableFolder {
public:
    // Absolute, ending in "/", created (mode 0700) when missing. Until a path is set:
    // $XDG_DATA_HOME/tavrel/, or ~/.local/share/tavrel/ when that variable is unset or relative.
    static std::string getPath();
    // The start-up setting; a relative path is taken from the working folder, empty restores the default.
    static void setPath(const std::string& path);
};

}  // namespace gx
