/*
 * Runs effects through GxSimpleAudioEngine, the interface the game calls, and checks them on the
 * Linux engine and buffer manager behind it. An effect name is resolved through the search paths
 * to a full path, the buffer manager gives that path a sound id, and the sound engine plays it on
 * a source whose id goes back to the caller. Later calls use that id to pause, resume or stop the
 * play. The search paths belong to a shared object, so the fixture saves and restores them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio/GxBufferManager.h"
#include "audio/GxSimpleAudioEngine.h"
#include "audio/platform/linux/GxSimpleAudioEngineLinux.h"
#include "audio/platform/linux/GxSoundEngine.h"
#include "audio/platform/linux/GxSoundSource.h"
#include "engine/files/GxFileUtils.h"
#include "tests/support/GxAudioFixture.h"

namespace gx::test {
namespace {

class GxSimpleAudioEngineTest : public GxAudioFixture {
protected:
    void SetUp() override {
        GxAudioFixture::SetUp();
        m_searchPaths = GxFileUtils::sharedFileUtils()->getSearchPaths();
        // Effects resolve only in the Audio folder of the temporary directory, which is why tests
        // write there the files they play by name.
        GxFileUtils::sharedFileUtils()->setSearchPaths({m_dir.path() + "Audio/"});
        writeWav("Audio/hit.wav");
    }
    void TearDown() override {
        GxFileUtils::sharedFileUtils()->setSearchPaths(m_searchPaths);
        GxAudioFixture::TearDown();
    }

    static GxSimpleAudioEngine* audio() { return GxSimpleAudioEngine::sharedEngine(); }
    static GxSoundEngine* engine() { return GxSimpleAudioEngineLinux::sharedEngine()->soundEngine(); }

    std::vector<std::string> m_searchPaths;
};

TEST_F(GxSimpleAudioEngineTest, EffectsAreFoundThroughTheSearchPathsAndHeard) {
    unsigned int id = audio()->playEffect("hit.wav", true);
    EXPECT_NE(id, kGxSoundMuted);
    EXPECT_NE(id, kGxNoSource);
    EXPECT_TRUE(audible());
    audio()->pauseEffect(id);
    EXPECT_FALSE(audible());
    audio()->resumeEffect(id);
    EXPECT_TRUE(audible());
    audio()->stopEffect(id);
    EXPECT_FALSE(audible());
}

TEST_F(GxSimpleAudioEngineTest, AMissingEffectIsMutedAndTriedAgainAtEveryPlay) {
    EXPECT_EQ(audio()->playEffect("absent.wav"), 267312043u);
    EXPECT_FALSE(audible());
    writeWav("Audio/absent.wav");
    // The lookup cache is emptied so that the newly written file can be found by its name.
    GxFileUtils::sharedFileUtils()->purgeCachedEntries();
    EXPECT_NE(audio()->playEffect("absent.wav"), kGxSoundMuted);
}

TEST_F(GxSimpleAudioEngineTest, VolumesAreClampedToZeroToOne) {
    struct Case {
        float given;
        float stored;
    };
    // NaN has its own row because it fails every ordered comparison, so a clamp has to send it to
    // 0 deliberately.
    const Case cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}, {std::nanf(""), 0.0f}};
    for (const Case& c : cases) {
        audio()->setEffectsVolume(c.given);
        EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), c.stored) << c.given;
        audio()->setBackgroundMusicVolume(c.given);
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), c.stored) << c.given;
    }
}

// Every play of one file in the one group of 32: the 33rd takes the first play's source over, and the
// first play's id no longer reaches it.
TEST_F(GxSimpleAudioEngineTest, The33rdPlayOfAFileTakesTheFirstPlaysSourceOver) {
    std::vector<unsigned int> ids;
    for (int i = 0; i < 33; ++i) {
        // The plays loop, so none of the 32 sources becomes free by itself before the 33rd play.
        ids.push_back(audio()->playEffect("hit.wav", true));
    }
    // The low five bits of a play id name the source, the rest tell plays on it apart. That is how
    // an old id can be recognised after its source was taken over.
    EXPECT_EQ(ids[32] & 31u, ids[0] & 31u) << "same source";
    EXPECT_NE(ids[32], ids[0]);
    // Stops the first 32 ids. The first one is out of date, so the 33rd play goes on sounding on
    // the shared source.
    for (int i = 0; i < 32; ++i) {
        audio()->stopEffect(ids[i]);
    }
    EXPECT_TRUE(audible());
    audio()->stopAllEffects();
    EXPECT_FALSE(audible());
}

TEST_F(GxSimpleAudioEngineTest, PreloadingLoadsOnceAndUnloadingFreesTheId) {
    GxBufferManager* buffers = GxSimpleAudioEngineLinux::sharedEngine()->bufferManager();
    std::string full = GxFileUtils::sharedFileUtils()->fullPathForFilename("hit.wav");
    audio()->preloadEffect("hit.wav");
    // With false the manager only looks the file up and returns -1 if it is not loaded. It is
    // keyed by full path, not by the name given to preloadEffect.
    int soundId = buffers->bufferForFile(full, false);
    ASSERT_GE(soundId, 0);
    EXPECT_TRUE(engine()->validateBufferId(soundId));
    audio()->unloadEffect("hit.wav");
    EXPECT_EQ(buffers->bufferForFile(full, false), -1);
    EXPECT_FALSE(engine()->validateBufferId(soundId));
    // Unloading what was never loaded changes nothing.
    audio()->unloadEffect("never.wav");
    audio()->unloadEffect("hit.wav");
}

TEST_F(GxSimpleAudioEngineTest, FreedSoundIdsAreReusedLastFreedFirst) {
    GxBufferManager* buffers = GxSimpleAudioEngineLinux::sharedEngine()->bufferManager();
    std::vector<std::string> files;
    for (int i = 0; i < 6; ++i) {
        files.push_back(writeWav("file" + std::to_string(i) + ".wav"));
        // Ids are handed out from 0 upwards while none has been freed.
        EXPECT_EQ(buffers->bufferForFile(files.back(), true), i);
    }
    EXPECT_EQ(buffers->bufferForFile(files[2], true), 2) << "a loaded file keeps its id";
    buffers->releaseBufferForFile(files[3]);
    EXPECT_EQ(buffers->bufferForFile(writeWav("new.wav"), true), 3);
    // Freed ids form a stack: after 1 and then 4 are released, the next load gets 4 and the one
    // after it 1, whichever files they had belonged to.
    buffers->releaseBufferForFile(files[1]);
    buffers->releaseBufferForFile(files[4]);
    EXPECT_EQ(buffers->bufferForFile(files[1], true), 4);
    EXPECT_EQ(buffers->bufferForFile(files[4], true), 1);
    // A file that fails gives its id back at once.
    EXPECT_EQ(buffers->bufferForFile(m_dir.path() + "missing.wav", true), -1);
    // Ids 0 to 5 are in use, so the missing file could only have drawn 6. The next good file
    // getting 6 shows that it was returned.
    EXPECT_EQ(buffers->bufferForFile(writeWav("next.wav"), true), 6);
}

TEST_F(GxSimpleAudioEngineTest, MuteAndEnableReachTheEffectsOnlyOnAChange) {
    GxSimpleAudioEngineLinux* side = GxSimpleAudioEngineLinux::sharedEngine();
    audio()->playEffect("hit.wav", true);
    side->setMute(true);
    EXPECT_TRUE(engine()->mute());
    EXPECT_FALSE(audible());
    side->setMute(false);
    // The looping effect kept running under the mute, so it is heard again without a new play.
    EXPECT_TRUE(audible());
    side->setEnabled(false);
    EXPECT_FALSE(engine()->enabled());
    EXPECT_FALSE(audible());
    // A disabled engine answers a play with the muted id instead of a source, and playing works
    // again once it is enabled.
    EXPECT_EQ(audio()->playEffect("hit.wav"), kGxSoundMuted);
    side->setEnabled(true);
    EXPECT_NE(audio()->playEffect("hit.wav"), kGxSoundMuted);
}

TEST_F(GxSimpleAudioEngineTest, ASoundSourceForAFileHoldsItsSound) {
    GxSimpleAudioEngineLinux* side = GxSimpleAudioEngineLinux::sharedEngine();
    std::string full = GxFileUtils::sharedFileUtils()->fullPathForFilename("hit.wav");
    // The file has not been played or preloaded in this test, so asking for a source also loads
    // it; a file that cannot be loaded gives null.
    GxSoundSource* source = side->soundSourceForFile(full);
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->durationInSeconds(), 0.1f);
    EXPECT_EQ(side->soundSourceForFile(m_dir.path() + "missing.wav"), nullptr);
}

TEST_F(GxSimpleAudioEngineTest, EndingStartsAfresh) {
    audio()->setEffectsVolume(0.5f);
    // Ending also takes down the shared audio manager. The next call through audio() builds
    // everything anew, so the volume is back at 1 and the effect is loaded again.
    GxSimpleAudioEngineLinux::end();
    EXPECT_EQ(GxAudioManager::sharedManagerState(), GxAudioManager::StateNotCreated);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);
    EXPECT_NE(audio()->playEffect("hit.wav"), kGxSoundMuted);
}

}  // namespace
}  // namespace gx::test
