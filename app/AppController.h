#pragma once

#include <memory>
#include <vector>

#include "app/AppSettings.h"
#include "app/FrameCapture.h"
#include "engine/platform/linux/GxPlatformDelegate.h"

namespace gx {
class EAGLView;
class GxView;
}  // namespace gx

class RootViewController;

// The platform side of the application: builds the window and its GL view, dresses the bars that a
// screen of another shape than 3:2 leaves beside the picture, starts the engine's application and
// forwards the life cycle to it. At the end of the run it writes the settings and stops the worker
// threads, so the process exits with nothing running. Main thread only.
class AppController : public gx::GxPlatformDelegate {
public:
    // view: a GL view someone else owns and keeps open (the test harness's); without one the launch
    // opens the game's window as the settings ask.
    explicit AppController(const AppSettings& settings, gx::EAGLView* view = nullptr);
    ~AppController() override;
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // The running controller; null until a launch has begun.
    static AppController* getInstance();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // The director drops what it can load again.
    void applicationDidReceiveMemoryWarning() override;
    void applicationWillTerminate() override;

    // The store platform's login: a new login controller joins the root view controller. Nothing without
    // a running controller.
    static void publishLogin();

    RootViewController* getViewController() const { return m_viewController.get(); }
    const FrameCapture& getFrameCapture() const { return m_frameCapture; }

private:
    void addBorders();

    AppSettings m_settings;
    gx::EAGLView* m_givenView;
    std::unique_ptr<RootViewController> m_viewController;
    FrameCapture m_frameCapture;
    std::vector<std::shared_ptr<gx::GxView>> m_borders;
};
