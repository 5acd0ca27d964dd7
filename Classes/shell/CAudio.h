#pragma once

#include <list>
#include <string>

#include "engine/base/GxObject.h"

namespace gx {
class GxSimpleAudioEngine;
}

// The game's sounds, played by name: each name maps to a file through the sound table (AudioTable), under
// the player's two switches, the user defaults "CloseEffect" and "CloseBackgroundMusic" (read once, at
// start-up). One background track plays at a time; timed effects start after a delay or stop after a
// duration, driven by the scheduler's frame time. Nothing plays before loadSettings. Main thread only.
class CAudio : public gx::GxObject {
public:
    static CAudio* getInstance();
    // Tests start each case from a fresh one; the game keeps its one for the whole run.
    static void destroyInstance();

    // Reads the two switches, starts the clock and schedules the per-frame update. Called once at start-up.
    void loadSettings();

    // Plays the named effect once.
    void playEffect(const std::string& name);
    // Plays the named effect after delay seconds (at once below a millisecond) and stops it duration
    // seconds after it started; a duration below a millisecond plays it to its end. A looping effect
    // without a duration would never stop, so it is refused.
    void playEffectTimed(const std::string& name, float duration, float delay, bool loop);
    // The named track becomes the looping background music; asking for the track already playing, or for
    // a name without a file, changes nothing.
    void playBackgroundMusic(const std::string& name);
    // Forgets the current track and stops the music; the next playBackgroundMusic of any name starts it.
    void stopBackgroundMusic();
    // On returning to the foreground: resumes the music, or starts the current track again when resuming
    // does not bring it back.
    void resumeBackgroundMusic();

    // Drives the timed effects.
    void update(float dt) override;

    // The name (not the file) of the track playing, or "".
    const std::string& getCurrentTrack() const { return m_currentTrack; }
    // The engine the sounds go to; null puts the shared one back. For tests.
    void setEngine(gx::GxSimpleAudioEngine* engine) { m_engine = engine; }

private:
    struct TimedEffect {
        std::string file;
        float duration;
        float delay;
        bool loop;
        float start;
        bool started;
        unsigned int soundId;
    };

    CAudio() = default;

    gx::GxSimpleAudioEngine* engine() const;
    unsigned int play(const std::string& file, bool loop) const;

    bool m_effectsOn = false;
    bool m_musicOn = false;
    bool m_ready = false;
    std::string m_currentTrack;
    float m_clock = 0.0f;
    std::list<TimedEffect> m_timedEffects;
    gx::GxSimpleAudioEngine* m_engine = nullptr;
};
