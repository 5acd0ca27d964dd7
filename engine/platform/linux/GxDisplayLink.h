#pragma once

#include <functional>
#include <memory>

namespace gx {

class GxRunLoop;

// The display-link timer: added to a run loop, it calls its target on the first display refresh (60 Hz)
// and then on every frameInterval-th one until it is invalidated. Shared, so that a target which invalidates
// its own link (and drops its last reference) while it is being called is still safe. Main thread only.
class GxDisplayLink : public std::enable_shared_from_this<GxDisplayLink> {
public:
    static std::shared_ptr<GxDisplayLink> displayLinkWithTarget(std::function<void()> target);

    explicit GxDisplayLink(std::function<void()> target);
    ~GxDisplayLink();
    GxDisplayLink(const GxDisplayLink&) = delete;
    GxDisplayLink& operator=(const GxDisplayLink&) = delete;

    // Intervals below 1 mean 1.
    void setFrameInterval(int frameInterval);
    int getFrameInterval() const { return m_frameInterval; }

    void addToRunLoop(GxRunLoop* runLoop);
    // Leaves the run loop; the target is never called again.
    void invalidate();
    bool isValid() const { return m_valid; }

    // Called by the run loop with the refreshes since its previous call (more than 1 after a slow frame):
    // the target runs at the first call, and later once the refreshes add up to the frame interval.
    void refresh(int refreshes);

private:
    std::function<void()> m_target;
    GxRunLoop* m_runLoop = nullptr;
    int m_frameInterval = 1;
    int m_pendingRefreshes = 0;
    bool m_called = false;
    bool m_valid = true;
};

}  // namespace gx
