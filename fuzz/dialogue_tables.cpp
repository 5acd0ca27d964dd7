// The battle conversation tables, both files read from the same bytes. Whatever they hold, every row
// before the first one without attributes can be found (a conversation under its stage plus ten times its
// wave, when that fits an int), whichever row holds a key has that key, and portrait names stay resource
// names.
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>

#include "Classes/base/TableRow.h"
#include "Classes/data/BattleDialogueTable.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"
#include "fuzz/support/GxFuzzTables.h"

namespace {

// Calls visit with each row before the first one without attributes.
template <class Visit>
void forEachRowBeforeABareOne(const uint8_t* data, size_t size, Visit visit) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS) {
        return;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    for (const tinyxml2::XMLElement* row = root ? root->FirstChildElement() : nullptr;
         row && row->FirstAttribute(); row = row->NextSiblingElement()) {
        visit(TableRow(*row));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gx::GxResourceRoot::setPath(gx::fuzz::GxFuzzScratch::folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gx::fuzz::writeTables({"t_battledialogue.xml", "t_dialogue.xml"}, data, size);
    BattleDialogueTable::destroyInstance();
    const BattleDialogueTable* table = BattleDialogueTable::getInstance();

    forEachRowBeforeABareOne(data, size, [table](const TableRow& row) {
        const int battleId = row.getInt("battleID");
        const int waveId = row.getInt("waveID");
        const long long key = static_cast<long long>(battleId) + 10LL * waveId;
        if (key >= INT32_MIN && key <= INT32_MAX) {
            // Another row may hold the same key, but whichever does has that key.
            const BattleDialogueRecord* conversation = table->findBattleDialogue(static_cast<int>(key));
            GX_FUZZ_CHECK(conversation != nullptr);
            GX_FUZZ_CHECK(static_cast<long long>(conversation->getBattleId()) +
                              10LL * conversation->getWaveId() ==
                          key);
            GX_FUZZ_CHECK(!conversation->getBossEnemyIds().empty());
        }
        const DialogueRecord* line = table->findDialogue(row.getInt("dialogueID"));
        GX_FUZZ_CHECK(line != nullptr && gx::fuzz::isResourceNameOrEmpty(line->getSpeakerPic()));
    });
    return 0;
}
