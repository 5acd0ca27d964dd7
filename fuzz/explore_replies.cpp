// The server's texts about explore draws: the input's first line is the explore data ("User/GetExplore"),
// each later line the reply to a draw, "1" and a single draw's payload or "t" and a ten-draw's, or "e" and
// explore data fetched again. Whatever they hold, the three kinds keep their records where they were, a
// draw gives at most its number of items, and an item the table lacks is never shown as a new card.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/data/ItemTable.h"
#include "Classes/quests/QuestManager.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzLines.h"
#include "fuzz/support/GxFuzzScratch.h"

using gx::fuzz::nextLine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using gx::fuzz::GxFuzzScratch;
    gx::GxResourceRoot::setPath(GxFuzzScratch::folder());
    const std::string items =
        "<t><i itemID=\"5001\" itemName=\"a\" itemType=\"13\"/><i itemID=\"110001\" itemName=\"b\" "
        "itemType=\"11\"/><i itemID=\"120001\" itemName=\"c\" itemType=\"10\"/></t>";
    GxFuzzScratch::write("t_iteminfo.xml", reinterpret_cast<const uint8_t*>(items.data()), items.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    QuestManager::destroyInstance();
    QuestManager* quests = QuestManager::getInstance();
    size_t at = 0;
    quests->parseQuestData(nextLine(input, at));
    const QuestInfo* held[] = {quests->getQuestInfo(kQuestItemGems), quests->getQuestInfo(kQuestItemCopper),
                               quests->getQuestInfo(kQuestGeneral)};
    for (const QuestInfo* info : held) {
        GX_FUZZ_CHECK(info != nullptr);
    }
    while (at < input.size()) {
        const std::string line = nextLine(input, at);
        if (line.empty()) {
            continue;
        }
        if (line[0] == 'e') {
            quests->parseQuestData(line.substr(1));
        } else {
            const size_t most = line[0] == 't' ? 10 : 1;
            const std::vector<std::string> records = splitString(line.substr(1), "|");
            QuestManager::applyCurrencyChange(kQuestItemGems, records[0]);
            const std::vector<_ItemInfo> items = QuestManager::grantDrawnItems(records, most);
            GX_FUZZ_CHECK(items.size() <= most);
            for (const _ItemInfo& item : items) {
                const bool known = ItemTable::getInstance()->find(item.itemId) != nullptr;
                GX_FUZZ_CHECK(known || (item.name.empty() && !item.showCard));
            }
        }
        GX_FUZZ_CHECK(quests->getQuestInfo(kQuestItemGems) == held[0]);
        GX_FUZZ_CHECK(quests->getQuestInfo(kQuestItemCopper) == held[1]);
        GX_FUZZ_CHECK(quests->getQuestInfo(kQuestGeneral) == held[2]);
    }
    return 0;
}
