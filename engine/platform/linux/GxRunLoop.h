#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace gx {

class GxClock;
class GxDisplayLink;
class GxPlatformDelegate;

// The main thread's run loop: the frame driver that stands in for the display's refresh (a 60 Hz tick on
// a replaceable clock), the platform's event queue and the application's life cycle. Each pass waits
// for the next tick, hands the pending window, touch, mouse and text events to the view and the
// application, and then lets the display links that are due call their targets. The first pass (on a new
// clock) is due at once. Main thread only.
class GxRunLoop {
public:
    static constexpr double kRefreshSeconds = 1.0 / 60.0;

    // Made on first use and kept for the process.
    static GxRunLoop* mainRunLoop();

    GxRunLoop() = default;
    // Its display links are invalidated: they have nothing left to call them.
    ~GxRunLoop();
    GxRunLoop(const GxRunLoop&) = delete;
    GxRunLoop& operator=(const GxRunLoop&) = delete;

    // Not owned; null puts the system clock back. Tests step a hand-driven clock, whose sleep returns at
    // once, so each pass is exactly one refresh.
    void setClock(GxClock* clock);

    // The process's application main: the delegate launches, the loop runs until no display link is
    // left, then the delegate hears that the run is over. Answers the exit status: 0, or 1 when the
    // launch failed.
    int runApplication(GxPlatformDelegate* delegate);

    // Who hears of the life cycle: the delegate (not owned) when set, else the shared application and
    // the director directly.
    void setDelegate(GxPlatformDelegate* delegate) { m_delegate = delegate; }
    GxPlatformDelegate* getDelegate() const { return m_delegate; }

    // One refresh.
    void runOnce();
    // Passes until no display link is left: the director's goes when the director is purged, after the
    // window was closed or the game ended it.
    void run();

    void addDisplayLink(std::shared_ptr<GxDisplayLink> displayLink);
    void removeDisplayLink(GxDisplayLink* displayLink);
    std::size_t displayLinkCount() const;

    // The life cycle as the window reports it, told to the application while its director runs. Hidden,
    // minimised or unfocused: it enters the background (once); shown, restored or focused again: it
    // comes back to the foreground.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return m_inBackground; }
    // The system is short of memory: the director drops what it can load again.
    void receiveMemoryWarning();
    // The window was closed: the director ends (and is purged at the next refresh, which ends run).
    void quit();
    // Queues the platform's quit event, which the next pass handles like a closed window.
    static void postQuitEvent();

private:
    void pumpEvents();
    void fireDisplayLinks(int refreshes);

    GxClock* m_clock = nullptr;
    GxPlatformDelegate* m_delegate = nullptr;
    double m_nextRefresh = 0.0;
    std::vector<std::shared_ptr<GxDisplayLink>> m_displayLinks;
    bool m_firing = false;
    bool m_inBackground = false;
};

}  // namespace gx
