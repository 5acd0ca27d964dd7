/*
 * Does the arithmetic behind the point, size and rectangle types and parses their brace texts. The
 * functions keep no state, so they can be called in any order. Comparisons of points, sizes and
 * rectangles all come down to withinEpsilon on single floats. The three text parsers share
 * splitBracedPair, which checks the shape of a pair, and parseFloat, which converts its pieces;
 * the rectangle parser first cuts its text into two such pairs.
 */
#include "engine/base/GxGeometry.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace gx {

namespace {

bool withinEpsilon(float a, float b) {
    // The tolerance is absolute. Floats of magnitude 1 or more lie at least FLT_EPSILON apart, so
    // for them this amounts to exact equality. NaN equals nothing, and neither does an infinity,
    // since infinity minus itself is NaN.
    return std::fabs(a - b) < FLT_EPSILON;
}

float parseFloat(const std::string& piece) {
    // atof skips leading blanks and gives 0 for text that does not start with a number: "{a, 5}"
    // becomes (0, 5) instead of being rejected.
    return static_cast<float>(std::atof(piece.c_str()));
}

}  // namespace

bool GxPoint::equals(const GxPoint& other) const {
    return withinEpsilon(x, other.x) && withinEpsilon(y, other.y);
}

bool GxPoint::fuzzyEquals(const GxPoint& target, float variance) const {
    return x - variance <= target.x && target.x <= x + variance && y - variance <= target.y &&
           target.y <= y + variance;
}

GxPoint GxPoint::rotateByAngle(const GxPoint& pivot, float angle) const {
    const float k = std::cos(angle);
    const float s = std::sin(angle);
    const float dx = x - pivot.x;
    const float dy = y - pivot.y;
    // Rotates the offset from the pivot, then adds the pivot back. For (2,0) around (1,0) by pi/2
    // the offset (1,0) turns into about (0,1), giving about (1,1).
    return GxPoint(pivot.x + k * dx - s * dy, pivot.y + s * dx + k * dy);
}

GxSize& GxSize::operator=(const GxPoint& point) {
    width = point.x;
    height = point.y;
    return *this;
}

void GxSize::setSize(float w, float h) {
    width = w;
    height = h;
}

bool GxSize::equals(const GxSize& other) const {
    return withinEpsilon(width, other.width) && withinEpsilon(height, other.height);
}

void GxRect::setRect(float x, float y, float w, float h) {
    origin = GxPoint(x, y);
    size = GxSize(w, h);
}

bool GxRect::equals(const GxRect& other) const {
    return origin.equals(other.origin) && size.equals(other.size);
}

bool GxRect::containsPoint(const GxPoint& point) const {
    // With a negative width or height the minimum exceeds the maximum, so no point is inside.
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

bool GxRect::intersectsRect(const GxRect& rect) const {
    // Tests for a gap on either axis and negates it; the strict comparisons make touching edges
    // count as an overlap.
    return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
             rect.getMaxY() < getMinY());
}

float gxpDistance(const GxPoint& a, const GxPoint& b) {
    // hypot keeps tiny and huge differences from underflowing or overflowing in the squares.
    return std::hypot(a.x - b.x, a.y - b.y);
}

GxPoint gxpNormalize(const GxPoint& v) {
    const float length = std::hypot(v.x, v.y);
    // Only an exact zero length is caught, which would otherwise divide 0 by 0 and give NaN.
    if (length == 0.0f) {
        return GxPoint(1.0f, 0.0f);
    }
    return v / length;
}

GxPoint gxpLerp(const GxPoint& a, const GxPoint& b, float alpha) {
    // alpha is not clamped: 0.25 between (0,0) and (10,20) gives (2.5,5), and values outside 0 to
    // 1 run past the ends.
    return a * (1.0f - alpha) + b * alpha;
}

float clampf(float value, float minInclusive, float maxInclusive) {
    if (minInclusive > maxInclusive) {
        std::swap(minInclusive, maxInclusive);
    }
    if (value < minInclusive) {
        return minInclusive;
    }
    return value < maxInclusive ? value : maxInclusive;
}

GxPoint gxpClamp(const GxPoint& p, const GxPoint& minInclusive, const GxPoint& maxInclusive) {
    return GxPoint(clampf(p.x, minInclusive.x, maxInclusive.x), clampf(p.y, minInclusive.y, maxInclusive.y));
}

GxPoint gxpRotateByAngle(const GxPoint& v, const GxPoint& pivot, float angle) {
    return v.rotateByAngle(pivot, angle);
}

bool gxpLineIntersect(const GxPoint& A, const GxPoint& B, const GxPoint& C, const GxPoint& D, float* s,
                      float* t) {
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) {
        return false;
    }

    // The cross product of the two directions, zero when they are parallel. For A(0,0), B(2,2),
    // C(0,2), D(2,0) it is -8 and both numerators are -4, so s = t = 0.5 and the lines meet at
    // (1,1).
    const float denom = (B.x - A.x) * (D.y - C.y) - (B.y - A.y) * (D.x - C.x);
    const float sNum = (D.x - C.x) * (A.y - C.y) - (A.x - C.x) * (D.y - C.y);
    const float tNum = (B.x - A.x) * (A.y - C.y) - (B.y - A.y) * (A.x - C.x);

    // Parallel lines: s and t receive the raw numerators even when the result is false, so they
    // mean nothing without checking the return value. A zero numerator says that A lies on CD,
    // hence that the lines coincide.
    if (denom == 0.0f) {
        if (s) {
            *s = sNum;
        }
        if (t) {
            *t = tNum;
        }
        return sNum == 0.0f || tNum == 0.0f;
    }

    if (s) {
        *s = sNum / denom;
    }
    if (t) {
        *t = tNum / denom;
    }
    return true;
}

bool splitBracedPair(const char* text, std::vector<std::string>& pieces) {
    pieces.clear();
    if (text == nullptr || *text == '\0') {
        return false;
    }

    const std::string str(text);
    const std::string::size_type open = str.find('{');
    const std::string::size_type close = str.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return false;
    }

    const std::string content = str.substr(open + 1, close - open - 1);
    // A nested text such as "{{1,2},{3,4}}" is turned away here: its first '{' and first '}'
    // enclose "{1,2", which still holds a brace.
    if (content.empty() || content.find_first_of("{}") != std::string::npos) {
        return false;
    }

    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type comma = content.find(',', start);
        pieces.push_back(
            content.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // The piece after the last comma is pushed before leaving, so "1," yields "1" and an empty
        // piece, and "1,2,3" yields three; both fail the check below.
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }

    if (pieces.size() != 2 || pieces[0].empty() || pieces[1].empty()) {
        pieces.clear();
        return false;
    }
    return true;
}

GxPoint GxPointFromString(const char* text) {
    std::vector<std::string> pieces;
    if (!splitBracedPair(text, pieces)) {
        return GxPointZero;
    }
    return GxPoint(parseFloat(pieces[0]), parseFloat(pieces[1]));
}

GxSize GxSizeFromString(const char* text) {
    std::vector<std::string> pieces;
    if (!splitBracedPair(text, pieces)) {
        return GxSizeZero;
    }
    return GxSize(parseFloat(pieces[0]), parseFloat(pieces[1]));
}

GxRect GxRectFromString(const char* text) {
    if (text == nullptr) {
        return GxRectZero;
    }

    const std::string str(text);
    const std::string::size_type open = str.find('{');
    if (open == std::string::npos) {
        return GxRectZero;
    }
    // The outer closing brace is the third one: the point's and the size's come first.
    std::string::size_type close = std::string::npos;
    // In "{{1,2},{3,4}}" the closing braces are found at 5, 11 and 12, so the content between the
    // outer braces is "{1,2},{3,4}".
    for (int i = 0; i < 3; ++i) {
        close = str.find('}', close == std::string::npos ? 0 : close + 1);
        if (close == std::string::npos) {
            return GxRectZero;
        }
    }
    if (close < open) {
        return GxRectZero;
    }

    const std::string content = str.substr(open + 1, close - open - 1);
    const std::string::size_type pointEnd = content.find('}');
    if (pointEnd == std::string::npos) {
        return GxRectZero;
    }
    // Searching from the point's closing brace skips the comma inside the point. In "{1,2},{3,4}"
    // that brace is at 4 and the comma at 5, which leaves "{1,2}" and "{3,4}" for splitBracedPair.
    const std::string::size_type comma = content.find(',', pointEnd);
    if (comma == std::string::npos) {
        return GxRectZero;
    }

    std::vector<std::string> pointPieces;
    std::vector<std::string> sizePieces;
    if (!splitBracedPair(content.substr(0, comma).c_str(), pointPieces) ||
        !splitBracedPair(content.substr(comma + 1).c_str(), sizePieces)) {
        return GxRectZero;
    }
    return GxRect(parseFloat(pointPieces[0]), parseFloat(pointPieces[1]), parseFloat(sizePieces[0]),
                  parseFloat(sizePieces[1]));
}

}  // namespace gx
