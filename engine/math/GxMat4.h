#pragma once

namespace gx {

struct GxVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct GxVec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

// A 4x4 float matrix stored column by column, the layout glUniformMatrix4fv takes without transposing:
// the element in row r and column c is m[c * 4 + r], so m[12], m[13] and m[14] hold the translation.
// A default-constructed matrix is the identity. Nothing here allocates.
//
// The factories that could only produce infinities (a zero-width orthographic box, a zero aspect,
// eye == centre) answer the identity instead, the way GL leaves its matrix untouched on invalid values.
struct GxMat4 {
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    static GxMat4 identity() { return GxMat4{}; }
    static GxMat4 fromColumnMajor(const float* values);
    static GxMat4 translation(float x, float y, float z);
    static GxMat4 scaling(float x, float y, float z);
    // Angles in radians, counter-clockwise when the axis points at the viewer.
    static GxMat4 rotationZ(float radians);
    static GxMat4 rotation(float radians, const GxVec3& axis);
    static GxMat4 perspective(float fovyDegrees, float aspect, float zNear, float zFar);
    static GxMat4 orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    static GxMat4 lookAt(const GxVec3& eye, const GxVec3& center, const GxVec3& up);

    // Writes the inverse to out and answers true; answers false and leaves out alone when the matrix is
    // singular (or holds a NaN or an infinity), so no caller ever sees the result of a division by zero.
    bool inverse(GxMat4* out) const;

    GxVec4 transform(const GxVec4& v) const {
        return GxVec4{m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
                      m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                      m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                      m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
    }

    // Transforms the point (p, 1) and divides by the resulting w; false, out untouched, when w is 0
    // (the point lies on the plane a projection sends to infinity) or not finite.
    bool transformPoint(const GxVec3& p, GxVec3* out) const;

    const float* data() const { return m; }
};

// The product a * b: applied to a vector, b acts first.
inline GxMat4 operator*(const GxMat4& a, const GxMat4& b) {
    GxMat4 r;
    for (int c = 0; c < 4; ++c) {
        const float b0 = b.m[c * 4 + 0];
        const float b1 = b.m[c * 4 + 1];
        const float b2 = b.m[c * 4 + 2];
        const float b3 = b.m[c * 4 + 3];
        for (int row = 0; row < 4; ++row) {
            r.m[c * 4 + row] = a.m[row] * b0 + a.m[4 + row] * b1 + a.m[8 + row] * b2 + a.m[12 + row] * b3;
        }
    }
    return r;
}

inline GxMat4& operator*=(GxMat4& a, const GxMat4& b) {
    a = a * b;
    return a;
}

}  // namespace gx
