#pragma once

#include "engine/platform/linux/GxApplication.h"

// A stand-in for the game's own application delegate: it starts the director on the GL view with the
// game's design resolution and frame rate and runs an empty scene.
class AppDelegate : public gx::GxApplication {
public:
    static constexpr float kDesignWidth = 960.0f;
    static constexpr float kDesignHeight = 640.0f;
    static constexpr double kAnimationInterval = 1.0 / 30.0;

    bool applicationDidFinishLaunching() override;
    // The game stops drawing in the background and takes up again where it was.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
