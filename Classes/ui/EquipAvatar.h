#pragma once

#include "engine/nodes/GxNode.h"

// A piece of equipment's icon inside its quality frame, centred on the node's origin, without plate or
// count: what flies across the screen when equipment is won or put on. Main thread only.
class EquipAvatar : public gx::GxNode {
public:
    static EquipAvatar* create(const int& equipmentId);
    bool initWithEquipment(int equipmentId);
};
