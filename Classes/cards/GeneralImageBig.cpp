/*
 * Makes a layer holding one general's detail picture, whose file name comes from his entry in the
 * item table.
 */
#include "Classes/cards/GeneralImageBig.h"

#include <string>

#include "Classes/data/CItem.h"
#include "Classes/data/ItemTable.h"
#include "engine/sprites/GxSprite.h"

GeneralImageBig* GeneralImageBig::create(const int& generalId) {
    auto* card = new GeneralImageBig();
    return gx::gxAutoreleaseIfInit(card, card->initWithGeneral(generalId));
}

bool GeneralImageBig::initWithGeneral(int generalId) {
    if (!GxLayer::init()) {
        return false;
    }
    m_generalId = generalId;
    const CItem* item = ItemTable::getInstance()->find(generalId);
    const std::string picture = item ? item->getImage() + "_detail.png" : std::string();
    // Order -1 keeps the picture beneath children added later at the default order 0.
    addChild(gx::GxSprite::create(picture.c_str()), -1);
    return true;
}
