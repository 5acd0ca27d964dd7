#include "Classes/battle/BattleSKPlayerSprite.h"

#include "engine/sprites/GxSprite.h"

BattleSKPlayerSprite* BattleSKPlayerSprite::create(int unitId, int side, int flag) {
    auto* sprite = new BattleSKPlayerSprite();
    return gx::gxAutoreleaseIfInit(sprite, sprite->initWithUnit(unitId, side, flag));
}

bool BattleSKPlayerSprite::initWithUnit(int unitId, int side, int) {
    if (!GxNode::init()) {
        return false;
    }
    m_unitId = unitId;
    m_side = side;
    m_picture = gx::GxSprite::create("sk_unit_placeholder.png");
    // The figure stands on the unit's position.
    m_picture->setAnchorPoint(gx::GxPoint(0.5f, 0.0f));
    addChild(m_picture);
    return true;
}

void BattleSKPlayerSprite::setFacing(int facing) {
    m_facing = facing;
    m_picture->setFlipX(facing != 2);
}
