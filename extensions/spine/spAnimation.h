#pragma once

#include <memory>
#include <string>
#include <vector>

#include "extensions/spine/spTimeline.h"

namespace spine {

class spSkeleton;

// A named animation: its timelines, slot and attachment timelines before deformations, so a switch
// and a deformation keyed together land on the new attachment.
struct spAnimation {
    // Poses skeleton as the animation has it at time, seconds from its start (not wrapped here).
    void apply(spSkeleton& skeleton, float time) const;
    // Appends the events keyed after `after` and up to `until` (seconds, `until` included), in key order.
    void collectEvents(float after, float until, std::vector<const spEvent*>& fired) const;

    std::string name;
    // The latest key time of all its timelines, in seconds.
    float duration = 0;
    std::vector<std::unique_ptr<spTimeline>> timelines;
};

}  // namespace spine
