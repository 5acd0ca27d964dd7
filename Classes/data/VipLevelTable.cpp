/*
 * Loads the VIP levels and finds the lowest one that grants a privilege; the four public finders
 * differ just in the CVipLevel getter they pass to firstLevelWith.
 */
#include "Classes/data/VipLevelTable.h"

#include <memory>

#include "Classes/base/TableRow.h"

VipLevelTable::VipLevelTable() {
    TableRow::forEach("t_vipinfo.xml", [this](const TableRow& row) {
        auto level = std::make_unique<CVipLevel>(row);
        // Read before the move below, because the order in which call arguments are evaluated is
        // unspecified.
        const int key = level->getVipLevel();
        store(key, std::move(level));
    });
}

int VipLevelTable::getFirstLevelWithNormalMopUp() const {
    return firstLevelWith(&CVipLevel::getNormalMopUp);
}

int VipLevelTable::getFirstLevelWithEliteMopUp() const {
    return firstLevelWith(&CVipLevel::getEliteMopUp);
}

int VipLevelTable::getFirstLevelWithArmouryMopUp() const {
    return firstLevelWith(&CVipLevel::getArmouryMopUp);
}

int VipLevelTable::getFirstLevelWithExplore() const {
    return firstLevelWith(&CVipLevel::getExplore);
}

int VipLevelTable::firstLevelWith(bool (CVipLevel::*privilege)() const) const {
    // Relies on records() running in ascending level order, which makes the first match the
    // lowest.
    for (const auto& [level, record] : records()) {
        if ((record.get()->*privilege)()) {
            return level;
        }
    }
    return kNoLevel;
}
