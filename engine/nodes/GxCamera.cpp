/*
 * Holds an eye, a centre and an up vector and multiplies the look-at matrix made from them into
 * the current GL matrix. setEye only marks the matrix as stale; the next locate rebuilds it once
 * and later calls reuse it.
 */
#include "engine/nodes/GxCamera.h"

#include <cfloat>

#include "engine/math/GxMatrixStack.h"

namespace gx {

namespace {
// A null out pointer is skipped, so callers of getEye and getCenter can ask for single
// coordinates.
void store(float value, float* out) {
    if (out) {
        *out = value;
    }
}
}  // namespace

GxCamera::GxCamera() : m_eyeX(0.0f), m_eyeY(0.0f), m_eyeZ(getZEye()) {}

void GxCamera::locate() {
    if (m_dirty) {
        m_lookupMatrix = GxMat4::lookAt(GxVec3{m_eyeX, m_eyeY, m_eyeZ},
                                        GxVec3{m_centerX, m_centerY, m_centerZ}, GxVec3{m_upX, m_upY, m_upZ});
        m_dirty = false;
    }
    gxGLMultMatrix(m_lookupMatrix);
}

void GxCamera::setEye(float x, float y, float z) {
    m_eyeX = x;
    m_eyeY = y;
    m_eyeZ = z;
    m_dirty = true;
}

void GxCamera::getEye(float* x, float* y, float* z) const {
    store(m_eyeX, x);
    store(m_eyeY, y);
    store(m_eyeZ, z);
}

void GxCamera::getCenter(float* x, float* y, float* z) const {
    store(m_centerX, x);
    store(m_centerY, y);
    store(m_centerZ, z);
}

float GxCamera::getZEye() {
    return FLT_EPSILON;
}

}  // namespace gx
