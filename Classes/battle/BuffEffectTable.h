#pragma once

#include <map>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/battle/BuffEffectRecord.h"

// The buff visuals of "buff_effect.xml" by "buff_type", read with RxmlDoc on the first getInstance. A row
// without "buff_type" is skipped and the first row of a type wins; without the file every type has the
// default record (no visuals). Main thread only.
class BuffEffectTable : public ConfigSingleton<BuffEffectTable> {
public:
    BuffEffectTable();

    // The row of the type, else the default record; the table keeps both for the whole run.
    const BuffEffectRecord& get(int buffType) const;
    bool has(int buffType) const { return m_rows.count(buffType) != 0; }

private:
    BuffEffectRecord m_default;
    std::map<int, BuffEffectRecord> m_rows;
};
