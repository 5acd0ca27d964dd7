/*
 * Loads every buff row once into a map and answers lookups by reference, with one shared default
 * record standing in for unknown types.
 */
#include "Classes/battle/BuffEffectTable.h"

#include "Classes/base/RecordLookup.h"

BuffEffectTable::BuffEffectTable() {
    const RxmlDoc file("buff_effect.xml");
    file.readRowsById("buff_type", m_rows, BuffEffectRecord::read);
}

const BuffEffectRecord& BuffEffectTable::get(int buffType) const {
    const BuffEffectRecord* row = lookUpRecord(m_rows, buffType);
    return row ? *row : m_default;
}
