#pragma once

namespace gx {

// The application controller: what the platform's main run loop tells it about the process's life. The
// launch builds the window and starts the engine's application; the rest are forwarded to it.
class GxPlatformDelegate {
public:
    virtual ~GxPlatformDelegate() = default;

    // False ends the process at once.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void applicationDidReceiveMemoryWarning() = 0;
    // The run is over (or the launch failed); the process exits when this returns.
    virtual void applicationWillTerminate() = 0;
};

}  // namespace gx
