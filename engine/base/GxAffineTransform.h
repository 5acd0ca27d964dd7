#pragma once

#include "engine/base/GxGeometry.h"

namespace gx {

// Maps (x, y) to (a x + c y + tx, b x + d y + ty). A plain value passed by copy.
struct GxAffineTransform {
    float a;
    float b;
    float c;
    float d;
    float tx;
    float ty;
};

constexpr GxAffineTransform GxAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return GxAffineTransform{a, b, c, d, tx, ty};
}

inline constexpr GxAffineTransform GxAffineTransformIdentity = GxAffineTransformMake(1, 0, 0, 1, 0, 0);

GxAffineTransform GxAffineTransformMakeIdentity();

GxPoint GxPointApplyAffineTransform(const GxPoint& point, const GxAffineTransform& t);
// The axis-aligned bounds of the rectangle's four transformed corners.
GxRect GxRectApplyAffineTransform(const GxRect& rect, const GxAffineTransform& t);

// Translation and rotation applied before t: the result maps a point first by the new step, then by t.
GxAffineTransform GxAffineTransformTranslate(const GxAffineTransform& t, float dx, float dy);
GxAffineTransform GxAffineTransformRotate(const GxAffineTransform& t, float angle);
// t1 followed by t2.
GxAffineTransform GxAffineTransformConcat(const GxAffineTransform& t1, const GxAffineTransform& t2);
// A singular transform has no inverse; the result then holds infinities or NaNs.
GxAffineTransform GxAffineTransformInvert(const GxAffineTransform& t);

}  // namespace gx
