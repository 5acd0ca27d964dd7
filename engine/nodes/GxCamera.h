#pragma once

#include "engine/base/GxObject.h"
#include "engine/math/GxMat4.h"

namespace gx {

// A node's own look-at camera. A node creates it on first request and, when drawn, lets it turn the
// model-view matrix so that the node is seen from the eye. The look-at matrix is rebuilt only after the
// eye changed. Main thread only.
class GxCamera : public GxObject {
public:
    // Eye at (0, 0, getZEye()) looking at the origin with y up, and the identity as look-at matrix: the
    // node as authored.
    GxCamera();

    // Multiplies the current GL matrix by the look-at matrix, rebuilding it first when the eye changed.
    void locate();

    void setEye(float x, float y, float z);
    void getEye(float* x, float* y, float* z) const;
    void getCenter(float* x, float* y, float* z) const;
    bool isDirty() const { return m_dirty; }

    // The smallest eye distance, FLT_EPSILON (2^-23); the camera actions measure eyes in it.
    static float getZEye();

private:
    float m_eyeX;
    float m_eyeY;
    float m_eyeZ;
    float m_centerX = 0.0f;
    float m_centerY = 0.0f;
    float m_centerZ = 0.0f;
    float m_upX = 0.0f;
    float m_upY = 1.0f;
    float m_upZ = 0.0f;
    bool m_dirty = false;
    GxMat4 m_lookupMatrix;
};

}  // namespace gx
