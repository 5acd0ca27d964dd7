#pragma once

#include "Classes/base/ConfigTable.h"
#include "Classes/data/CVipLevel.h"

// Every VIP level of "t_vipinfo.xml" by "viplv"; a later row with the same level replaces the earlier.
class VipLevelTable : public ConfigTable<VipLevelTable, CVipLevel> {
public:
    // The answer of the finders when no level has the privilege.
    static constexpr int kNoLevel = 99;

    VipLevelTable();

    // The lowest level that allows sweeping normal campaign stages, elite ones, week-battle (armoury)
    // stages, or that opens the VIP explore draw; kNoLevel when none does.
    int getFirstLevelWithNormalMopUp() const;
    int getFirstLevelWithEliteMopUp() const;
    int getFirstLevelWithArmouryMopUp() const;
    int getFirstLevelWithExplore() const;

private:
    int firstLevelWith(bool (CVipLevel::*privilege)() const) const;
};
