/*
 * Plays music and effects through the shared GxAudioManager and judges them by the peak of the
 * rendered mix as well as by the reported state. Tests start a track through the manager, advance
 * it with playFor, which renders slices and pumps the player, and then look at position, volume or
 * loudness. Session category, interruptions, resigning active and background creation are covered
 * through the same shared manager. Peaks above 0.1 count as sound and those below 0.01 as silence.
 * Completion and creation notices arrive only when the main thread steps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/GxAudioManager.h"
#include "audio/GxLongAudioSource.h"
#include "audio/platform/linux/GxMusicPlayer.h"
#include "audio/platform/linux/GxOpenALDevice.h"
#include "audio/platform/linux/GxSoundEngine.h"
#include "engine/services/GxNotificationCenter.h"
#include "tests/support/GxAudioFixture.h"
#include "tests/support/GxPollUntil.h"

namespace gx::test {
namespace {

// Target for both kinds of callback: called takes no argument and serves the completion listener,
// calledWith takes an object and serves notifications. Only calledWith records the calling thread;
// after called the id stays at its default.
class GxCallCounter : public GxObject {
public:
    void called() { ++count; }
    void calledWith(GxObject*) {
        ++count;
        thread = std::this_thread::get_id();
    }
    int count = 0;
    std::thread::id thread;
};

// Music runs on the player's own thread; these tests render the loopback mix by hand and pump the
// player after every slice, so the stream is exactly as far as the mix.
class GxAudioManagerThreadTest : public GxAudioFixture {
protected:
    static constexpr int kToneFrames = 22050;  // half a second

    void SetUp() override {
        GxAudioFixture::SetUp();
        m_tone = writeWav("music.wav", GxWavSpec{2, 16, kRate, kToneFrames, 0.5});
        m_otherTone = writeWav("other.wav", GxWavSpec{1, 16, kRate, kToneFrames, 0.5});
    }

    GxAudioManager* manager() { return GxAudioManager::sharedManager(); }
    // Null until a music file has been opened, so tests that may run without one must check before
    // using it.
    GxMusicPlayer* player() { return manager()->backgroundMusic()->audioSourcePlayer(); }

    // The loudest sample of the next frames, past the first slice (where changed gains settle), with
    // the player refilled after every slice.
    float playFor(int frames) {
        float peak = 0.0f;
        for (int done = 0; done < frames; done += kSlice) {
            float slicePeak = render(kSlice);
            // A request of one slice or less has nothing after the first slice, so that slice is
            // measured; otherwise the result would be 0 whatever was heard.
            if (done > 0 || frames <= kSlice) {
                peak = std::max(peak, slicePeak);
            }
            if (player()) {
                player()->pump();
            }
        }
        return peak;
    }

    static constexpr int kSlice = 1024;
    std::string m_tone;
    std::string m_otherTone;
};

TEST_F(GxAudioManagerThreadTest, LoopingMusicKeepsPlayingPastItsEnd) {
    manager()->playBackgroundMusic(m_tone, true);
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());
    // Three track lengths take the stream over its loop point more than once before the sound is
    // measured.
    playFor(3 * kToneFrames);
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());
    EXPECT_GT(playFor(2048), 0.1f);
}

// Buffers run on across the loop point, so even a track far shorter than a buffer never runs dry.
TEST_F(GxAudioManagerThreadTest, AVeryShortLoopingTrackSoundsWithoutGaps) {
    std::string blip = writeWav("blip.wav", GxWavSpec{1, 16, kRate, 300, 0.5});
    manager()->playBackgroundMusic(blip, true);
    // The first slice is rendered outside the loop below, so that settling gains do not count as a
    // gap.
    playFor(kSlice);
    for (int slice = 0; slice < 20; ++slice) {
        // Each slice of 1024 frames spans the 300-frame track more than three times, so a refill
        // that stopped at the end of the file would leave silence here.
        ASSERT_GT(render(kSlice), 0.1f) << "slice " << slice;
        player()->pump();
    }
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());
    // The position wraps with the loop: it stays under one track length although more than 20
    // slices have been played.
    EXPECT_LT(player()->currentTime(), 300.0 / kRate);
}

TEST_F(GxAudioManagerThreadTest, AMusicFileMissingAtFirstIsTriedAgain) {
    std::string late = m_dir.path() + "late.wav";
    manager()->playBackgroundMusic(late, true);
    // A failed open must not be remembered as the loaded file, or the second call with the same
    // path would have nothing to restart.
    EXPECT_EQ(player(), nullptr);
    writeWav("late.wav");
    manager()->playBackgroundMusic(late, true);
    ASSERT_NE(player(), nullptr);
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());
}

TEST_F(GxAudioManagerThreadTest, MusicPlayedOnceEndsAndTellsTheListenerOnTheMainThread) {
    GxCallCounter listener;
    manager()->setBackgroundMusicCompletionListener(&listener, gxSelector(&GxCallCounter::called));
    manager()->playBackgroundMusic(m_tone, false);
    // Zero loops means one pass through the track without a repeat.
    EXPECT_EQ(manager()->backgroundMusic()->numberOfLoops(), 0);
    EXPECT_GT(playFor(kToneFrames / 2), 0.1f);
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());
    // The earlier call rendered 11 slices, 11264 frames, and this one adds 22528. The sum of 33792
    // is well past the 22050 frames of the track.
    playFor(kToneFrames);
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    EXPECT_LT(playFor(2048), 0.01f);
    // The player has already finished, but the notice waits for the main thread, so a listener
    // never has to deal with a call from the music thread.
    EXPECT_EQ(listener.count, 0) << "told before the main thread's frame";
    step();
    step();
    EXPECT_EQ(listener.count, 1);
    // A finished track is back at its start, unlike a stopped one, which keeps its position.
    EXPECT_DOUBLE_EQ(player()->currentTime(), 0.0);
}

TEST_F(GxAudioManagerThreadTest, PlayingTheLoadedFileAgainRestartsIt) {
    manager()->playBackgroundMusic(m_tone, true);
    // 10240 frames at 44100 per second are about 0.23 seconds, enough to tell a restart from a
    // track that simply played on.
    playFor(10 * 1024);
    EXPECT_GT(player()->currentTime(), 0.2);
    manager()->playBackgroundMusic(m_tone, true);
    EXPECT_LT(player()->currentTime(), 0.01);
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());

    manager()->playBackgroundMusic(m_otherTone, true);
    EXPECT_EQ(manager()->backgroundMusic()->audioSourceFilePath(), m_otherTone);
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());
}

TEST_F(GxAudioManagerThreadTest, ResumeContinuesAfterPauseButNotAfterStop) {
    manager()->playBackgroundMusic(m_tone, true);
    playFor(4096);
    manager()->pauseBackgroundMusic();
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    EXPECT_LT(playFor(2048), 0.01f);
    // Read after rendering in the paused state, so the comparison below shows that resuming
    // neither skips nor rewinds.
    double pausedAt = player()->currentTime();
    manager()->resumeBackgroundMusic();
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());
    EXPECT_NEAR(player()->currentTime(), pausedAt, 0.001);
    EXPECT_GT(playFor(2048), 0.1f);

    manager()->stopBackgroundMusic();
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    // Resume undoes a pause only; after a stop it must leave the music silent.
    manager()->resumeBackgroundMusic();
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    EXPECT_LT(playFor(2048), 0.01f);
    // A stop keeps the position; rewinding plays from the start.
    EXPECT_GT(player()->currentTime(), 0.05);
    manager()->rewindBackgroundMusic();
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());
    EXPECT_LT(player()->currentTime(), 0.01);
}

TEST_F(GxAudioManagerThreadTest, WithOtherAudioPlayingTheDefaultModeLoadsButDoesNotPlay) {
    GxAudioSession::sharedInstance()->setOtherAudioPlaying(true);
    EXPECT_FALSE(manager()->willPlayBackgroundMusic());
    EXPECT_EQ(GxAudioSession::sharedInstance()->category(), GxAudioSessionCategory::Ambient);
    manager()->playBackgroundMusic(m_tone, true);
    // Loading and playing are separate decisions: the track is opened and has a player, yet play
    // is held back while other audio is heard.
    EXPECT_TRUE(manager()->backgroundMusic()->isLoaded());
    EXPECT_NE(player(), nullptr);
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    // Playing the loaded track again does not sneak it in either.
    manager()->playBackgroundMusic(m_tone, true);
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    EXPECT_LT(playFor(2048), 0.01f);
}

TEST_F(GxAudioManagerThreadTest, ModesChooseTheCategoryAndWhetherMusicPlays) {
    struct Case {
        int mode;
        GxAudioSessionCategory category;
        bool music;
    };
    // The table runs with no other audio playing, which is why EffectsAndMusicIfNoOtherAudio lets
    // music through here. The 42 is no known mode and gives the same category and music answer as
    // EffectsAndMusic.
    const Case cases[] = {
        {EffectsOnly, GxAudioSessionCategory::Ambient, false},
        {EffectsAndMusic, GxAudioSessionCategory::SoloAmbient, true},
        {EffectsAndMusicIfNoOtherAudio, GxAudioSessionCategory::SoloAmbient, true},
        {MediaPlayback, GxAudioSessionCategory::Playback, true},
        {PlayAndRecord, GxAudioSessionCategory::PlayAndRecord, true},
        {42, GxAudioSessionCategory::SoloAmbient, true},
    };
    for (const Case& c : cases) {
        manager()->setMode(c.mode);
        EXPECT_EQ(GxAudioSession::sharedInstance()->category(), c.category) << c.mode;
        EXPECT_EQ(manager()->willPlayBackgroundMusic(), c.music) << c.mode;
    }
}

TEST_F(GxAudioManagerThreadTest, MuteSilencesMusicAndEffectsAndUnmuteRestoresBoth) {
    GxSoundEngine* engine = manager()->soundEngine();
    ASSERT_TRUE(engine->loadBuffer(0, writeWav("effect.wav")));
    manager()->playBackgroundMusic(m_tone, true);
    manager()->setMute(true);
    // Muting shows up as a player volume of 0, and unmuting must bring back the earlier 1 rather
    // than leave the track silent.
    EXPECT_FLOAT_EQ(player()->volume(), 0.0f);
    EXPECT_TRUE(engine->mute());
    EXPECT_LT(playFor(2048), 0.01f);
    manager()->setMute(false);
    EXPECT_FLOAT_EQ(player()->volume(), 1.0f);
    EXPECT_GT(playFor(2048), 0.1f);

    // Effects alone, music alone: each is heard.
    manager()->stopBackgroundMusic();
    engine->playSound(0, 0, 1, 0, 1, true);
    EXPECT_GT(playFor(2048), 0.1f);
}

TEST_F(GxAudioManagerThreadTest, TheEffectsGainLeavesTheMusicAlone) {
    manager()->playBackgroundMusic(m_tone, true);
    // The peak at full volume is the yardstick: the effects gain may shift it by at most 5
    // percent, and a music volume of 0.5 must halve it.
    float full = playFor(2048);
    manager()->soundEngine()->setMasterGain(0.0f);
    EXPECT_NEAR(playFor(2048), full, full * 0.05f);
    manager()->backgroundMusic()->setVolume(0.5f);
    EXPECT_NEAR(playFor(4096), full / 2, full * 0.05f);
}

TEST_F(GxAudioManagerThreadTest, AMusicFileThatCannotBeOpenedLeavesTheSourceSilent) {
    manager()->playBackgroundMusic(m_dir.path() + "missing.mp3", true);
    // isLoaded is true even though no player could be made, so it does not tell whether the file
    // was opened; the player pointer does.
    EXPECT_TRUE(manager()->backgroundMusic()->isLoaded());
    EXPECT_EQ(player(), nullptr);
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    // Each of these calls has to cope with the missing player.
    manager()->pauseBackgroundMusic();
    manager()->stopBackgroundMusic();
    manager()->resumeBackgroundMusic();
    EXPECT_LT(render(1024), 0.01f);
}

TEST_F(GxAudioManagerThreadTest, ChannelsAreZeroAndOne) {
    EXPECT_EQ(manager()->audioSourceForChannel(0), manager()->backgroundMusic());
    EXPECT_NE(manager()->audioSourceForChannel(1), nullptr);
    EXPECT_EQ(manager()->audioSourceForChannel(2), nullptr);
    EXPECT_EQ(manager()->audioSourceForChannel(-1), nullptr);
    // Loading on a channel out of range returns null as well, so the result needs a check before
    // use.
    EXPECT_EQ(manager()->audioSourceLoad(m_tone, 2), nullptr);
    GxLongAudioSource* second = manager()->audioSourceLoad(m_tone, 1);
    ASSERT_NE(second, nullptr);
    second->play();
    EXPECT_TRUE(second->isPlaying());
    // Channel 1 is independent: playing it does not make the background music on channel 0 count
    // as playing.
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
}

TEST_F(GxAudioManagerThreadTest, AnInterruptionTakesTheContextAwayAndItsEndGivesItBack) {
    GxSoundEngine* engine = manager()->soundEngine();
    ASSERT_TRUE(engine->openALContext()->isCurrent());
    manager()->beginInterruption();
    EXPECT_FALSE(GxOpenALContext::hasCurrent());
    EXPECT_FALSE(GxAudioSession::sharedInstance()->isActive());
    manager()->endInterruption();
    EXPECT_TRUE(engine->openALContext()->isCurrent());
    EXPECT_TRUE(GxAudioSession::sharedInstance()->isActive());

    // A play that finds no context asks the manager, through the notification, to restore it.
    ASSERT_TRUE(engine->loadBuffer(0, writeWav("effect.wav")));
    manager()->beginInterruption();
    // This play is lost: it returns no source, but it triggers the restore, so the context is
    // current right after it and the next play succeeds.
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), kGxNoSource);
    EXPECT_TRUE(engine->openALContext()->isCurrent());
    EXPECT_NE(engine->playSound(0, 0, 1, 0, 1, false), kGxNoSource);
}

TEST_F(GxAudioManagerThreadTest, PauseAndResumeBehaviourBringsTheMusicBackWhereItWas) {
    manager()->setResignBehavior(ResignPauseAndResume, true);
    manager()->playBackgroundMusic(m_tone, true);
    playFor(8192);
    double before = player()->currentTime();
    // The state is checked without a step in between, so the manager must react while the
    // notification is being posted.
    GxNotificationCenter::sharedNotificationCenter()->postNotification(
        "UIApplicationWillResignActiveNotification");
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    // The pause by the system is marked as such, which sets it apart from one asked for by the
    // game.
    EXPECT_TRUE(manager()->backgroundMusic()->systemPaused());
    EXPECT_LT(playFor(2048), 0.01f);
    GxNotificationCenter::sharedNotificationCenter()->postNotification(
        "UIApplicationDidBecomeActiveNotification");
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());
    EXPECT_NEAR(player()->currentTime(), before, 0.01);

    // With ResignStop and false the music stops on resigning and stays off on return. The handlers
    // are called directly here instead of through notifications.
    manager()->setResignBehavior(ResignStop, false);
    manager()->applicationWillResignActive();
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    manager()->applicationDidBecomeActive();
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
}

TEST_F(GxAudioManagerThreadTest, DisablingPausesTheMusicAndRewindsIt) {
    manager()->playBackgroundMusic(m_tone, true);
    playFor(4096);
    manager()->setEnabled(false);
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    EXPECT_LT(player()->currentTime(), 0.001);
    // While disabled, a different track does not start either.
    manager()->playBackgroundMusic(m_otherTone, true);
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
}

TEST_F(GxAudioManagerThreadTest, ABackgroundCreationAnnouncesItselfOnTheMainThread) {
    GxCallCounter observer;
    GxNotificationCenter::sharedNotificationCenter()->addObserver(
        &observer, gxSelector(&GxCallCounter::calledWith), "kAuN_AudioManagerInitialised", nullptr);
    GxAudioManager::initAsynchronously(EffectsAndMusic);
    // Polling does no work between checks and does not step the main thread, so the announcement
    // cannot be delivered yet. The wait ends after ten seconds even without success, hence the
    // assertion that follows.
    gxPollUntil([] { return GxAudioManager::sharedManagerState() == GxAudioManager::StateCreated; }, [] {},
                std::chrono::seconds(10));
    ASSERT_EQ(GxAudioManager::sharedManagerState(), GxAudioManager::StateCreated);
    EXPECT_EQ(observer.count, 0);
    step();
    step();
    EXPECT_EQ(observer.count, 1);
    EXPECT_EQ(observer.thread, std::this_thread::get_id());
    EXPECT_EQ(manager()->mode(), EffectsAndMusic);
    // The observer lives on the stack and has to be unregistered before it goes out of scope.
    GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(&observer);
}

}  // namespace
}  // namespace gx::test
