/*
 * Checks CAudio at two levels: which calls it sends to an engine, and whether a sound really comes
 * out. The first fixture writes its own sound table, puts a RecordingEngine behind CAudio and
 * compares the text of the calls, which take() returns and clears. Time is moved by hand through
 * runTo(), or by game frames in the scheduler test. The second fixture uses the sample pack with
 * the real engine on a loopback device and looks at the rendered samples. CAudio and AudioTable
 * are shared instances, so both fixtures must undo what they set.
 */
#include "Classes/shell/CAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/shell/AudioTable.h"
#include "audio/GxAudioManager.h"
#include "audio/GxSimpleAudioEngine.h"
#include "audio/platform/linux/GxAudioSession.h"
#include "audio/platform/linux/GxOpenALDevice.h"
#include "audio/platform/linux/GxSimpleAudioEngineLinux.h"
#include "engine/files/GxUserDefault.h"
#include "engine/nodes/GxScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/RecordingAudioEngine.h"

namespace gx::test {
namespace {

using Calls = std::vector<std::string>;

// CAudio over a sound table of the test's own, sending to a recording engine.
class CAudioTest : public GameFixture {
protected:
    // The table is dropped after the search path changes, so that its next use reads the file
    // written here. The rows include a repeated name and a row without a name on purpose, for the
    // table test.
    void SetUp() override {
        GameFixture::SetUp();
        m_temp.write("sounds/audio.xml",
                     "<audio>"
                     "<sound name=\"click\" url=\"click.wav\"/>"
                     "<sound name=\"win\" url=\"first.wav\"/>"
                     "<sound name=\"win\" url=\"win.wav\"/>"
                     "<sound url=\"nameless.wav\"/>"
                     "<sound name=\"theme\" url=\"theme.wav\"/>"
                     "<sound name=\"battle\" url=\"battle.wav\"/>"
                     "</audio>");
        GxFileUtils::sharedFileUtils()->setSearchPaths({m_temp.path() + "sounds/"});
        AudioTable::destroyInstance();
        audio()->setEngine(&m_engine);
    }

    // CAudio is a shared instance and m_engine dies with the fixture, so the engine has to be
    // taken away here or CAudio would keep a pointer to a dead object.
    void TearDown() override {
        audio()->setEngine(nullptr);
        AudioTable::destroyInstance();
        GameFixture::TearDown();
    }

    static CAudio* audio() { return CAudio::getInstance(); }

    // The stored keys say closed, not open, so true silences that kind of sound. The values take
    // effect at the next loadSettings().
    static void switchesOff(bool effects, bool music) {
        GxUserDefault::sharedUserDefault()->setBoolForKey("CloseEffect", effects);
        GxUserDefault::sharedUserDefault()->setBoolForKey("CloseBackgroundMusic", music);
    }

    // Updates by steps of a quarter second (exact in binary) until the clock reads seconds.
    void runTo(float seconds) {
        // m_clock is counted from the start of the test and carries over between calls:
        // runTo(0.75f) after runTo(0.5f) makes one update, not three.
        while (m_clock < seconds) {
            audio()->update(0.25f);
            m_clock += 0.25f;
        }
    }

    RecordingEngine m_engine;
    float m_clock = 0.0f;
};

TEST_F(CAudioTest, TheTableMapsNamesToFiles) {
    AudioTable* table = AudioTable::getInstance();
    EXPECT_EQ(table->getFile("click"), "click.wav");
    EXPECT_EQ(table->getFile("win"), "win.wav") << "a later row replaces an earlier one";
    EXPECT_EQ(table->getFile(""), "") << "a row without a name is skipped";
    EXPECT_EQ(table->getFile("missing"), "");
}

// No test step calls loadSettings() here, and the result depends on that: stop and resume must
// stay silent too, not just the play calls.
TEST_F(CAudioTest, NothingPlaysBeforeTheSettingsAreLoaded) {
    audio()->playEffect("click");
    audio()->playEffectTimed("click", 1.0f, 0.0f, false);
    audio()->playBackgroundMusic("theme");
    audio()->stopBackgroundMusic();
    audio()->resumeBackgroundMusic();
    EXPECT_EQ(m_engine.take(), Calls{});
}

TEST_F(CAudioTest, TheSwitchesTurnEffectsAndMusicOffApart) {
    struct Case {
        bool effectsOff;
        bool musicOff;
        Calls expected;
    };
    // An effect with neither delay nor duration goes out at once like a plain one, hence two equal
    // entries. The third request has a delay of 0.5 s, so it is not in these lists.
    const Case cases[] = {
        {false, false, {"effect click.wav", "effect click.wav", "stop music", "music theme.wav"}},
        {true, false, {"stop music", "music theme.wav"}},
        {false, true, {"effect click.wav", "effect click.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.effectsOff) + std::to_string(c.musicOff));
        switchesOff(c.effectsOff, c.musicOff);
        audio()->loadSettings();
        // Forgets the track of the case before. Otherwise asking for the same theme again would
        // send nothing and the expected music calls would be missing.
        audio()->stopBackgroundMusic();
        // Drops the calls made while setting up the case.
        m_engine.take();
        audio()->playEffect("click");
        audio()->playEffectTimed("click", 0.0f, 0.0f, false);
        audio()->playEffectTimed("click", 1.0f, 0.5f, false);
        audio()->playBackgroundMusic("theme");
        EXPECT_EQ(m_engine.take(), c.expected);
        // The delayed effect starts on the update after 0.5 s and stops on the one after 0.5 + 1 =
        // 1.5 s, so 2 s cover both calls.
        runTo(m_clock + 2.0f);
        EXPECT_EQ(m_engine.take().size(), c.effectsOff ? 0u : 2u) << "the timed one, started and stopped";
    }
}

TEST_F(CAudioTest, TheSameTrackIsNotStartedAgain) {
    audio()->loadSettings();
    audio()->playBackgroundMusic("theme");
    audio()->playBackgroundMusic("theme");
    EXPECT_EQ(m_engine.take(), (Calls{"stop music", "music theme.wav"}));
    EXPECT_EQ(audio()->getCurrentTrack(), "theme");
    audio()->playBackgroundMusic("battle");
    // Changing tracks stops the old one before the new one starts.
    EXPECT_EQ(m_engine.take(), (Calls{"stop music", "music battle.wav"}));
    audio()->stopBackgroundMusic();
    EXPECT_EQ(audio()->getCurrentTrack(), "");
    audio()->playBackgroundMusic("battle");
    // The first stop comes from the explicit call and the second from starting a track, which
    // stops the music even when none is playing. The track is started again because stopping
    // cleared its name.
    EXPECT_EQ(m_engine.take(), (Calls{"stop music", "stop music", "music battle.wav"}))
        << "stopped, then again";
}

TEST_F(CAudioTest, ANameWithoutARowPlaysNothing) {
    audio()->loadSettings();
    audio()->playBackgroundMusic("theme");
    m_engine.take();
    // An unknown name must not cost the player the current music: there is no stop call, and the
    // theme stays the current track.
    audio()->playBackgroundMusic("missing");
    audio()->playEffect("missing");
    audio()->playEffectTimed("missing", 1.0f, 0.0f, false);
    EXPECT_EQ(m_engine.take(), Calls{});
    EXPECT_EQ(audio()->getCurrentTrack(), "theme");
}

// Delay 0.5 s and duration 2 s: the effect starts on the first update after 0.5 s and plays its 2 s, so
// it stops on the first update after 2.5 s.
TEST_F(CAudioTest, ATimedEffectPlaysItsDurationFromItsStart) {
    audio()->loadSettings();
    audio()->playEffectTimed("win", 2.0f, 0.5f, true);
    EXPECT_EQ(m_engine.take(), Calls{});
    runTo(0.5f);
    EXPECT_EQ(m_engine.take(), Calls{}) << "not past the delay yet";
    runTo(0.75f);
    EXPECT_EQ(m_engine.take(), Calls{"effect win.wav loop"});
    runTo(2.5f);
    EXPECT_EQ(m_engine.take(), Calls{}) << "2 s from the request, but not 2 s of playing";
    runTo(2.75f);
    // The number is the handle of the effect, counted from 1 in the order the effects start.
    EXPECT_EQ(m_engine.take(), Calls{"stop 1"});
    runTo(5.0f);
    EXPECT_EQ(m_engine.take(), Calls{});
}

TEST_F(CAudioTest, TimedEffectsWithoutADelayOrADuration) {
    audio()->loadSettings();
    // The request is refused outright and uses up no handle, which matters for the number in the
    // last check.
    audio()->playEffectTimed("click", 0.0f, 0.0f, true);
    EXPECT_EQ(m_engine.take(), Calls{}) << "a loop without a duration would never stop";
    audio()->playEffectTimed("click", 0.0f, 0.0f, false);
    EXPECT_EQ(m_engine.take(), Calls{"effect click.wav"});
    audio()->playEffectTimed("win", 1.0f, 0.0f, true);
    EXPECT_EQ(m_engine.take(), Calls{"effect win.wav loop"}) << "at once";
    audio()->playEffectTimed("click", 0.0f, 0.25f, false);
    // The delay of 0.25 s is not yet passed at the update that reads 0.25, so the effect starts on
    // the one at 0.5.
    runTo(0.5f);
    EXPECT_EQ(m_engine.take(), Calls{"effect click.wav"}) << "delayed, then played to its end";
    runTo(1.25f);
    // The plain click took handle 1, the loop 2 and the delayed click 3. The loop lasts 1 s from
    // time 0 and so ends on the update at 1.25.
    EXPECT_EQ(m_engine.take(), Calls{"stop 2"}) << "only the one with a duration is stopped";
}

// The game's frames drive the timed effects from the moment the settings are loaded.
TEST_F(CAudioTest, TheSchedulerDrivesTheTimedEffects) {
    director()->runWithScene(GxScene::create());
    refresh();
    audio()->loadSettings();
    audio()->playEffectTimed("click", 0.5f, 0.5f, false);
    // The counts fit sixty frames a second: 29 frames are about 0.48 s, short of the delay, and
    // two more pass it. Another 31 make 62 frames, just beyond the 1 s at which delay and duration
    // are both over.
    refresh(29);
    EXPECT_EQ(m_engine.take(), Calls{});
    refresh(2);
    EXPECT_EQ(m_engine.take(), Calls{"effect click.wav"});
    refresh(31);
    EXPECT_EQ(m_engine.take(), Calls{"stop 1"});
}

TEST_F(CAudioTest, ResumingStartsTheTrackAgainWhenTheEngineCannotResumeIt) {
    audio()->loadSettings();
    audio()->resumeBackgroundMusic();
    EXPECT_EQ(m_engine.take(), Calls{}) << "no track";
    audio()->playBackgroundMusic("theme");
    m_engine.take();
    audio()->resumeBackgroundMusic();
    EXPECT_EQ(m_engine.take(), Calls{}) << "still playing";

    m_engine.playing = false;
    // With the track set but the engine silent, a resume is tried first, and here it is enough.
    audio()->resumeBackgroundMusic();
    EXPECT_EQ(m_engine.take(), Calls{"resume music"});

    m_engine.playing = false;
    m_engine.resumable = false;
    // When the resume does not bring the music back, the track is started from the beginning. The
    // rule that the same track is not started twice must not block this, although the current
    // track is still the theme.
    audio()->resumeBackgroundMusic();
    EXPECT_EQ(m_engine.take(), (Calls{"resume music", "stop music", "music theme.wav"}));
    EXPECT_EQ(audio()->getCurrentTrack(), "theme");
}

// The sample pack's sound table and tones, through the real audio engine on a loopback device.
class CAudioSamplePackTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Loopback mode has to be chosen before a sound opens the device. From then on the mix is
        // produced when renderSamples() asks for it, so the test needs no sound card.
        GxOpenALDevice::setLoopback(true);
        // The mode configured next allows music only if no other program is playing, so that
        // answer is fixed first.
        GxAudioSession::sharedInstance()->setOtherAudioPlaying(false);
        GxAudioManager::configure(EffectsAndMusicIfNoOtherAudio);
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data", "Audio"});
        AudioTable::destroyInstance();
    }

    void TearDown() override {
        AudioTable::destroyInstance();
        // The engine ends before the manager it was set up through.
        GxSimpleAudioEngineLinux::end();
        GxAudioManager::end();
        GameFixture::TearDown();
    }

    // The loudest sample of the next frames of the mix.
    static float peak(int frames) {
        // Two channels are rendered, so 64 frames need 128 samples.
        std::vector<float> mix(static_cast<size_t>(frames) * 2, 0.0f);
        auto device = GxOpenALDevice::current();
        // A missing device fails the check without being dereferenced, and the peak is then 0.
        EXPECT_TRUE(device && device->renderSamples(mix.data(), frames));
        float loudest = 0.0f;
        for (float sample : mix) {
            loudest = std::max(loudest, std::fabs(sample));
        }
        return loudest;
    }
};

TEST_F(CAudioSamplePackTest, EveryNameTheGamePlaysHasATone) {
    // The names are lookup keys and must match the table letter by letter, odd spellings such as
    // count_dow and tavrel_02 included.
    for (const char* name :
         {"click_01",       "click_02",     "click_normal",       "popup_window",   "card_move",
          "card_come_2",    "card_break",   "card_number_change", "cardThunder",    "no_pair",
          "Texas_holdem",   "enemy_come_0", "boss_come",          "battle_victory", "battle_fail",
          "player_levelup", "landing_2",    "count_dow",          "get_s",          "tavrel_02",
          "tavrel_03",      "tavrel_04",    "tavrel_05"}) {
        const std::string file = AudioTable::getInstance()->getFile(name);
        EXPECT_TRUE(GxFileUtils::sharedFileUtils()->isFileExist(
            GxFileUtils::sharedFileUtils()->fullPathForFilename(file)))
            << name;
    }
}

TEST_F(CAudioSamplePackTest, AnEffectIsHeard) {
    CAudio::getInstance()->loadSettings();
    CAudio::getInstance()->playEffect("click_01");
    // Renders and throws away the first 64 frames, so the measurement that follows covers the next
    // 512, when the tone should be under way.
    peak(64);
    EXPECT_GT(peak(512), 0.05f);
}

}  // namespace
}  // namespace gx::test
