#pragma once

#include <map>
#include <string>

#include "Classes/base/ConfigSingleton.h"

// The sound table "audio.xml": one row per sound, its "name" as the game code says it and its "url", the
// file found through the search paths (the "Audio" folder among them). A later row with the same name
// replaces the earlier one; a row without a name is skipped. Loaded once, on the first getInstance.
// Main thread only.
class AudioTable : public ConfigSingleton<AudioTable> {
public:
    AudioTable() { load(); }

    void load();
    // The sound's file, or "" for a name without a row.
    std::string getFile(const std::string& name) const;

private:
    std::map<std::string, std::string> m_files;
};
