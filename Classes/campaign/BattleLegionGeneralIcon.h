#pragma once

#include "engine/nodes/GxNode.h"

// What a cell of the legion choice shows for one place of a legion: the general's avatar, or the empty
// place. It keeps the general's id (0 for none), so a recycled cell can tell whether it shows that general.
class BattleLegionGeneralIcon : public gx::GxNode {
public:
    // Autoreleased; null when initialisation fails.
    static BattleLegionGeneralIcon* create();

    virtual int getGeneralId() const { return m_generalId; }
    virtual void setGeneralId(int generalId) { m_generalId = generalId; }

private:
    int m_generalId = 0;
};
