/*
 * Builds, combines and applies 2D affine transforms, returning new values and leaving the
 * arguments unchanged. Points act as row vectors, so Concat multiplies t1 by t2 in reading order,
 * while Translate and Rotate put their step in front of t.
 */
#include "engine/base/GxAffineTransform.h"

#include <algorithm>
#include <cmath>

namespace gx {

GxAffineTransform GxAffineTransformMakeIdentity() {
    return GxAffineTransformIdentity;
}

GxPoint GxPointApplyAffineTransform(const GxPoint& point, const GxAffineTransform& t) {
    // Double precision keeps large translations from swallowing the small products.
    const double x = static_cast<double>(t.a) * point.x + static_cast<double>(t.c) * point.y + t.tx;
    const double y = static_cast<double>(t.b) * point.x + static_cast<double>(t.d) * point.y + t.ty;
    return GxPoint(static_cast<float>(x), static_cast<float>(y));
}

GxRect GxRectApplyAffineTransform(const GxRect& rect, const GxAffineTransform& t) {
    // After a rotation any corner can be the extreme one, so mapping two opposite corners would
    // not be enough.
    const GxPoint corners[4] = {
        GxPointApplyAffineTransform(GxPoint(rect.getMinX(), rect.getMinY()), t),
        GxPointApplyAffineTransform(GxPoint(rect.getMaxX(), rect.getMinY()), t),
        GxPointApplyAffineTransform(GxPoint(rect.getMinX(), rect.getMaxY()), t),
        GxPointApplyAffineTransform(GxPoint(rect.getMaxX(), rect.getMaxY()), t),
    };

    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const GxPoint& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return GxRect(minX, minY, maxX - minX, maxY - minY);
}

GxAffineTransform GxAffineTransformTranslate(const GxAffineTransform& t, float dx, float dy) {
    // The offset goes through the linear part of t: under a scale of 2, dx = 5 adds 10 to tx.
    return GxAffineTransformMake(t.a, t.b, t.c, t.d, t.tx + t.a * dx + t.c * dy, t.ty + t.b * dx + t.d * dy);
}

GxAffineTransform GxAffineTransformRotate(const GxAffineTransform& t, float angle) {
    // The angle is in radians. A quarter turn of the identity gives, up to rounding, a = 0, b = 1,
    // c = -1, d = 0, which takes (1, 0) to (0, 1).
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    const float k = static_cast<float>(std::cos(static_cast<double>(angle)));
    return GxAffineTransformMake(t.a * k + t.c * s, t.b * k + t.d * s, t.c * k - t.a * s, t.d * k - t.b * s,
                                 t.tx, t.ty);
}

GxAffineTransform GxAffineTransformConcat(const GxAffineTransform& t1, const GxAffineTransform& t2) {
    // Order matters: a move by 5 and then a scale by 2 gives tx = 10, the other way round tx = 5.
    return GxAffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,
                                 t1.c * t2.a + t1.d * t2.c, t1.c * t2.b + t1.d * t2.d,
                                 t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

GxAffineTransform GxAffineTransformInvert(const GxAffineTransform& t) {
    // det holds the reciprocal of the determinant. For a scale of 2 with tx = 10 it is 0.25, and
    // the inverse gets a = 0.5 and tx = 0.25 * (0 - 2 * 10) = -5.
    const float det = 1.0f / (t.a * t.d - t.b * t.c);
    return GxAffineTransformMake(det * t.d, -det * t.b, -det * t.c, det * t.a,
                                 det * (t.c * t.ty - t.d * t.tx), det * (t.b * t.tx - t.a * t.ty));
}

}  // namespace gx
