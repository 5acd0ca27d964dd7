/*
 * Expands a 2D affine transform into sixteen floats in storage order; m must have room for all of
 * them.
 */
#include "engine/math/TransformUtils.h"

namespace gx {

void CGAffineToGL(const GxAffineTransform& t, float* m) {
    m[0] = t.a;
    m[1] = t.b;
    m[2] = 0.0f;
    m[3] = 0.0f;
    m[4] = t.c;
    m[5] = t.d;
    m[6] = 0.0f;
    m[7] = 0.0f;
    m[8] = 0.0f;
    m[9] = 0.0f;
    m[10] = 1.0f;
    m[11] = 0.0f;
    m[12] = t.tx;
    m[13] = t.ty;
    m[14] = 0.0f;
    m[15] = 1.0f;
}

}  // namespace gx
