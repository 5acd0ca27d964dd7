#pragma once

#include <string>
#include <vector>

namespace gx {

class GxSize;

// Plain value types: passed and returned by copy, never reference counted. Every constructor is
// constexpr so the zero constants below are constant-initialised and usable from any static initialiser.
class GxPoint {
public:
    float x;
    float y;

    constexpr GxPoint() : x(0.0f), y(0.0f) {}
    constexpr GxPoint(float px, float py) : x(px), y(py) {}
    constexpr GxPoint(const GxPoint& other) = default;
    constexpr GxPoint(const GxSize& size);

    GxPoint& operator=(const GxPoint& other) = default;

    constexpr GxPoint operator+(const GxPoint& right) const { return GxPoint(x + right.x, y + right.y); }
    constexpr GxPoint operator-(const GxPoint& right) const { return GxPoint(x - right.x, y - right.y); }
    constexpr GxPoint operator-() const { return GxPoint(-x, -y); }
    constexpr GxPoint operator*(float s) const { return GxPoint(x * s, y * s); }
    // Division by zero is left to IEEE arithmetic (infinities), as for any float.
    constexpr GxPoint operator/(float s) const { return GxPoint(x / s, y / s); }

    // Both axes differ by strictly less than FLT_EPSILON.
    bool equals(const GxPoint& other) const;
    // target lies in [x - variance, x + variance] and the same for y, bounds included.
    bool fuzzyEquals(const GxPoint& target, float variance) const;
    // This point rotated by angle radians (counter-clockwise) around pivot.
    GxPoint rotateByAngle(const GxPoint& pivot, float angle) const;
};

class GxSize {
public:
    float width;
    float height;

    constexpr GxSize() : width(0.0f), height(0.0f) {}
    constexpr GxSize(float w, float h) : width(w), height(h) {}
    constexpr GxSize(const GxSize& other) = default;
    constexpr GxSize(const GxPoint& point) : width(point.x), height(point.y) {}

    GxSize& operator=(const GxSize& other) = default;
    GxSize& operator=(const GxPoint& point);

    constexpr GxSize operator+(const GxSize& right) const {
        return GxSize(width + right.width, height + right.height);
    }
    constexpr GxSize operator-(const GxSize& right) const {
        return GxSize(width - right.width, height - right.height);
    }
    constexpr GxSize operator*(float s) const { return GxSize(width * s, height * s); }
    constexpr GxSize operator/(float s) const { return GxSize(width / s, height / s); }

    void setSize(float w, float h);
    bool equals(const GxSize& other) const;
};

constexpr GxPoint::GxPoint(const GxSize& size) : x(size.width), y(size.height) {}

class GxRect {
public:
    GxPoint origin;
    GxSize size;

    constexpr GxRect() = default;
    constexpr GxRect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr GxRect(const GxRect& other) = default;

    GxRect& operator=(const GxRect& other) = default;

    void setRect(float x, float y, float w, float h);
    bool equals(const GxRect& other) const;

    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside.
    bool containsPoint(const GxPoint& point) const;
    // Rectangles that only share an edge or a corner intersect.
    bool intersectsRect(const GxRect& rect) const;
};

inline constexpr GxPoint GxPointZero{0.0f, 0.0f};
inline constexpr GxSize GxSizeZero{0.0f, 0.0f};
inline constexpr GxRect GxRectZero{0.0f, 0.0f, 0.0f, 0.0f};

float gxpDistance(const GxPoint& a, const GxPoint& b);
// The unit vector along v; the zero vector has no direction and gives (1, 0).
GxPoint gxpNormalize(const GxPoint& v);
GxPoint gxpLerp(const GxPoint& a, const GxPoint& b, float alpha);
// Limits are swapped first when given in the wrong order.
float clampf(float value, float minInclusive, float maxInclusive);
GxPoint gxpClamp(const GxPoint& p, const GxPoint& minInclusive, const GxPoint& maxInclusive);
GxPoint gxpRotateByAngle(const GxPoint& v, const GxPoint& pivot, float angle);

// Intersection of the infinite lines AB and CD. On success the hit point is A + s (B - A) = C + t (D - C).
// Returns false (s and t untouched) when A == B or C == D, and false for parallel distinct lines.
// Coincident lines return true with s and t holding the unscaled numerators. Either out pointer may be
// null when the caller only wants the answer.
bool gxpLineIntersect(const GxPoint& A, const GxPoint& B, const GxPoint& C, const GxPoint& D, float* s,
                      float* t);

// Splits the text between the first '{' and the first '}' at its commas. Succeeds only for exactly two
// non-empty pieces and no nested brace; pieces keep their blanks. On failure pieces is left empty.
bool splitBracedPair(const char* text, std::vector<std::string>& pieces);

// Property-list brace texts: "{x,y}", "{w,h}", "{{x,y},{w,h}}". Malformed or null text gives the zero value.
GxPoint GxPointFromString(const char* text);
GxSize GxSizeFromString(const char* text);
GxRect GxRectFromString(const char* text);

}  // namespace gx
