#include "Classes/base/ConfigSingleton.h"

#include <vector>

namespace {

std::vector<void (*)()>& destroyers() {
    static std::vector<void (*)()> list;
    return list;
}

}  // namespace

namespace config_singleton_detail {

void registerDestroy(void (*destroy)()) {
    destroyers().push_back(destroy);
}

}  // namespace config_singleton_detail

void destroyAllConfigSingletons() {
    // Newest first: a store made from a table goes before the table.
    const std::vector<void (*)()>& list = destroyers();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        (*it)();
    }
}
