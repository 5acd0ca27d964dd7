/*
 * Offers music and sound effects by file path through one shared object that is created on first
 * use. Music calls pass straight to the audio manager, while effects first go to the buffer
 * manager, which turns the path into a sound id, and then to the sound engine, which plays that
 * id. The sound engine is borrowed from the audio manager, so set-up goes manager, engine, buffer
 * manager, and tear-down runs the other way.
 */
#include "audio/platform/linux/GxSimpleAudioEngineLinux.h"

#include <mutex>

#include "audio/GxAudioManager.h"
#include "audio/GxBufferManager.h"
#include "audio/platform/linux/GxSoundEngine.h"

namespace gx {

namespace {
// Guards making and deleting the shared object, not the calls made on it afterwards.
std::mutex s_classMutex;
GxSimpleAudioEngineLinux* s_sharedEngine = nullptr;
}  // namespace

GxSimpleAudioEngineLinux* GxSimpleAudioEngineLinux::sharedEngine() {
    std::lock_guard<std::mutex> lock(s_classMutex);
    if (!s_sharedEngine) {
        s_sharedEngine = new GxSimpleAudioEngineLinux();
    }
    return s_sharedEngine;
}

// Pointers got from sharedEngine earlier dangle after this. Without a shared engine the delete
// does nothing, and the audio manager is then not ended from here.
void GxSimpleAudioEngineLinux::end() {
    std::lock_guard<std::mutex> lock(s_classMutex);
    delete s_sharedEngine;
    s_sharedEngine = nullptr;
}

// Members are initialised in the order the class declares them: the manager has to come first
// because the engine is fetched from it.
GxSimpleAudioEngineLinux::GxSimpleAudioEngineLinux()
    : m_audioManager(GxAudioManager::sharedManager()),
      m_soundEngine(m_audioManager->soundEngine()),
      m_bufferManager(new GxBufferManager()) {
    m_bufferManager->initWithEngine(m_soundEngine);
}

GxSimpleAudioEngineLinux::~GxSimpleAudioEngineLinux() {
    // The buffer manager points at the manager's engine, so it goes first.
    m_bufferManager->release();
    m_audioManager = nullptr;
    m_soundEngine = nullptr;
    GxAudioManager::end();
}

void GxSimpleAudioEngineLinux::preloadBackgroundMusic(const std::string& path) {
    m_audioManager->preloadBackgroundMusic(path);
}

// Loops unless told otherwise.
void GxSimpleAudioEngineLinux::playBackgroundMusic(const std::string& path) {
    m_audioManager->playBackgroundMusic(path, true);
}

void GxSimpleAudioEngineLinux::playBackgroundMusic(const std::string& path, bool loop) {
    m_audioManager->playBackgroundMusic(path, loop);
}

void GxSimpleAudioEngineLinux::stopBackgroundMusic() {
    m_audioManager->stopBackgroundMusic();
}

void GxSimpleAudioEngineLinux::pauseBackgroundMusic() {
    m_audioManager->pauseBackgroundMusic();
}

void GxSimpleAudioEngineLinux::resumeBackgroundMusic() {
    m_audioManager->resumeBackgroundMusic();
}

void GxSimpleAudioEngineLinux::rewindBackgroundMusic() {
    m_audioManager->rewindBackgroundMusic();
}

bool GxSimpleAudioEngineLinux::isBackgroundMusicPlaying() const {
    return m_audioManager->isBackgroundMusicPlaying();
}

bool GxSimpleAudioEngineLinux::willPlayBackgroundMusic() const {
    return m_audioManager->willPlayBackgroundMusic();
}

// Neutral settings: unchanged pitch, centred, full gain.
unsigned int GxSimpleAudioEngineLinux::playEffect(const std::string& path, bool loop) {
    return playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

unsigned int GxSimpleAudioEngineLinux::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                                  float gain) {
    // The path is resolved on each call. An id of -1 means there is no buffer to play, and the
    // caller gets kGxSoundMuted without the sound engine being asked.
    int soundId = m_bufferManager->bufferForFile(path, true);
    if (soundId == -1) {
        return kGxSoundMuted;
    }
    return m_soundEngine->playSound(soundId, 0, pitch, pan, gain, loop);
}

// An id whose source has since been given to another sound is ignored, because the sound engine
// compares generations.
void GxSimpleAudioEngineLinux::stopEffect(unsigned int effectId) {
    m_soundEngine->stopSound(effectId);
}

void GxSimpleAudioEngineLinux::pauseEffect(unsigned int effectId) {
    m_soundEngine->pauseSound(effectId);
}

void GxSimpleAudioEngineLinux::resumeEffect(unsigned int effectId) {
    m_soundEngine->resumeSound(effectId);
}

void GxSimpleAudioEngineLinux::pauseAllEffects() {
    m_soundEngine->pauseAllSounds();
}

void GxSimpleAudioEngineLinux::resumeAllEffects() {
    m_soundEngine->resumeAllSounds();
}

void GxSimpleAudioEngineLinux::stopAllEffects() {
    m_soundEngine->stopAllSounds();
}

void GxSimpleAudioEngineLinux::preloadEffect(const std::string& path) {
    m_bufferManager->bufferForFile(path, true);
}

void GxSimpleAudioEngineLinux::unloadEffect(const std::string& path) {
    m_bufferManager->releaseBufferForFile(path);
}

void GxSimpleAudioEngineLinux::setMute(bool mute) {
    // Only a change is passed on; repeating the current value does not reach the manager.
    if (mute != m_mute) {
        m_mute = mute;
        m_audioManager->setMute(mute);
    }
}

void GxSimpleAudioEngineLinux::setEnabled(bool enabled) {
    if (enabled != m_enabled) {
        m_enabled = enabled;
        m_audioManager->setEnabled(enabled);
    }
}

float GxSimpleAudioEngineLinux::backgroundMusicVolume() const {
    return m_audioManager->backgroundMusic()->volume();
}

void GxSimpleAudioEngineLinux::setBackgroundMusicVolume(float volume) {
    m_audioManager->backgroundMusic()->setVolume(volume);
}

// While the sound engine is muted this is the gain kept for unmuting, not 0.
float GxSimpleAudioEngineLinux::effectsVolume() const {
    return m_soundEngine->masterGain();
}

void GxSimpleAudioEngineLinux::setEffectsVolume(float volume) {
    m_soundEngine->setMasterGain(volume);
}

// Null when the file has no buffer, and also when the sound engine has no free source in group 0
// or cannot attach the sound.
GxSoundSource* GxSimpleAudioEngineLinux::soundSourceForFile(const std::string& path) {
    int soundId = m_bufferManager->bufferForFile(path, true);
    if (soundId == -1) {
        return nullptr;
    }
    return m_soundEngine->soundSourceForSound(soundId, 0);
}

}  // namespace gx
