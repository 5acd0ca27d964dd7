/*
 * Stacks an equipment's icon and its quality frame on a plain node, both left at the node's
 * origin.
 */
#include "Classes/ui/EquipAvatar.h"

#include "Classes/data/ItemTable.h"
#include "Classes/ui/BaseItemAvatar.h"
#include "engine/sprites/GxSprite.h"

EquipAvatar* EquipAvatar::create(const int& equipmentId) {
    auto* avatar = new EquipAvatar();
    return gx::gxAutoreleaseIfInit(avatar, avatar->initWithEquipment(equipmentId));
}

bool EquipAvatar::initWithEquipment(int equipmentId) {
    if (!GxNode::init()) {
        return false;
    }
    const CItem* item = ItemTable::getInstance()->find(equipmentId);
    // Both children share the default z-order, so the icon must be added first or it would cover
    // the frame.
    addChild(BaseItemAvatar::createIcon(item));
    addChild(gx::GxSprite::create(BaseItemAvatar::frameName(item, BaseItemAvatar::qualityOf(item)).c_str()));
    return true;
}
