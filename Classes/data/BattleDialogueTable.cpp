/*
 * Reads the two dialogue files into two maps, each owning its records, and answers lookups with
 * borrowed pointers into them. Both files go through one helper, so they end by the same rule.
 */
#include "Classes/data/BattleDialogueTable.h"

#include <tinyxml2.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "Classes/base/RecordLookup.h"
#include "Classes/base/TableRow.h"

namespace {

// forEach up to, not including, the first row that has no attribute at all.
void forEachRowUntilBare(const char* fileName, const std::function<void(const TableRow&)>& onRow) {
    bool ended = false;
    TableRow::forEach(fileName, [&](const TableRow& row) {
        // The flag latches: forEach still visits the rows after the first bare one, but none of
        // them reaches onRow even if it has attributes.
        ended = ended || !row.element().FirstAttribute();
        if (!ended) {
            onRow(row);
        }
    });
}

}  // namespace

void BattleDialogueTable::load() {
    forEachRowUntilBare("t_battledialogue.xml", [this](const TableRow& row) {
        auto conversation = BattleDialogueRecord::create(row);
        // The sum is formed in 64 bits because ten times a large wave id could overflow int. Stage
        // 1001 wave 2 gives 1021, and so does stage 1011 wave 1.
        const int64_t key = int64_t{conversation->getBattleId()} + 10 * int64_t{conversation->getWaveId()};
        // A key beyond int is one no battle can ask for.
        if (key >= std::numeric_limits<int>::min() && key <= std::numeric_limits<int>::max()) {
            m_conversations[static_cast<int>(key)] = std::move(conversation);
        }
    });
    forEachRowUntilBare("t_dialogue.xml", [this](const TableRow& row) {
        auto line = DialogueRecord::create(row);
        const int id = line->getId();
        m_lines[id] = std::move(line);
    });
}

const BattleDialogueRecord* BattleDialogueTable::findBattleDialogue(const int& key) const {
    return lookUpRecord(m_conversations, key);
}

const DialogueRecord* BattleDialogueTable::findDialogue(const int& dialogueId) const {
    return lookUpRecord(m_lines, dialogueId);
}
