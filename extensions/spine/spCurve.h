#pragma once

namespace spine {

// How a value moves from one key to the next: straight, held, or along a cubic Bezier from (0, 0) to
// (1, 1) whose x is the fraction of time and y the fraction of the change. A Bezier is kept as the
// polyline through nine points on it, so evaluating it needs no root finding.
class spCurve {
public:
    // Linear.
    spCurve() = default;
    static spCurve stepped();
    // Handles (cx1, cy1) and (cx2, cy2); y may overshoot 0 to 1.
    static spCurve bezier(float cx1, float cy1, float cx2, float cy2);

    bool isStepped() const { return m_kind == Kind::Stepped; }
    // The fraction of the change reached at fraction p of the time between the two keys (p in 0 to 1):
    // 0 for a stepped curve, p for a linear one.
    float getPercent(float p) const;

private:
    enum class Kind { Linear, Stepped, Bezier };
    static constexpr int kPoints = 9;

    Kind m_kind = Kind::Linear;
    // x, y of the points at t = 1/10 ... 9/10.
    float m_points[kPoints * 2] = {};
};

}  // namespace spine
