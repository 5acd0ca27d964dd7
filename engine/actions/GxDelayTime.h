#pragma once

#include "engine/actions/GxActionInterval.h"

namespace gx {

// Does nothing for its duration: the pause in a chain of actions.
class GxDelayTime : public GxActionInterval {
public:
    static GxDelayTime* create(float duration);

    GxObject* copyWithZone(GxZone* zone) override;
    // A new delay of the same duration.
    GxDelayTime* reverse() override;
};

}  // namespace gx
