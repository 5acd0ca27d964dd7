/*
 * Turns sound names into files through AudioTable and hands them to the engine, provided the
 * matching switch is on and loadSettings has run. Effects that wait or must be cut off go into
 * m_timedEffects, which update walks each frame against m_clock. Music follows a separate path
 * guarded by m_currentTrack, which also lets a lost track be started again.
 */
#include "Classes/shell/CAudio.h"

#include "Classes/shell/AudioTable.h"
#include "audio/GxSimpleAudioEngine.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/files/GxUserDefault.h"

namespace {

CAudio* s_instance = nullptr;

// Durations and delays shorter than this count as none.
constexpr float kMinimumSeconds = 0.001f;

}  // namespace

CAudio* CAudio::getInstance() {
    if (!s_instance) {
        s_instance = new CAudio();
    }
    return s_instance;
}

void CAudio::destroyInstance() {
    if (s_instance) {
        s_instance->release();
        s_instance = nullptr;
    }
}

void CAudio::loadSettings() {
    gx::GxUserDefault* defaults = gx::GxUserDefault::sharedUserDefault();
    // The stored flags say closed, so they are negated; a missing key reads false and leaves the
    // sound on.
    m_effectsOn = !defaults->getBoolForKey("CloseEffect", false);
    m_musicOn = !defaults->getBoolForKey("CloseBackgroundMusic", false);
    m_ready = true;
    m_clock = 0.0f;
    gx::GxScheduler* scheduler = gx::GxDirector::sharedDirector()->getScheduler();
    // Unscheduling first leaves a single registration when this runs again.
    scheduler->unscheduleUpdateForTarget(this);
    scheduler->scheduleUpdateForTarget(this, 0, false);
}

void CAudio::playEffect(const std::string& name) {
    if (!m_effectsOn || !m_ready) {
        return;
    }
    const std::string file = AudioTable::getInstance()->getFile(name);
    if (!file.empty()) {
        play(file, false);
    }
}

void CAudio::playEffectTimed(const std::string& name, float duration, float delay, bool loop) {
    if (!m_effectsOn || !m_ready || (loop && duration < kMinimumSeconds)) {
        return;
    }
    const std::string file = AudioTable::getInstance()->getFile(name);
    if (file.empty()) {
        return;
    }
    TimedEffect effect{file, duration, delay, loop, m_clock, false, 0};
    if (delay < kMinimumSeconds) {
        effect.soundId = play(file, loop);
        effect.started = true;
        // Already playing and with no end to enforce, so there is nothing for update to track.
        if (duration < kMinimumSeconds) {
            return;
        }
    }
    m_timedEffects.push_back(effect);
}

// With the clock at 10, a delay of 0.5 and a duration of 2, the effect starts on the first frame
// past 10.5 and is stopped on the first past 12.5. Erasing yields the next entry, so only the
// other branches advance the iterator.
void CAudio::update(float dt) {
    m_clock += dt;
    for (auto effect = m_timedEffects.begin(); effect != m_timedEffects.end();) {
        if (!effect->started) {
            if (m_clock > effect->start + effect->delay) {
                effect->soundId = play(effect->file, effect->loop);
                effect->started = true;
            }
            ++effect;
        } else if (effect->duration < kMinimumSeconds) {
            // A delayed effect without a duration: it has been started, so only its entry goes and
            // the sound plays out.
            effect = m_timedEffects.erase(effect);
        } else if (m_clock > effect->start + effect->delay + effect->duration) {
            // Measured from when it started playing, not from when it was asked for.
            engine()->stopEffect(effect->soundId);
            effect = m_timedEffects.erase(effect);
        } else {
            ++effect;
        }
    }
}

void CAudio::playBackgroundMusic(const std::string& name) {
    if (!m_musicOn || !m_ready || name == m_currentTrack) {
        return;
    }
    const std::string file = AudioTable::getInstance()->getFile(name);
    if (file.empty()) {
        return;
    }
    engine()->stopBackgroundMusic(false);
    engine()->playBackgroundMusic(file.c_str(), true);
    m_currentTrack = name;
}

void CAudio::stopBackgroundMusic() {
    if (!m_ready) {
        return;
    }
    m_currentTrack.clear();
    engine()->stopBackgroundMusic(false);
}

void CAudio::resumeBackgroundMusic() {
    if (!m_ready || m_currentTrack.empty() || engine()->isBackgroundMusicPlaying()) {
        return;
    }
    engine()->resumeBackgroundMusic();
    if (!engine()->isBackgroundMusicPlaying()) {
        // playBackgroundMusic ignores a name equal to m_currentTrack, so the name is copied and
        // the member cleared before asking again.
        const std::string track = m_currentTrack;
        m_currentTrack.clear();
        playBackgroundMusic(track);
    }
}

gx::GxSimpleAudioEngine* CAudio::engine() const {
    return m_engine ? m_engine : gx::GxSimpleAudioEngine::sharedEngine();
}

unsigned int CAudio::play(const std::string& file, bool loop) const {
    return engine()->playEffect(file.c_str(), loop, 1.0f, 0.0f, 1.0f);
}
