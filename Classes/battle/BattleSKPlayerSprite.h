#pragma once

#include "engine/nodes/GxNode.h"

namespace gx {
class GxSprite;
}

// A battle unit's skeleton figure standing idle. A stand-in until the skeleton sprites are built: a plain
// sprite of the frame "sk_unit_placeholder.png" (the common sheet) that turns with the facing, and the
// unit's numbers kept. Main thread only.
class BattleSKPlayerSprite : public gx::GxNode {
public:
    static BattleSKPlayerSprite* create(int unitId, int side, int flag);
    bool initWithUnit(int unitId, int side, int flag);

    // 1 mirrored, 2 as drawn.
    void setFacing(int facing);
    int getFacing() const { return m_facing; }
    int getUnitId() const { return m_unitId; }
    int getSide() const { return m_side; }

private:
    gx::GxSprite* m_picture = nullptr;
    int m_unitId = 0;
    int m_side = 0;
    int m_facing = 0;
};
