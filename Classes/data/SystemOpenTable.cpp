#include "Classes/data/SystemOpenTable.h"

void SystemOpenTable::getAllIds(std::vector<int>& ids) const {
    for (const auto& entry : records()) {
        ids.push_back(entry.first);
    }
}
