#pragma once

#include "engine/nodes/GxNode.h"

namespace CommonControls {

// A row of stars centred on x = 0, spacing apart, each at 0.85 of its size: up to level 6 only the
// level's stars; from level 7 all six slots, the empty ones showing the star of the tier below (or, with
// empty slots hidden, only the filled stars, centred). Its stars are its children. Main thread only.
class StarLevel : public gx::GxNode {
public:
    // Autoreleased, with the empty slots shown; levels beyond 0 to 30 count as the nearest.
    static StarLevel* create(int level, int spacing);

    bool init(int level, int spacing, bool showEmpty);

private:
    StarLevel() = default;
};

}  // namespace CommonControls
