/*
 * Sends an exchange request and, when its answer arrives as an event, applies the records to the
 * bag in the order received. What was given is remembered during that pass, and one event is
 * posted after it, so listeners find the bag already fully updated.
 */
#include "Classes/data/CExchangeManager.h"

#include <string_view>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CItem.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/_ItemInfo.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/WebEvent.h"

namespace {

constexpr int kKindGiven = 5;
constexpr int kKindTaken = 6;

}  // namespace

CExchangeManager::CExchangeManager() {
    addListener(kWebEventExchanged, this);
}

void CExchangeManager::exchange(int exchangeId, int count, bool touchLockHeld) {
    // Set before the request goes out and overwritten by the next one. The answer is applied
    // without consulting it.
    m_exchangeId = exchangeId;
    CWeb::getInstance()->Exchange({{"id", intToString(exchangeId)}, {"count", intToString(count)}},
                                  touchLockHeld);
}

void CExchangeManager::onEvent(int eventId, std::string payload) {
    if (eventId == kWebEventExchanged) {
        onExchangeReply(payload);
    }
}

void CExchangeManager::onExchangeReply(const std::string& payload) {
    BagManager* bag = BagManager::getInstance();
    bool generalObtained = false;
    int generalId = 0;
    std::string lastGiven;
    forEachField(payload, "|", [&](std::string_view record) {
        // Keeps the three index reads below within the vector. The value is optional and has its
        // own size test.
        if (countFields(record, "#") < 3) {
            return;
        }
        const std::vector<int> numbers = splitToInts(record, "#");
        const int kind = numbers[0];
        const int itemId = numbers[1];
        const int count = numbers[2];
        if (kind == kKindTaken) {
            bag->removeItem(itemId, count);
        } else if (kind == kKindGiven) {
            const CItem* item = ItemTable::getInstance()->find(itemId);
            // An item the table lacks is still granted below; it just cannot count as a general
            // card.
            if (item && item->getType() == kItemTypeGeneralCard) {
                generalObtained = true;
                generalId = itemId;
            }
            _ItemInfo reward;
            reward.count = count;
            reward.value = numbers.size() > 3 ? numbers[3] : 0;
            // With "6#501#10|5#2001#1#300" the bag loses 10 of item 501 and gains one 2001 with
            // value 300; lastGiven becomes "2001#1" if 2001 had no entry before, otherwise
            // "2001#0".
            const bool isNew = bag->grantReward(itemId, reward, "");
            lastGiven = intToString(itemId) + (isNew ? "#1" : "#0");
        }
    });
    // A general card wins wherever it stood in the answer: ordinary items given before or after it
    // are in the bag but are not announced.
    if (generalObtained) {
        postEvent(kEventGeneralObtained, intToString(generalId));
    } else {
        postEvent(kEventItemsObtained, lastGiven);
    }
}
