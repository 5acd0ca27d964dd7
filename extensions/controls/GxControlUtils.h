#pragma once

#include "engine/base/GxGeometry.h"

namespace gx::extension {

class GxControlUtils {
public:
    // The smallest rectangle holding both: from the smaller left and bottom edges to the larger right
    // and top edges.
    static GxRect GxRectUnion(const GxRect& a, const GxRect& b);
};

}  // namespace gx::extension
