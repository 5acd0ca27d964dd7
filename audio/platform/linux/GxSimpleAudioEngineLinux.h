#pragma once

#include <string>

namespace gx {

class GxAudioManager;
class GxBufferManager;
class GxSoundEngine;
class GxSoundSource;

// The side of the simple audio engine that drives the audio manager (music) and the sound engine with a
// buffer manager (effects, always in source group 0). Takes full paths. Main thread.
class GxSimpleAudioEngineLinux {
public:
    static GxSimpleAudioEngineLinux* sharedEngine();
    // Ends the audio manager and forgets everything; the next sharedEngine starts afresh.
    static void end();

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool willPlayBackgroundMusic() const;

    // An effect id, kGxSoundMuted or kGxNoSource.
    unsigned int playEffect(const std::string& path, bool loop);
    unsigned int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain);
    void stopEffect(unsigned int effectId);
    void pauseEffect(unsigned int effectId);
    void resumeEffect(unsigned int effectId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);

    bool mute() const { return m_mute; }
    void setMute(bool mute);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    float backgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);
    float effectsVolume() const;
    void setEffectsVolume(float volume);

    // A sound source holding the file's sound (autoreleased), or null.
    GxSoundSource* soundSourceForFile(const std::string& path);

    GxAudioManager* audioManager() const { return m_audioManager; }
    GxSoundEngine* soundEngine() const { return m_soundEngine; }
    GxBufferManager* bufferManager() const { return m_bufferManager; }

private:
    GxSimpleAudioEngineLinux();
    ~GxSimpleAudioEngineLinux();

    GxAudioManager* m_audioManager;
    GxSoundEngine* m_soundEngine;
    GxBufferManager* m_bufferManager;
    bool m_mute = false;
    bool m_enabled = true;
};

}  // namespace gx
