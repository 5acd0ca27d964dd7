#pragma once

#include "engine/nodes/GxNode.h"

namespace gx {
class GxSprite;
}  // namespace gx

// The sweep's closing row: the finished seal springing in over a glow and a flash that turns for ever.
// Main thread only.
class BattleSweepSuccessCell : public gx::GxNode {
public:
    // touchPriority is not used: the row has nothing to touch.
    static BattleSweepSuccessCell* create(int touchPriority);
    bool init(int touchPriority);

    gx::GxSprite* getSeal() const { return m_seal; }
    gx::GxSprite* getFlash() const { return m_flash; }

private:
    BattleSweepSuccessCell() = default;

    gx::GxSprite* m_seal = nullptr;
    gx::GxSprite* m_flash = nullptr;
};
