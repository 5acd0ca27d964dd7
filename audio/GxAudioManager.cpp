/*
 * Creates and ends the process's single audio manager, and turns mode, mute, application and
 * session events into calls on the sound engine and the long sources. The static functions share
 * the manager pointer, the mode and the state under one lock, so a background creation and a
 * direct request yield the same object; the instance methods take no lock. Resigning and
 * interruption each have a flag that pairs a begin with its end, so an end without a begin does
 * nothing.
 */
#include "audio/GxAudioManager.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "audio/platform/linux/GxOpenALDevice.h"
#include "audio/platform/linux/GxSoundEngine.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxRetainRef.h"
#include "engine/services/GxNotificationCenter.h"

namespace gx {

namespace {

constexpr const char* kWillResignActive = "UIApplicationWillResignActiveNotification";
constexpr const char* kDidBecomeActive = "UIApplicationDidBecomeActiveNotification";
constexpr const char* kWillTerminate = "UIApplicationWillTerminateNotification";
constexpr int kSessionActivationRetries = 10;
constexpr auto kSessionActivationPause = std::chrono::milliseconds(500);

// The class lock: creation, the configured mode and the state.
std::mutex s_classMutex;
GxAudioManager* s_sharedManager = nullptr;
int s_configuredMode = EffectsAndMusicIfNoOtherAudio;
// A background creation goes through StateCreating; a direct sharedManager call goes straight to
// StateCreated.
int s_state = GxAudioManager::StateNotCreated;

// The background creation's thread, joined by end and at process exit. At exit the manager still
// alive is ended too, so its music threads are stopped before OpenAL's own clean-up runs.
struct Initialiser {
    std::thread thread;
    // Where the creation hands its announcement to; held (on the main thread) until end.
    GxRetainRef scheduler;
    // end joins the thread before the member is destroyed, as destroying a joinable std::thread
    // terminates the process.
    ~Initialiser() { GxAudioManager::end(); }
};
Initialiser s_initialiser;

}  // namespace

GxAudioManager* GxAudioManager::sharedManager() {
    return createShared(nullptr);
}

GxAudioManager* GxAudioManager::createShared(GxScheduler* postOn) {
    GxAudioManager* manager;
    {
        // Held through the whole construction, so a second caller waits here and then finds the
        // finished manager. Nothing that init reaches may take this lock again, because std::mutex
        // is not recursive.
        std::lock_guard<std::mutex> lock(s_classMutex);
        if (s_sharedManager) {
            return s_sharedManager;
        }
        manager = new GxAudioManager();
        manager->init(s_configuredMode);
        s_sharedManager = manager;
        // The notification centre belongs to the main thread, so a background creation hands the
        // announcement over, queued before anyone can see the manager created.
        if (postOn) {
            postOn->performAfterDelay(&GxAudioManager::announceCreation, 0.0f);
        }
        s_state = StateCreated;
    }
    // Runs after the lock is given up, since announceCreation takes it too, and so does an
    // observer that asks for the manager.
    if (!postOn) {
        announceCreation();
    }
    return manager;
}

void GxAudioManager::announceCreation() {
    GxAudioManager* manager;
    {
        // The pointer is read afresh, because a queued announcement can run after end has cleared
        // it; nothing is posted then.
        std::lock_guard<std::mutex> lock(s_classMutex);
        manager = s_sharedManager;
    }
    if (!manager) {
        return;
    }
    GxNotificationCenter* center = GxNotificationCenter::sharedNotificationCenter();
    // Observing begins here and not in init, which may be running on the creating thread. It comes
    // before the post, so the handler is in place when observers hear of the manager.
    center->addObserver(manager, gxSelector(&GxAudioManager::badAlContextHandler),
                        kGxBadAlContextNotification, nullptr);
    center->postNotification("kAuN_AudioManagerInitialised", nullptr);
}

void GxAudioManager::configure(int mode) {
    std::lock_guard<std::mutex> lock(s_classMutex);
    // A manager that already exists keeps its mode; setMode changes that one.
    s_configuredMode = mode;
}

void GxAudioManager::initAsynchronously(int mode) {
    std::lock_guard<std::mutex> lock(s_classMutex);
    // While a manager exists or is being made the whole call is ignored, the mode passed in
    // included.
    if (s_state != StateNotCreated) {
        return;
    }
    // Assigning over a joinable std::thread terminates the process, so an earlier thread is joined
    // first.
    if (s_initialiser.thread.joinable()) {
        s_initialiser.thread.join();
    }
    s_state = StateCreating;
    s_configuredMode = mode;
    auto* scheduler = GxDirector::sharedDirector()->getScheduler();
    s_initialiser.scheduler = scheduler;
    // The new thread waits in createShared until this function gives up the lock, so it finds the
    // mode, the state and the scheduler reference already set.
    s_initialiser.thread = std::thread([scheduler] { createShared(scheduler); });
}

void GxAudioManager::end() {
    // The join comes before the lock is taken: the creating thread needs that lock to finish, and
    // holding it here would block both for good.
    if (s_initialiser.thread.joinable()) {
        s_initialiser.thread.join();
    }
    GxAudioManager* manager;
    {
        std::lock_guard<std::mutex> lock(s_classMutex);
        manager = s_sharedManager;
        s_sharedManager = nullptr;
        s_state = StateNotCreated;
    }
    // Released outside the lock, since code the destructor reaches may ask for the manager's
    // state, as GxLongAudioSource::audioPlayerEndInterruption does. The pointer is cleared by
    // then, so a later sharedManager call makes a new manager.
    if (manager) {
        manager->release();
    }
    s_initialiser.scheduler = nullptr;
}

int GxAudioManager::sharedManagerState() {
    std::lock_guard<std::mutex> lock(s_classMutex);
    return s_state;
}

bool GxAudioManager::init(int mode) {
    GxAudioSession::sharedInstance()->setDelegate(this);
    m_mode = mode;
    m_backgroundMusicCompletionSelector = nullptr;
    m_isObservingAppEvents = false;
    m_mute = false;
    m_resigned = false;
    m_interrupted = false;
    m_enabled = true;
    m_audioSessionActive = false;
    setMode(mode);
    m_soundEngine = new GxSoundEngine();
    m_soundEngine->init();
    for (int channel = 0; channel < kChannelCount; ++channel) {
        m_audioSourceChannels[channel] = new GxLongAudioSource();
        m_audioSourceChannels[channel]->init();
    }
    // A second name for channel 0, not a second reference; the destructor releases it through the
    // channel array alone.
    m_backgroundMusic = m_audioSourceChannels[kBackgroundMusicChannel];
    m_backgroundMusic->setBackgroundMusic(true);
    // Only this channel gets the manager as delegate, so the end of a track on channel 1 does not
    // reach the completion listener.
    m_backgroundMusic->setDelegate(this);
    return true;
}

GxAudioManager::~GxAudioManager() {
    if (m_backgroundMusic) {
        m_backgroundMusic->stop();
        // Detached before the release, so that a source somebody else still retains cannot call
        // into a destroyed manager.
        m_backgroundMusic->setDelegate(nullptr);
    }
    for (GxLongAudioSource*& channel : m_audioSourceChannels) {
        if (channel) {
            channel->release();
            channel = nullptr;
        }
    }
    m_backgroundMusic = nullptr;
    if (m_soundEngine) {
        m_soundEngine->release();
    }
    // Covers both the context observer added by announceCreation and the application observers
    // added by setResignBehavior.
    GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    audioSessionSetActive(false);
    GxAudioSession* session = GxAudioSession::sharedInstance();
    // Cleared only if it still points here, so a delegate set since then stays.
    if (session->delegate() == this) {
        session->setDelegate(nullptr);
    }
}

// Chooses the session category and whether music may play; Ambient goes with no music, the other
// categories with music. No source is started or stopped here: the flag counts at the next play,
// resume or return of the application.
void GxAudioManager::setMode(int mode) {
    m_mode = mode;
    GxAudioSessionCategory category;
    switch (mode) {
        case EffectsOnly:
            category = GxAudioSessionCategory::Ambient;
            m_willPlayBackgroundMusic = false;
            break;
        case EffectsAndMusic:
            category = GxAudioSessionCategory::SoloAmbient;
            m_willPlayBackgroundMusic = true;
            break;
        case MediaPlayback:
            category = GxAudioSessionCategory::Playback;
            m_willPlayBackgroundMusic = true;
            break;
        case PlayAndRecord:
            category = GxAudioSessionCategory::PlayAndRecord;
            m_willPlayBackgroundMusic = true;
            break;
        default:
            // Asked anew at each call, so one mode can give two results: with other audio playing
            // it yields Ambient without music, and once that audio has ended, SoloAmbient with
            // music.
            if (isOtherAudioPlaying()) {
                category = GxAudioSessionCategory::Ambient;
                m_willPlayBackgroundMusic = false;
            } else {
                category = GxAudioSessionCategory::SoloAmbient;
                m_willPlayBackgroundMusic = true;
            }
            break;
    }
    m_audioSessionCategory = category;
    audioSessionSetCategory(category);
}

bool GxAudioManager::audioSessionSetCategory(GxAudioSessionCategory category) {
    return GxAudioSession::sharedInstance()->setCategory(category);
}

bool GxAudioManager::audioSessionSetActive(bool active) {
    bool succeeded = GxAudioSession::sharedInstance()->setActive(active);
    // The flag follows only a change the session accepted; a refused one leaves it as it was.
    if (succeeded) {
        m_audioSessionActive = active;
    }
    return succeeded;
}

bool GxAudioManager::isOtherAudioPlaying() const {
    return GxAudioSession::sharedInstance()->isOtherAudioPlaying();
}

bool GxAudioManager::isDeviceMuted() const {
    // An empty route is what counts as muted; the manager's own mute plays no part.
    return GxAudioSession::sharedInstance()->currentRoute().empty();
}

GxLongAudioSource* GxAudioManager::audioSourceForChannel(int channel) const {
    return channel >= 0 && channel < kChannelCount ? m_audioSourceChannels[channel] : nullptr;
}

GxLongAudioSource* GxAudioManager::audioSourceLoad(const std::string& path, int channel) {
    GxLongAudioSource* source = audioSourceForChannel(channel);
    // A channel out of range loads nothing and gives null. A valid one returns its source even
    // when the file cannot be opened, which load reports only in the log.
    if (source) {
        source->load(path);
    }
    return source;
}

// Background music

void GxAudioManager::preloadBackgroundMusic(const std::string& path) {
    // Loading the loaded track again would restart it: a preload only loads.
    if (m_backgroundMusic->isLoaded() && m_backgroundMusic->audioSourceFilePath() == path) {
        return;
    }
    m_backgroundMusic->load(path);
}

void GxAudioManager::playBackgroundMusic(const std::string& path, bool loop) {
    m_backgroundMusic->load(path);
    // Has to follow load, which gives the new player the loop count kept from the track before.
    m_backgroundMusic->setNumberOfLoops(loop ? -1 : 0);
    if (m_willPlayBackgroundMusic && !m_mute) {
        m_backgroundMusic->play();
    } else if (m_backgroundMusic->isPlaying()) {
        // Loading the track already loaded restarts it; music the manager may not play stays paused.
        m_backgroundMusic->pause();
    }
}

void GxAudioManager::stopBackgroundMusic() {
    m_backgroundMusic->stop();
}

void GxAudioManager::pauseBackgroundMusic() {
    m_backgroundMusic->pause();
}

void GxAudioManager::resumeBackgroundMusic() {
    // The source adds a check of its own: music stopped and then paused still does not start,
    // because GxLongAudioSource::resume refuses a stopped source.
    if (m_willPlayBackgroundMusic && !m_mute && m_backgroundMusic->paused()) {
        m_backgroundMusic->resume();
    }
}

void GxAudioManager::rewindBackgroundMusic() {
    m_backgroundMusic->rewind();
}

bool GxAudioManager::isBackgroundMusicPlaying() const {
    return m_backgroundMusic->isPlaying();
}

void GxAudioManager::setBackgroundMusicCompletionListener(GxObject* listener, GxCallFuncSelector selector) {
    // A raw pointer is kept and called when the music ends, so a listener that goes away first
    // must be replaced, for instance by null.
    m_backgroundMusicCompletionListener = listener;
    m_backgroundMusicCompletionSelector = selector;
}

void GxAudioManager::gxAudioSourceDidFinishPlaying(GxLongAudioSource* source) {
    if (m_backgroundMusicCompletionListener && m_backgroundMusicCompletionSelector) {
        (m_backgroundMusicCompletionListener->*m_backgroundMusicCompletionSelector)();
    }
}

// Mute and enable

void GxAudioManager::setMute(bool mute) {
    if (mute == m_mute) {
        return;
    }
    m_mute = mute;
    m_soundEngine->setMute(mute);
    // Muting a source only takes its volume to zero, so a playing track runs on and is further
    // along when unmuted. A track requested while muted is loaded but not started, and unmuting
    // does not start it.
    for (GxLongAudioSource* channel : m_audioSourceChannels) {
        channel->setMute(mute);
    }
}

void GxAudioManager::setEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    m_soundEngine->setEnabled(enabled);
    // Disabling pauses a source and sets it back to its beginning; enabling it again starts
    // nothing.
    for (GxLongAudioSource* channel : m_audioSourceChannels) {
        channel->setEnabled(enabled);
    }
}

// Application life cycle

void GxAudioManager::setResignBehavior(int behavior, bool autoHandle) {
    // The observers are added once. A later call with autoHandle false still changes the behaviour
    // but leaves them registered.
    if (autoHandle && !m_isObservingAppEvents) {
        GxNotificationCenter* center = GxNotificationCenter::sharedNotificationCenter();
        center->addObserver(
            this, gxSelector<GxAudioManager, GxObject*>(&GxAudioManager::applicationWillResignActive),
            kWillResignActive, nullptr);
        center->addObserver(
            this, gxSelector<GxAudioManager, GxObject*>(&GxAudioManager::applicationDidBecomeActive),
            kDidBecomeActive, nullptr);
        center->addObserver(this,
                            gxSelector<GxAudioManager, GxObject*>(&GxAudioManager::applicationWillTerminate),
                            kWillTerminate, nullptr);
        m_isObservingAppEvents = true;
    }
    m_resignBehavior = behavior;
}

void GxAudioManager::applicationWillResignActive(GxObject* notification) {
    applicationWillResignActive();
}

void GxAudioManager::applicationWillResignActive() {
    m_resigned = true;
    // Goes past setMode on purpose of keeping m_mode, which applicationDidBecomeActive uses to
    // choose the category again.
    audioSessionSetCategory(GxAudioSessionCategory::Ambient);
    for (GxLongAudioSource* channel : m_audioSourceChannels) {
        if (m_resignBehavior == ResignStop) {
            channel->stop();
        } else if (m_resignBehavior == ResignPauseAndResume) {
            bool playing = channel->isPlaying();
            // Written for silent sources too, which clears a mark left from an earlier resign;
            // only what plays now is started again.
            channel->setSystemPaused(playing);
            if (playing) {
                // The time is read before stop is called. isPlaying is true only when there is a
                // player, so the pointer needs no check here.
                channel->setSystemPauseLocation(channel->audioSourcePlayer()->currentTime());
            }
            channel->stop();
        }
    }
}

void GxAudioManager::applicationDidBecomeActive(GxObject* notification) {
    applicationDidBecomeActive();
}

void GxAudioManager::applicationDidBecomeActive() {
    // An activation with no resign before it must not touch the mode or the sources.
    if (!m_resigned) {
        return;
    }
    m_resigned = false;
    // Undoes the Ambient category set on resigning. It also refreshes m_willPlayBackgroundMusic,
    // which the next test reads, so sources stay silent if other audio took over in the meantime
    // and the mode gives way to it.
    setMode(m_mode);
    if (m_resignBehavior != ResignPauseAndResume || !m_willPlayBackgroundMusic) {
        return;
    }
    for (GxLongAudioSource* channel : m_audioSourceChannels) {
        if (channel->systemPaused()) {
            // A source stopped at 12.5 seconds continues at 12.5; one that was not playing has no
            // mark and is passed over.
            channel->playFrom(channel->systemPauseLocation());
            channel->setSystemPaused(false);
        }
    }
}

void GxAudioManager::applicationWillTerminate(GxObject* notification) {
    applicationWillTerminate();
}

void GxAudioManager::applicationWillTerminate() {
    stopBackgroundMusic();
}

// Interruptions

void GxAudioManager::beginInterruption() {
    audioSessionInterrupted();
}

void GxAudioManager::endInterruption() {
    audioSessionResumed();
}

void GxAudioManager::audioSessionInterrupted() {
    if (m_interrupted) {
        return;
    }
    m_interrupted = true;
    audioSessionSetActive(false);
    if (GxOpenALContext::hasCurrent()) {
        // Comes before the context is let go, because OpenAL keeps its error state with the
        // current context.
        GxOpenALContext::clearError();
        GxOpenALContext::makeNoneCurrent();
    }
}

void GxAudioManager::audioSessionResumed() {
    if (!m_interrupted) {
        return;
    }
    m_interrupted = false;
    bool active = audioSessionSetActive(true);
    // With the attempt above this makes up to eleven. The ten pauses of 500 ms can hold the
    // calling thread for five seconds, after which the context is restored whether or not the
    // session became active.
    for (int retry = 0; !active && retry < kSessionActivationRetries; ++retry) {
        std::this_thread::sleep_for(kSessionActivationPause);
        active = audioSessionSetActive(true);
    }
    // Restores the engine's context that audioSessionInterrupted let go; a context that is already
    // current is left in place.
    if (!GxOpenALContext::hasCurrent() && m_soundEngine->openALContext()) {
        m_soundEngine->openALContext()->makeCurrent();
        GxOpenALContext::clearError();
    }
}

void GxAudioManager::badAlContextHandler(GxObject* notification) {
    // Treats a context error as the end of an interruption only if one is in progress and no
    // context is current; other context errors change nothing.
    if (m_interrupted && !GxOpenALContext::hasCurrent()) {
        audioSessionResumed();
    }
}

}  // namespace gx
