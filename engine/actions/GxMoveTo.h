#pragma once

#include "engine/actions/GxMoveBy.h"

namespace gx {

// Moves its node to a position: a move by the distance from where the node is when the action starts.
// Outside movement is carried along as by GxMoveBy, so the node then ends away from the position by it.
class GxMoveTo : public GxMoveBy {
public:
    static GxMoveTo* create(float duration, const GxPoint& position);

    bool initWithDuration(float duration, const GxPoint& position);

    // The same duration and end position.
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;

private:
    GxPoint m_endPosition;
};

}  // namespace gx
