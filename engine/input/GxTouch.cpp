/*
 * Stores a touch's points in view coordinates and converts them when they are read, so a converter
 * set later also applies to touches already recorded.
 */
#include "engine/input/GxTouch.h"

namespace gx {

namespace {
GxTouch::LocationConverter g_locationConverter = nullptr;

GxPoint toGL(const GxPoint& viewPoint) {
    return g_locationConverter ? g_locationConverter(viewPoint) : viewPoint;
}
}  // namespace

void GxTouch::setLocationConverter(LocationConverter converter) {
    g_locationConverter = converter;
}

void GxTouch::setTouchInfo(int id, float x, float y) {
    m_id = id;
    // Saved before m_point is overwritten. After (10, 20) and (15, 25), the previous and start
    // points are both (10, 20).
    m_prevPoint = m_point;
    m_point = GxPoint(x, y);
    if (!m_startPointCaptured) {
        m_startPoint = m_point;
        m_startPointCaptured = true;
    }
}

GxPoint GxTouch::getLocation() const {
    return toGL(m_point);
}

GxPoint GxTouch::getStartLocation() const {
    return toGL(m_startPoint);
}

}  // namespace gx
