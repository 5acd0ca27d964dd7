#pragma once

#include <set>
#include <string>

namespace gx::test {

// Explore data ("User/GetExplore"'s payload) in which exactly the given draw kinds have a free draw
// waiting: one a period, none used, the next free time long past.
inline std::string exploreDataWithFree(const std::set<int>& freeKinds) {
    std::string config;
    for (int kind = 1; kind <= 3; ++kind) {
        config += std::string(kind == 1 ? "" : "%") + "0,1001" + std::to_string(kind) + ",1,0%10,100%" +
                  (freeKinds.count(kind) ? "1" : "0") + ",1";
    }
    return config + "$0$";
}

}  // namespace gx::test
