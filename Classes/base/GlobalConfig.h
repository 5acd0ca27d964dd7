#pragma once

#include <map>
#include <string>

#include "Classes/base/ConfigSingleton.h"

// The game's tuning values from "globalConfig.xml": one child element of the root per setting, with the
// text attributes "key" and "value". Values stay text; each user converts where it reads (stringToInt,
// splitToInts, splitString). Loaded once, on the first getInstance; a missing or malformed file leaves it
// empty, so every key reads as "". Main thread only.
class GlobalConfig : public ConfigSingleton<GlobalConfig> {
public:
    GlobalConfig() { load(); }

    // A row without both attributes is skipped; a key given again replaces its earlier value.
    void load();
    // The value stored under the key, or "" when there is none; a lookup never adds the key.
    std::string getValue(const std::string& key) const;
    // The value's leading number (stringToInt): 0 for a key without a value or a value that is no number.
    int getIntValue(const std::string& key) const;

private:
    std::map<std::string, std::string> m_values;
};
