/*
 * Loads the effect rows on construction into a map by id, with a second map from effect name to
 * id, so a lookup by name takes two steps and ends in the lookup by id. The references handed out
 * point into the table itself.
 */
#include "Classes/battle/EffectItemTable.h"

#include <utility>

#include "Classes/base/GameRandom.h"
#include "Classes/base/RecordLookup.h"
#include "Classes/base/RxmlDoc.h"

namespace {

constexpr float kFullTurn = 360.0f;

}  // namespace

EffectItemTable::EffectItemTable() {
    const RxmlDoc file("effect_item.xml");
    if (!file.isLoaded()) {
        return;
    }
    for (const RxmlDoc::Node* row = file.getRoot()->first_node(); row; row = row->next_sibling()) {
        if (row->type() != rapidxml::node_element || !RxmlDoc::getAttribute(row, "id")) {
            continue;
        }
        const int id = RxmlDoc::getIntAttribute(row, "id");
        EffectItemRecord record = EffectItemRecord::read(row);
        // Must come before the move below, which may leave the record's name empty.
        m_names.try_emplace(record.effectName, id);
        m_rows.try_emplace(id, std::move(record));
    }
}

const EffectItemRecord& EffectItemTable::getById(int id) const {
    const EffectItemRecord* row = lookUpRecord(m_rows, id);
    return row ? *row : m_default;
}

const EffectItemRecord& EffectItemTable::getByName(const std::string& name) const {
    const auto id = m_names.find(name);
    return id == m_names.end() ? m_default : getById(id->second);
}

float EffectItemTable::rotationOf(const EffectItemRecord& row) {
    const bool turned = row.rotation >= 0.0f && row.rotation <= kFullTurn;
    // Drawn anew on each call, so a caller that needs a steady angle must keep the result.
    return turned ? row.rotation : static_cast<float>(GameRandom::draw(361) - 1);
}
