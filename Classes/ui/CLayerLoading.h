#pragma once

#include "engine/nodes/GxLayer.h"

// The busy overlay of server requests. It counts the requests in flight: while any is, it stands on the
// running scene above everything else and holds one touch lock; only when they last longer than 1.55 s
// does it draw anything (a dimming and "读取中"), so short requests never flash it. A page switch that
// takes the pop-ups down ends the busy period. Main thread only.
class CLayerLoading : public gx::GxLayer {
public:
    static constexpr float kVisualsDelay = 1.55f;

    // Made on the first call and kept.
    static CLayerLoading* getInstance();
    // The close path lets it go, and tests start each case from a fresh one; a touch lock it holds stays
    // counted.
    static void destroyInstance();

    bool init() override;
    // One request more; the first brings the overlay up and locks touches.
    void show();
    // One request fewer; the last takes the overlay down and unlocks touches. A hide without a show
    // changes nothing.
    void hide();
    // Scheduled once by show, kVisualsDelay later.
    void buildVisuals(float dt);

    int getPendingCount() const { return m_pendingCount; }
    bool isShown() const { return m_shown; }

private:
    CLayerLoading() = default;
    void takeDown();

    int m_pendingCount = 0;
    bool m_shown = false;
};
