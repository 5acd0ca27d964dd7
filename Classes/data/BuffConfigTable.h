#pragma once

#include "Classes/base/ConfigTable.h"
#include "Classes/data/BuffConfigRecord.h"

// The buffs of "buff_config.xml" by "buff_id"; a later row with the same id replaces the earlier one.
class BuffConfigTable : public ConfigTable<BuffConfigTable, BuffConfigRecord> {
public:
    BuffConfigTable() { load(); }

private:
    void load() { loadRows("buff_config.xml"); }
};
