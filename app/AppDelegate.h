#pragma once

#include "engine/platform/linux/GxApplication.h"

class AppServices;

// The game's engine application: configures the director, the GL view, the frame rate, the design
// resolution and the search paths, runs the one game scene and preloads the first resources, whose
// completion hands the game to the game manager. Pauses everything in the background.
class AppDelegate : public gx::GxApplication {
public:
    static constexpr double kAnimationInterval = 1.0 / 30.0;
    // After the writable "Update/" folder, in this order.
    static constexpr const char* kSearchPaths[] = {"Data", "Animation", "Audio", "FNT", "Uncompressed"};

    // services: not owned; null reaches the game's own managers.
    explicit AppDelegate(AppServices* services = nullptr);

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    AppServices* m_services;
};
