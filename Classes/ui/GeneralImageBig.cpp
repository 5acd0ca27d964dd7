/*
 * Builds a general's card from four children placed around the layer's origin: border, detail
 * picture, troop type and name. To leave, the children fade while the layer waits the same time
 * and then removes itself.
 */
#include "Classes/ui/GeneralImageBig.h"

#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/CItem.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/ui/GeneralCardBorder.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeOut.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxSequence.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

GeneralImageBig* GeneralImageBig::create(const int& generalId) {
    auto* card = new GeneralImageBig();
    return gx::gxAutoreleaseIfInit(card, card->initWithGeneral(generalId));
}

bool GeneralImageBig::initWithGeneral(int generalId) {
    if (!GxLayer::init()) {
        return false;
    }
    m_generalId = generalId;
    const CGeneral* general = GeneralTable::getInstance()->find(generalId);
    const CItem* card = ItemTable::getInstance()->find(generalId);
    addChild(GeneralCardBorder::create(GeneralCardBorder::starOf(generalId), gx::GxSize(274.0f, 446.0f)));
    const std::string picture = card ? card->getImage() + "_detail.png" : std::string();
    // Depth -1 puts the picture beneath the border, although it is added later. Without a card
    // item an empty sprite takes its place.
    addChild(card ? gx::GxSprite::create(picture.c_str()) : gx::GxSprite::create(), -1);
    const int troopType = general ? general->getType2() : 0;
    gx::GxSprite* troop = gx::GxSprite::create(("troop_type_" + intToString(troopType) + ".png").c_str());
    troop->setPosition(gx::GxPoint(-88.0f, -180.0f));
    addChild(troop);
    gx::GxSprite* name = gx::GxSprite::create(("general_name_" + intToString(generalId) + ".png").c_str());
    // Anchored at its left edge, so names of different widths all start at x -42.
    name->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    name->setPosition(gx::GxPoint(-42.0f, -180.0f));
    addChild(name);
    return true;
}

void GeneralImageBig::fadeOutAndRemove(float duration) {
    for (auto* picture : gx::GxArrayOf<gx::GxNode>(getChildren())) {
        picture->runAction(gx::GxFadeOut::create(duration));
    }
    // The wait equals the fades' duration, so the card goes only when they are done: with 0.5,
    // both take half a second.
    runAction(gx::makeSequence(gx::GxDelayTime::create(duration), gx::GxRemoveSelf::create(true)));
}
