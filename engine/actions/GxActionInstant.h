#pragma once

#include "engine/actions/GxFiniteTimeAction.h"

namespace gx {

// An action that takes no time: its first step applies it (update with t = 1), and it is done at once.
class GxActionInstant : public GxFiniteTimeAction {
public:
    GxObject* copyWithZone(GxZone* zone) override;
    bool isDone() override;
    void step(float dt) override;
    void update(float t) override;
    // An autoreleased copy of this action.
    GxActionInstant* reverse() override;
};

}  // namespace gx
