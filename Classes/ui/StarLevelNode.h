#pragma once

#include "engine/nodes/GxNode.h"

namespace CommonControls {

// A row of six star slots from x = 0, spacing apart: the level's stars, then the empty slots (the star of
// the tier below, or the empty socket up to level 6). Its stars are its children. Main thread only.
class StarLevelNode : public gx::GxNode {
public:
    // Autoreleased, with the empty slots shown; levels beyond 0 to 30 count as the nearest.
    static StarLevelNode* create(int level, int spacing);

    bool init(int level, int spacing, bool showEmpty);

private:
    StarLevelNode() = default;
};

}  // namespace CommonControls
