#pragma once

#include "engine/base/GxAffineTransform.h"

namespace gx {

// The 2D affine transform as a column-major 4x4 matrix for the GL matrix stack: a, b, c, d in the upper
// left 2x2 block, tx and ty in the translation column, 1 on the rest of the diagonal, 0 elsewhere.
void CGAffineToGL(const GxAffineTransform& t, float* m);

}  // namespace gx
