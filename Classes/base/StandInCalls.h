#pragma once

#include <string>
#include <vector>

// What the stand-ins of managers still to be built were asked, in the order it came, as
// "PVEManager::init(1,2)": each stand-in takes its calls here instead of acting on them, so the callers'
// order across managers can be checked. Main thread only.
class StandInCalls {
public:
    static void record(std::string call);
    static const std::vector<std::string>& get();
    static void clear();

private:
    static std::vector<std::string>& calls();
};
