#pragma once

#include "engine/actions/GxActionInterval.h"
#include "engine/base/GxGeometry.h"

namespace gx {

// Moves its node by a delta. A move made meanwhile by anyone else (the game, another action) is
// carried along: the node ends at its start plus the delta plus the outside movement.
class GxMoveBy : public GxActionInterval {
public:
    static GxMoveBy* create(float duration, const GxPoint& delta);

    bool initWithDuration(float duration, const GxPoint& delta);

    // The same duration and delta.
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    void update(float t) override;
    // A move by the negated delta.
    GxMoveBy* reverse() override;

protected:
    GxPoint m_delta;

private:
    GxPoint m_startPosition;
    GxPoint m_previousPosition;
};

// One step of a move that carries outside movement along: start moves by whatever moved target since
// previous, then target goes to start + offset, which becomes previous.
void gxMoveCarryingAlong(GxNode* target, GxPoint& start, GxPoint& previous, const GxPoint& offset);

}  // namespace gx
