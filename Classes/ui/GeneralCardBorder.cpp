/*
 * Builds the card border for a star value and picks that value: the state store's rarity when the
 * bag holds the general's id, otherwise the table's.
 */
#include "Classes/ui/GeneralCardBorder.h"

#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "engine/base/GxGeometry.h"
#include "extensions/nineslice/GxScale9Sprite.h"

gx::extension::GxScale9Sprite* GeneralCardBorder::create(int star, const gx::GxSize& size) {
    const std::string name = "general_card_border_" + intToString(star) + ".png";
    gx::extension::GxScale9Sprite* border = gx::extension::GxScale9Sprite::create(
        name.c_str(), gx::GxRect(0.0f, 0.0f, 77.0f, 197.0f), gx::GxRect(25.0f, 25.0f, 25.0f, 25.0f));
    border->setPreferredSize(size);
    return border;
}

int GeneralCardBorder::starOf(int generalId) {
    if (BagManager::getInstance()->hasItem(generalId)) {
        return GeneralStateStore::getInstance()->getRarity(generalId);
    }
    // Reached only without his card in the bag. The 0 for an unknown id still names a picture,
    // general_card_border_0.png.
    const CGeneral* general = GeneralTable::getInstance()->find(generalId);
    return general ? general->getRarity() : 0;
}
