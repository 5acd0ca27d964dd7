/*
 * Appends call texts to one function-local static list; get returns that live list, so a later
 * clear empties it too.
 */
#include "Classes/base/StandInCalls.h"

#include <utility>

void StandInCalls::record(std::string call) {
    calls().push_back(std::move(call));
}

const std::vector<std::string>& StandInCalls::get() {
    return calls();
}

void StandInCalls::clear() {
    calls().clear();
}

std::vector<std::string>& StandInCalls::calls() {
    static std::vector<std::string> recorded;
    return recorded;
}
