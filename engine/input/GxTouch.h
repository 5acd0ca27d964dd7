#pragma once

#include "engine/base/GxGeometry.h"
#include "engine/base/GxObject.h"

namespace gx {

// One finger on the screen, as the GL view tracks it from its first contact to its release. Points are
// kept in view coordinates (design points, origin top left).
class GxTouch : public GxObject {
public:
    // Maps a point in view coordinates to GL coordinates (origin bottom left). The director installs
    // its conversion when it starts; until then locations are answered in view coordinates.
    using LocationConverter = GxPoint (*)(const GxPoint& viewPoint);
    static void setLocationConverter(LocationConverter converter);

    GxTouch() = default;

    void setTouchInfo(int id, float x, float y);
    // The touch's index in the GL view's table of touches in progress.
    int getID() const { return m_id; }

    GxPoint getLocationInView() const { return m_point; }
    GxPoint getStartLocationInView() const { return m_startPoint; }
    GxPoint getLocation() const;
    GxPoint getStartLocation() const;

private:
    int m_id = 0;
    bool m_startPointCaptured = false;
    GxPoint m_startPoint;
    GxPoint m_point;
    GxPoint m_prevPoint;
};

}  // namespace gx
