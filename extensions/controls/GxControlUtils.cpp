/*
 * Finds the rectangle around two others from their outer edges; an empty one still counts as a
 * point and can stretch the result.
 */
#include "extensions/controls/GxControlUtils.h"

#include <algorithm>

namespace gx::extension {

GxRect GxControlUtils::GxRectUnion(const GxRect& a, const GxRect& b) {
    const float left = std::min(a.getMinX(), b.getMinX());
    const float bottom = std::min(a.getMinY(), b.getMinY());
    const float right = std::max(a.getMaxX(), b.getMaxX());
    const float top = std::max(a.getMaxY(), b.getMaxY());
    return GxRect(left, bottom, right - left, top - bottom);
}

}  // namespace gx::extension
