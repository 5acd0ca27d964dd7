#pragma once

#include <memory>

namespace gx {

class GxDisplayLink;

// Owns the display link that drives the director: on each of its ticks the view's GL context is made
// current and the director's main loop runs. Main thread only.
class GxDirectorCaller {
public:
    // Made on first use.
    static GxDirectorCaller* sharedDirectorCaller();
    // Stops the display link and forgets the caller; the next sharedDirectorCaller makes a new one.
    static void destroy();

    ~GxDirectorCaller();

    // A new display link, every interval-th refresh, on the main run loop; the previous one stops.
    void startMainLoop();
    // The interval becomes the refreshes (60 a second) per frame, truncated (at least 1 when the link
    // runs: 1/60 s gives 1, 1/30 s gives 2, 0.25 s gives 15), and the main loop starts again with it.
    void setAnimationInterval(double seconds);
    // A tick of the display link.
    void doCaller();

    int interval() const { return m_interval; }
    void setInterval(int interval) { m_interval = interval; }

private:
    GxDirectorCaller() = default;

    void invalidateDisplayLink();

    std::shared_ptr<GxDisplayLink> m_displayLink;
    int m_interval = 1;
};

}  // namespace gx
