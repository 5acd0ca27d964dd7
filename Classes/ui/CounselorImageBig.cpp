/*
 * Builds the card as one tree: the border hangs on the layer, and the picture and the name hang on
 * the border, so moving the border moves all three.
 */
#include "Classes/ui/CounselorImageBig.h"

#include <string>

#include "Classes/data/CItem.h"
#include "Classes/data/ItemTable.h"
#include "Classes/ui/GeneralCardBorder.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

CounselorImageBig* CounselorImageBig::create(const int& itemId) {
    auto* card = new CounselorImageBig();
    return gx::gxAutoreleaseIfInit(card, card->initWithItem(itemId));
}

bool CounselorImageBig::initWithItem(int itemId) {
    if (!GxLayer::init()) {
        return false;
    }
    const CItem* item = ItemTable::getInstance()->find(itemId);
    gx::extension::GxScale9Sprite* border =
        GeneralCardBorder::create(item ? item->getRarity() : 0, gx::GxSize(218.0f, 382.0f));
    addChild(border);
    // An unknown id still counts as success, so the card then shows just the border of quality 0.
    if (!item) {
        return true;
    }
    // Inside the border, from its lower-left corner.
    gx::GxSprite* picture = gx::GxSprite::create((item->getImage() + "_image.png").c_str());
    picture->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
    picture->setPosition(gx::GxPoint(6.0f, 4.0f));
    // The negative z-order puts the picture beneath the border, while the name, added at the
    // default order, lies above it.
    border->addChild(picture, -1);
    gx::GxSprite* name = gx::GxSprite::create((item->getImage() + "_name.png").c_str());
    // Anchored at the middle of its left edge, so names of different sizes start at x 25 and stay
    // centred on y 40.
    name->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    name->setPosition(gx::GxPoint(25.0f, 40.0f));
    border->addChild(name);
    return true;
}
