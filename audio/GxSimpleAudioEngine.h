#pragma once

namespace gx {

// The audio the game sees: one background music track and any number of short effects, all named by
// file (resolved through the file utilities). Effects answer an id for later control, or kGxSoundMuted
// or kGxNoSource (GxSoundEngine.h). Volumes are clamped to 0..1. Main thread.
class GxSimpleAudioEngine {
public:
    // Made on first use; lives until the process ends.
    static GxSimpleAudioEngine* sharedEngine();

    virtual ~GxSimpleAudioEngine();

    virtual void preloadBackgroundMusic(const char* filePath);
    virtual void playBackgroundMusic(const char* filePath, bool loop = false);
    // The flag is kept for callers; the track's data is never released early.
    virtual void stopBackgroundMusic(bool releaseData = false);
    virtual void pauseBackgroundMusic();
    virtual void resumeBackgroundMusic();
    virtual void rewindBackgroundMusic();
    virtual bool willPlayBackgroundMusic();
    virtual bool isBackgroundMusicPlaying();
    virtual float getBackgroundMusicVolume();
    virtual void setBackgroundMusicVolume(float volume);
    virtual float getEffectsVolume();
    virtual void setEffectsVolume(float volume);
    virtual unsigned int playEffect(const char* filePath, bool loop = false, float pitch = 1.0f,
                                    float pan = 0.0f, float gain = 1.0f);
    virtual void pauseEffect(unsigned int soundId);
    virtual void pauseAllEffects();
    virtual void resumeEffect(unsigned int soundId);
    virtual void resumeAllEffects();
    virtual void stopEffect(unsigned int soundId);
    virtual void stopAllEffects();
    virtual void preloadEffect(const char* filePath);
    virtual void unloadEffect(const char* filePath);

protected:
    GxSimpleAudioEngine() = default;
};

}  // namespace gx
