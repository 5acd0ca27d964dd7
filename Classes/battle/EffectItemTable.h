#pragma once

#include <map>
#include <string>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/battle/EffectItemRecord.h"

// The battle effects of "effect_item.xml" by "id" and by effect name, read with RxmlDoc on the first
// getInstance (inside a battle frame). A row without "id" is skipped; the first row of an id and the first
// id of a name win. Without the file every lookup answers the default record, whose empty name makes no
// effect. Main thread only.
class EffectItemTable : public ConfigSingleton<EffectItemTable> {
public:
    EffectItemTable();

    // The row of the id, else the default record.
    const EffectItemRecord& getById(int id) const;
    // The row of the first id with that effect name, else the default record.
    const EffectItemRecord& getByName(const std::string& name) const;

    // The row's rotation, or a random whole angle from 0 to 360 (GameRandom) for one outside that range.
    static float rotationOf(const EffectItemRecord& row);

private:
    EffectItemRecord m_default;
    std::map<int, EffectItemRecord> m_rows;
    std::map<std::string, int> m_names;
};
