/*
 * Builds column-major float matrices, inverts them and maps points through them. Each factory
 * starts from the identity that a default-constructed matrix holds and writes just the elements
 * that may differ. The projection, view and inverse code works in double, checks that its
 * unbounded results fit a float, and narrows them last. Failure has two forms: those factories and
 * the axis rotation answer the identity, while inverse and transformPoint answer false before
 * anything is written to out.
 */
#include "engine/math/GxMat4.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace gx {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A determinant this small against the largest one columns of these lengths can have (Hadamard's bound)
// is rounding noise around an exactly singular matrix, not a matrix worth inverting.
constexpr double kSingularRatio = 1e-12;

struct Vec3d {
    double x, y, z;
};

// Widening before the subtraction keeps the small difference of two nearly equal floats, and two
// huge floats of opposite sign cannot overflow.
Vec3d sub(const GxVec3& a, const GxVec3& b) {
    return {double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z};
}

Vec3d cross(const Vec3d& a, const Vec3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dot(const Vec3d& a, const GxVec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Scales v to unit length; false when it has none to scale.
bool normalize(Vec3d* v) {
    const double length = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    // The negated test also catches a NaN length, which compares false with everything. An
    // infinite length is refused because dividing by it would give zeros or NaN. On false, v keeps
    // its old values.
    if (!(length > 0.0) || !std::isfinite(length)) {
        return false;
    }
    v->x /= length;
    v->y /= length;
    v->z /= length;
    return true;
}

// Narrowing a double beyond the float range is undefined, so every narrowed result is checked first.
bool fitsFloat(double value) {
    // A NaN fails this comparison too, so NaN inputs that reach a checked result end in the
    // caller's failure path.
    return std::fabs(value) <= FLT_MAX;
}

bool allFitFloat(const double* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!fitsFloat(values[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

GxMat4 GxMat4::fromColumnMajor(const float* values) {
    GxMat4 r;
    // Reads sixteen floats, so values must point to at least that many.
    std::memcpy(r.m, values, sizeof(r.m));
    return r;
}

GxMat4 GxMat4::translation(float x, float y, float z) {
    GxMat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

GxMat4 GxMat4::scaling(float x, float y, float z) {
    GxMat4 r;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

GxMat4 GxMat4::rotationZ(float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    GxMat4 r;
    // Column 0 is where the x axis goes and column 1 where the y axis goes: at a quarter turn c is
    // 0 and s is 1, so (1, 0) becomes (0, 1).
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

GxMat4 GxMat4::rotation(float radians, const GxVec3& axis) {
    Vec3d u{axis.x, axis.y, axis.z};
    // The formula below holds for a unit axis only. A zero, NaN or infinite axis gives the
    // identity.
    if (!normalize(&u)) {
        return GxMat4{};
    }
    const double c = std::cos(double(radians));
    const double s = std::sin(double(radians));
    const double k = 1.0 - c;
    GxMat4 r;
    // Rodrigues' formula: c on the diagonal, plus k times the products of the axis components,
    // plus or minus s times the remaining component. For the axis (0, 0, 1) it reduces to
    // rotationZ, with m[10] = c + (1 - c) = 1.
    r.m[0] = float(c + u.x * u.x * k);
    r.m[1] = float(u.y * u.x * k + u.z * s);
    r.m[2] = float(u.z * u.x * k - u.y * s);
    r.m[4] = float(u.x * u.y * k - u.z * s);
    r.m[5] = float(c + u.y * u.y * k);
    r.m[6] = float(u.z * u.y * k + u.x * s);
    r.m[8] = float(u.x * u.z * k + u.y * s);
    r.m[9] = float(u.y * u.z * k - u.x * s);
    r.m[10] = float(c + u.z * u.z * k);
    return r;
}

GxMat4 GxMat4::perspective(float fovyDegrees, float aspect, float zNear, float zFar) {
    // Half the vertical angle in radians, hence 360 and not 180: 60 degrees give pi / 6.
    const double half = double(fovyDegrees) * kPi / 360.0;
    // Near minus far, so negative when zNear is below zFar; the signs of v[2] and v[3] rely on
    // this order.
    const double depth = double(zNear) - zFar;
    const double sine = std::sin(half);
    if (sine == 0.0 || aspect == 0.0f || depth == 0.0) {
        return GxMat4{};
    }
    const double f = std::cos(half) / sine;
    // With zNear 1 and zFar 3, depth is -2, v[2] is -2 and v[3] is -3. A point at z = -1 gets (2 -
    // 3) / 1 = -1 and one at z = -3 gets (6 - 3) / 3 = 1, the two ends of GL's depth range.
    const double v[4] = {f / aspect, f, (double(zFar) + zNear) / depth, 2.0 * zFar * zNear / depth};
    if (!allFitFloat(v, 4)) {
        return GxMat4{};
    }
    GxMat4 r;
    r.m[0] = float(v[0]);
    r.m[5] = float(v[1]);
    r.m[10] = float(v[2]);
    // Makes the resulting w equal to -z, so the later division by w shrinks what is farther away.
    // The identity's 1 in m[15] has to be cleared below, or it would be added to that w.
    r.m[11] = -1.0f;
    r.m[14] = float(v[3]);
    r.m[15] = 0.0f;
    return r;
}

GxMat4 GxMat4::orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    const double width = double(right) - left;
    const double height = double(top) - bottom;
    const double depth = double(zFar) - zNear;
    if (width == 0.0 || height == 0.0 || depth == 0.0) {
        return GxMat4{};
    }
    // Scale, then offset, for each axis. With left 0 and right 800 the x scale is 0.0025 and the
    // offset -1, so x = 0 lands on -1 and x = 800 on 1. The z scale is negated because the view
    // looks down the negative z axis.
    const double v[6] = {2.0 / width,
                         2.0 / height,
                         -2.0 / depth,
                         -(double(right) + left) / width,
                         -(double(top) + bottom) / height,
                         -(double(zFar) + zNear) / depth};
    if (!allFitFloat(v, 6)) {
        return GxMat4{};
    }
    GxMat4 r;
    r.m[0] = float(v[0]);
    r.m[5] = float(v[1]);
    r.m[10] = float(v[2]);
    r.m[12] = float(v[3]);
    r.m[13] = float(v[4]);
    r.m[14] = float(v[5]);
    return r;
}

GxMat4 GxMat4::lookAt(const GxVec3& eye, const GxVec3& center, const GxVec3& up) {
    // Double precision keeps the camera's default eye distance of FLT_EPSILON well clear of underflow.
    Vec3d forward = sub(center, eye);
    if (!normalize(&forward)) {
        return GxMat4{};
    }
    Vec3d side = cross(forward, Vec3d{up.x, up.y, up.z});
    // The cross product vanishes when up is zero or runs along the line of sight; no sideways
    // direction can then be chosen.
    if (!normalize(&side)) {
        return GxMat4{};
    }
    // Needs no normalizing: side and forward are already perpendicular unit vectors.
    const Vec3d upright = cross(side, forward);
    // The rotation applied to -eye, which brings the eye to the origin. The third term is positive
    // because the third row holds -forward. For an eye at (0, 0, 5) looking at the origin, forward
    // is (0, 0, -1) and the shift is -5 in z.
    const double shift[3] = {-dot(side, eye), -dot(upright, eye), dot(forward, eye)};
    if (!allFitFloat(shift, 3)) {
        return GxMat4{};
    }
    GxMat4 r;
    // The camera's axes fill the rows, not the columns: this is the transpose, and so the inverse,
    // of the camera's own rotation.
    r.m[0] = float(side.x);
    r.m[4] = float(side.y);
    r.m[8] = float(side.z);
    r.m[1] = float(upright.x);
    r.m[5] = float(upright.y);
    r.m[9] = float(upright.z);
    r.m[2] = float(-forward.x);
    r.m[6] = float(-forward.y);
    r.m[10] = float(-forward.z);
    r.m[12] = float(shift[0]);
    r.m[13] = float(shift[1]);
    r.m[14] = float(shift[2]);
    return r;
}

bool GxMat4::inverse(GxMat4* out) const {
    // Cofactors from the 2x2 minors of the top two and the bottom two rows, in double so that the
    // singular test and the result carry less rounding than the floats they come from.
    double a[4][4];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            a[row][col] = m[col * 4 + row];
        }
    }
    // The s minors come from rows 0 and 1, the c minors from rows 2 and 3. Both number their
    // column pairs alike: 0 is (0, 1), 1 is (0, 2), 2 is (0, 3), 3 is (1, 2), 4 is (1, 3) and 5 is
    // (2, 3).
    const double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    // Laplace expansion over the row pairs: each s meets the c of the two columns it leaves out,
    // so the indices of a product add up to 5.
    const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;

    double bound = 1.0;
    for (int col = 0; col < 4; ++col) {
        bound *= std::sqrt(a[0][col] * a[0][col] + a[1][col] * a[1][col] + a[2][col] * a[2][col] +
                           a[3][col] * a[3][col]);
    }
    // Comparing with the product of the column lengths makes the test independent of scale: a
    // uniform scaling by 0.001 has a tiny determinant but a ratio of 1, and passes. Written
    // negated so that a NaN on either side counts as singular.
    if (!(std::fabs(det) > kSingularRatio * bound)) {
        return false;
    }

    const double k = 1.0 / det;
    double b[4][4];
    // The transposed cofactors over the determinant. Columns 0 and 1 of the result use the c
    // minors, columns 2 and 3 the s minors.
    b[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
    b[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
    b[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
    b[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
    b[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
    b[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
    b[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
    b[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
    b[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
    b[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
    b[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
    b[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
    b[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
    b[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
    b[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
    b[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;

    // An invertible matrix can still have an inverse too large for floats, such as a scaling by
    // 1e-39.
    if (!allFitFloat(&b[0][0], 16)) {
        return false;
    }
    // All reads of m are done by now, so out may point at this very matrix.
    GxMat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r.m[col * 4 + row] = float(b[row][col]);
        }
    }
    *out = r;
    return true;
}

bool GxMat4::transformPoint(const GxVec3& p, GxVec3* out) const {
    // The w of 1 lets the translation column act. When the bottom row is (0, 0, 0, 1), w stays 1
    // and the division changes nothing.
    const GxVec4 h = transform(GxVec4{p.x, p.y, p.z, 1.0f});
    if (h.w == 0.0f || !std::isfinite(h.w)) {
        return false;
    }
    *out = GxVec3{h.x / h.w, h.y / h.w, h.z / h.w};
    return true;
}

}  // namespace gx
