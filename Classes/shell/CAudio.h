#pragma once

#include "engine/base/GxObject.h"

// The game's sounds, played by name. Not wired to the audio engine yet: every call is accepted and
// plays nothing. Main thread only.
class CAudio : public gx::GxObject {
public:
    static CAudio* getInstance();

    // Reads the player's sound switches; called once at start-up.
    void loadSettings() {}
    // The named track becomes the looping background music.
    void playBackgroundMusic(const char* name) {}
    // Plays the named effect once.
    void playEffect(const char* name) {}
    void stopBackgroundMusic() {}
    // On returning to the foreground.
    void resumeBackgroundMusic() {}

private:
    CAudio() = default;
};
