#pragma once

#include <string>

#include "audio/GxAudioInterruptProtocol.h"
#include "audio/GxLongAudioSource.h"
#include "audio/platform/linux/GxAudioSession.h"
#include "engine/base/GxSelectors.h"

namespace gx {

class GxScheduler;
class GxSoundEngine;

// What the game's audio is allowed to do beside other applications; any other value counts as
// EffectsAndMusicIfNoOtherAudio.
enum GxAudioManagerMode : int {
    EffectsOnly = 0,
    EffectsAndMusic = 1,
    EffectsAndMusicIfNoOtherAudio = 2,
    MediaPlayback = 3,
    PlayAndRecord = 4,
};

// What happens to the long sources when the application resigns active.
enum GxAudioManagerResignBehavior : int {
    ResignNoAction = 0,
    ResignPauseAndResume = 1,
    ResignStop = 2,
};

// The one owner of the process's audio: the sound engine for effects, two long sources (channel 0 the
// background music, channel 1 a second one), the session category chosen by the mode, interruptions and
// a lost OpenAL context. Mute and enable reach everything it owns. Main thread, except the creation that
// initAsynchronously starts.
class GxAudioManager : public GxAudioInterruptProtocol,
                       public GxLongAudioSourceDelegate,
                       public GxAudioSessionDelegate {
public:
    enum State : int { StateNotCreated = 0, StateCreating = 1, StateCreated = 2 };
    static constexpr int kBackgroundMusicChannel = 0;
    static constexpr int kChannelCount = 2;

    // Creates the manager with the configured mode on first use and posts
    // "kAuN_AudioManagerInitialised" (on the main thread).
    static GxAudioManager* sharedManager();
    // The mode of a manager created later.
    static void configure(int mode);
    // Creates the manager on a thread of its own; only while none exists or is being made.
    static void initAsynchronously(int mode);
    static void end();
    static int sharedManagerState();

    GxAudioManager() = default;
    ~GxAudioManager() override;
    bool init(int mode);

    void setMode(int mode);
    int mode() const { return m_mode; }
    bool audioSessionSetCategory(GxAudioSessionCategory category);
    bool audioSessionSetActive(bool active);
    bool isOtherAudioPlaying() const;
    bool isDeviceMuted() const;

    // Null for a channel outside 0..1.
    GxLongAudioSource* audioSourceForChannel(int channel) const;
    GxLongAudioSource* audioSourceLoad(const std::string& path, int channel);

    void preloadBackgroundMusic(const std::string& path);
    // Plays only while the mode allows music and the manager is not muted.
    void playBackgroundMusic(const std::string& path, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    // Only a paused track, and only while music may play.
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool willPlayBackgroundMusic() const { return m_willPlayBackgroundMusic; }
    GxLongAudioSource* backgroundMusic() const { return m_backgroundMusic; }
    // Called without argument when the background music ends; the listener is not retained.
    void setBackgroundMusicCompletionListener(GxObject* listener, GxCallFuncSelector selector);

    bool mute() const override { return m_mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;
    GxSoundEngine* soundEngine() const { return m_soundEngine; }

    // With autoHandle, follows the application's "UIApplicationWillResignActiveNotification",
    // "UIApplicationDidBecomeActiveNotification" and "UIApplicationWillTerminateNotification".
    void setResignBehavior(int behavior, bool autoHandle);
    void applicationWillResignActive();
    void applicationWillResignActive(GxObject* notification);
    void applicationDidBecomeActive();
    void applicationDidBecomeActive(GxObject* notification);
    void applicationWillTerminate();
    void applicationWillTerminate(GxObject* notification);

    void beginInterruption() override;
    void endInterruption() override;
    void audioSessionInterrupted();
    void audioSessionResumed();
    void badAlContextHandler(GxObject* notification);

    void gxAudioSourceDidFinishPlaying(GxLongAudioSource* source) override;

private:
    static GxAudioManager* createShared(GxScheduler* postOn);
    // On the main thread, once the manager exists.
    static void announceCreation();

    GxSoundEngine* m_soundEngine = nullptr;
    GxLongAudioSource* m_backgroundMusic = nullptr;
    GxLongAudioSource* m_audioSourceChannels[kChannelCount] = {};
    GxAudioSessionCategory m_audioSessionCategory = GxAudioSessionCategory::SoloAmbient;
    int m_mode = EffectsAndMusicIfNoOtherAudio;
    GxObject* m_backgroundMusicCompletionListener = nullptr;
    GxCallFuncSelector m_backgroundMusicCompletionSelector = nullptr;
    bool m_willPlayBackgroundMusic = false;
    bool m_mute = false;
    bool m_resigned = false;
    bool m_interrupted = false;
    bool m_audioSessionActive = false;
    bool m_enabled = true;
    bool m_isObservingAppEvents = false;
    int m_resignBehavior = ResignNoAction;
};

}  // namespace gx
