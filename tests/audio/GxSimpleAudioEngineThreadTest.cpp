/*
 * Plays background music through the shared audio engine facade and compares its answers with
 * audible() and with the music object held by GxAudioManager. SetUp writes one WAV into the
 * fixture's directory and points the process-wide search paths at it, so the tests can name the
 * track by its bare file name. Play, pause, resume, stop and rewind then act on that one shared
 * track, and what a call does depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/GxAudioManager.h"
#include "audio/GxSimpleAudioEngine.h"
#include "audio/platform/linux/GxMusicPlayer.h"
#include "engine/files/GxFileUtils.h"
#include "tests/support/GxAudioFixture.h"

namespace gx::test {
namespace {

// Music through the facade: the player's thread streams it.
class GxSimpleAudioEngineThreadTest : public GxAudioFixture {
protected:
    void SetUp() override {
        GxAudioFixture::SetUp();
        m_searchPaths = GxFileUtils::sharedFileUtils()->getSearchPaths();
        // Replaces the whole list, so "theme.wav" resolves to the file written below as
        // Audio/theme.wav.
        GxFileUtils::sharedFileUtils()->setSearchPaths({m_dir.path() + "Audio/"});
        writeWav("Audio/theme.wav", GxWavSpec{2, 16, kRate, 22050, 0.5});
    }
    void TearDown() override {
        // The file utilities are shared by the whole process, so the saved paths must go back or
        // later tests would search this test's directory.
        GxFileUtils::sharedFileUtils()->setSearchPaths(m_searchPaths);
        GxAudioFixture::TearDown();
    }

    static GxSimpleAudioEngine* audio() { return GxSimpleAudioEngine::sharedEngine(); }

    std::vector<std::string> m_searchPaths;
};

TEST_F(GxSimpleAudioEngineThreadTest, MusicNamedByFilePlaysPausesAndStops) {
    audio()->playBackgroundMusic("theme.wav", true);
    EXPECT_TRUE(audio()->willPlayBackgroundMusic());
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(audible());
    EXPECT_EQ(GxAudioManager::sharedManager()->backgroundMusic()->audioSourceFilePath(),
              GxFileUtils::sharedFileUtils()->fullPathForFilename("theme.wav"));

    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(audible());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

    // The release flag changes nothing: the track stays loaded, stopped, and resume leaves it so.
    audio()->stopBackgroundMusic(true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(GxAudioManager::sharedManager()->backgroundMusic()->isLoaded());
    audio()->resumeBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Rewinding, unlike resuming, starts the stopped track again.
    audio()->rewindBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(GxSimpleAudioEngineThreadTest, PreloadingMusicLoadsWithoutPlaying) {
    audio()->preloadBackgroundMusic("theme.wav");
    EXPECT_TRUE(GxAudioManager::sharedManager()->backgroundMusic()->isLoaded());
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(audible());
    // Set while the track is loaded but silent, the volume must survive the play call. That call
    // gives no loop argument, which leaves a loop count of 0.
    audio()->setBackgroundMusicVolume(0.5f);
    audio()->playBackgroundMusic("theme.wav");
    EXPECT_FLOAT_EQ(GxAudioManager::sharedManager()->backgroundMusic()->audioSourcePlayer()->volume(), 0.5f);
    EXPECT_EQ(GxAudioManager::sharedManager()->backgroundMusic()->numberOfLoops(), 0);

    // Preloading the loaded track neither restarts nor starts it.
    audio()->stopBackgroundMusic();
    audio()->preloadBackgroundMusic("theme.wav");
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

}  // namespace
}  // namespace gx::test
