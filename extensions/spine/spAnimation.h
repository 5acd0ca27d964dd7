#pragma once

#include <memory>
#include <string>
#include <vector>

#include "extensions/spine/spTimeline.h"

namespace spine {

// A named animation: its timelines, slot and attachment timelines before deformations, so a switch
// and a deformation keyed together land on the new attachment.
struct spAnimation {
    std::string name;
    // The latest key time of all its timelines, in seconds.
    float duration = 0;
    std::vector<std::unique_ptr<spTimeline>> timelines;
};

}  // namespace spine
