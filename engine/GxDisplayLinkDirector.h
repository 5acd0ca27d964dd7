#pragma once

#include "engine/GxDirector.h"

namespace gx {

// The director driven by the display link: the platform's frame driver calls mainLoop on every tick the
// animation interval asks for. Stopping does not stop the ticks; it makes them do nothing.
class GxDisplayLinkDirector : public GxDirector {
public:
    GxDisplayLinkDirector() = default;

    // Takes effect at once while the animation runs; while stopped it waits for the next start.
    void setAnimationInterval(double seconds) override;
    void stopAnimation() override;
    // Restarts the display link at the animation interval (the application must exist).
    void startAnimation() override;
    // One tick: the purge asked for by end (even while stopped), else a frame and the pool's drain.
    void mainLoop() override;

    bool isInvalid() const { return m_invalid; }

private:
    bool m_invalid = false;
};

}  // namespace gx
