/*
 * Lists the gated features and compares an account level with a feature's opening level.
 */
#include "Classes/data/SystemOpenTable.h"

#include "engine/base/GxLog.h"

void SystemOpenTable::getAllIds(std::vector<int>& ids) const {
    for (const auto& [id, record] : records()) {
        ids.push_back(id);
    }
}

bool SystemOpenTable::isOpen(int arrayId, int accountLevel) const {
    const SystemOpenRecord* record = find(arrayId);
    if (!record) {
        gx::GxLog("system_open.xml has no row for feature %d; it stays closed", arrayId);
        return false;
    }
    // The bound is inclusive: with "open_lv" 20, level 19 is closed and level 20 open.
    return accountLevel >= record->getOpenLevel();
}
