/*
 * Exercises GxSoundEngine from loaded buffers to the mixed output. A test loads a WAV or raw
 * samples under a sound id, plays it in a source group, and uses the returned effect id to stop,
 * pause or resume it, with audible() telling whether anything reaches the mix. Several cases lean
 * on one rule: an effect id stands for one play, not for the source it ran on, so an old id must
 * do nothing once its source is taken over. Others check how the buffer table grows, which files
 * the readers accept, and how GxSoundSource objects reserve sources.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/platform/linux/GxPcmData.h"
#include "audio/platform/linux/GxSoundEngine.h"
#include "audio/platform/linux/GxSoundSource.h"
#include "tests/support/GxAllocationCounter.h"
#include "tests/support/GxAudioFixture.h"

namespace gx::test {
namespace {

class GxSoundEngineTest : public GxAudioFixture {
protected:
    void SetUp() override {
        GxAudioFixture::SetUp();
        m_engine = new GxSoundEngine();
        m_engine->init();
        ASSERT_TRUE(m_engine->functioning());
        ASSERT_EQ(m_engine->sourceTotal(), kGxMaxSources);
    }
    void TearDown() override {
        m_engine->release();
        GxAudioFixture::TearDown();
    }

    // A looping tone in sound id, so that a source keeps sounding until something stops it.
    void loadTone(int soundId, const GxWavSpec& spec = GxWavSpec()) {
        ASSERT_TRUE(m_engine->loadBuffer(soundId, writeWav("tone" + std::to_string(soundId) + ".wav", spec)));
    }
    unsigned int playLoop(int soundId, int group = 0) {
        // Answers an effect id, kGxSoundMuted when the sound may not be played, or kGxNoSource
        // when no source is free. The last argument asks for looping.
        return m_engine->playSound(soundId, group, 1, 0, 1, true);
    }

    GxSoundEngine* m_engine = nullptr;
};

TEST_F(GxSoundEngineTest, APlayedSoundIsMixedAndStoppingItsIdSilencesIt) {
    loadTone(0);
    EXPECT_FALSE(audible());
    unsigned int id = playLoop(0);
    ASSERT_NE(id, kGxSoundMuted);
    ASSERT_NE(id, kGxNoSource);
    EXPECT_TRUE(audible());
    m_engine->stopSound(id);
    EXPECT_FALSE(audible());
}

TEST_F(GxSoundEngineTest, PauseAndResumeAnEffectById) {
    loadTone(0);
    unsigned int id = playLoop(0);
    m_engine->pauseSound(id);
    EXPECT_FALSE(audible());
    m_engine->resumeSound(id);
    EXPECT_TRUE(audible());
    m_engine->pauseAllSounds();
    EXPECT_FALSE(audible());
    m_engine->resumeAllSounds();
    EXPECT_TRUE(audible());
    m_engine->stopAllSounds();
    EXPECT_FALSE(audible());
    // Resuming a stopped sound does not start it again.
    m_engine->resumeSound(id);
    EXPECT_FALSE(audible());
}

// The 33rd play in the one group of 32 takes the source of the first; the first play's id must then
// no longer reach the newer sound on that source.
TEST_F(GxSoundEngineTest, The33rdPlayReusesTheFirstSourceAndTheOldIdNoLongerStopsIt) {
    loadTone(0);
    std::vector<unsigned int> ids;
    for (int i = 0; i < 33; ++i) {
        ids.push_back(playLoop(0));
        ASSERT_NE(ids.back(), kGxNoSource);
        ASSERT_NE(ids.back(), kGxSoundMuted);
    }
    // Both plays ran on the same source, so equal ids would let the old one control the newer
    // sound.
    EXPECT_NE(ids[32], ids[0]);
    // Leaves the first source as the one still sounding, so what audible() says next depends on it
    // alone.
    for (int i = 1; i < 32; ++i) {
        m_engine->stopSound(ids[i]);
    }
    m_engine->stopSound(ids[0]);
    EXPECT_TRUE(audible()) << "an old id stopped the sound that took its source over";
    m_engine->stopSound(ids[32]);
    EXPECT_FALSE(audible());
}

TEST_F(GxSoundEngineTest, ANonInterruptibleGroupRefusesWhileAllItsSourcesPlay) {
    loadTone(0);
    // Without this flag the 33rd play would take over the first source, as in the test above. With
    // it the play is refused and the running sounds go on.
    m_engine->setSourceGroupNonInterruptible(0, true);
    std::vector<unsigned int> ids;
    for (int i = 0; i < 32; ++i) {
        ids.push_back(playLoop(0));
    }
    EXPECT_EQ(playLoop(0), kGxNoSource);
    m_engine->stopSound(ids[7]);
    EXPECT_NE(playLoop(0), kGxNoSource);
}

TEST_F(GxSoundEngineTest, GroupsSplitTheSourcesAndRotateWithinThemselves) {
    loadTone(0);
    const int counts[] = {1, 31};
    m_engine->defineSourceGroups(counts, 2);
    EXPECT_EQ(m_engine->sourceGroupTotal(), 2u);

    // Group 0 has one source: a second play there cuts the first, group 1 is left alone.
    unsigned int inOne = playLoop(0, 1);
    unsigned int first = playLoop(0, 0);
    unsigned int second = playLoop(0, 0);
    // With group 1 silent, only the one source of group 0 can sound. It still does after the stale
    // first id is stopped, because second took it over.
    m_engine->stopSound(inOne);
    m_engine->stopSound(first);
    EXPECT_TRUE(audible());
    m_engine->stopSound(second);
    EXPECT_FALSE(audible());
}

TEST_F(GxSoundEngineTest, PlayingAnswersMutedForEveryReasonItCannotSound) {
    loadTone(0);
    EXPECT_EQ(m_engine->playSound(5, 0, 1, 0, 1, false), kGxSoundMuted) << "not loaded";
    EXPECT_EQ(m_engine->playSound(-1, 0, 1, 0, 1, false), kGxSoundMuted) << "negative id";
    EXPECT_EQ(m_engine->playSound(1000, 0, 1, 0, 1, false), kGxSoundMuted) << "beyond the table";
    EXPECT_EQ(m_engine->playSound(0, 1, 1, 0, 1, false), kGxSoundMuted) << "no such group";

    unsigned int playing = playLoop(0);
    // True blocks the group here: the running loop stops, new plays answer kGxSoundMuted, and
    // sourceGroupEnabled answers true for as long as the block lasts. False lets the group play
    // again.
    m_engine->setSourceGroupEnabled(0, true);
    EXPECT_TRUE(m_engine->sourceGroupEnabled(0));
    EXPECT_FALSE(audible()) << "blocking a group stops it";
    EXPECT_EQ(playLoop(0), kGxSoundMuted);
    m_engine->setSourceGroupEnabled(0, false);
    EXPECT_NE(playLoop(0), kGxSoundMuted);
    // This id belongs to the loop that the block already stopped, not to the one just started, so
    // a sound is left for setEnabled(false) to stop.
    m_engine->stopSound(playing);

    m_engine->setEnabled(false);
    EXPECT_FALSE(audible()) << "disabling stops every sound";
    EXPECT_EQ(playLoop(0), kGxSoundMuted);
    m_engine->setEnabled(true);
    EXPECT_NE(playLoop(0), kGxSoundMuted);
}

TEST_F(GxSoundEngineTest, OutOfRangeGroupIdsAreIgnored) {
    m_engine->setSourceGroupEnabled(3, true);
    m_engine->setSourceGroupNonInterruptible(-1, true);
    m_engine->stopSourceGroup(9);
    EXPECT_FALSE(m_engine->sourceGroupEnabled(3));
    EXPECT_FALSE(m_engine->sourceGroupEnabled(-1));
}

TEST_F(GxSoundEngineTest, LoadingId100GrowsTheTableInStepsOf16) {
    EXPECT_EQ(m_engine->bufferTotal(), 64);
    std::vector<short> samples(441, 1000);
    ASSERT_TRUE(m_engine->loadBufferFromData(100, samples.data(), kGxFormatMono16, 882, 44100));
    // The table grows from 64 in steps of 16: at 80 and 96 entries id 100 is still outside, and
    // 112 is the first size that holds it.
    EXPECT_EQ(m_engine->bufferTotal(), 112);
    EXPECT_TRUE(m_engine->validateBufferId(100));
    // Id 99 now has a place in the table but no data, so it is not valid.
    EXPECT_FALSE(m_engine->validateBufferId(99));
    EXPECT_FALSE(m_engine->loadBufferFromData(-1, samples.data(), kGxFormatMono16, 882, 44100));
}

TEST_F(GxSoundEngineTest, LoadingWithoutDataMarksTheBufferFailed) {
    EXPECT_FALSE(m_engine->loadBufferFromData(3, nullptr, kGxFormatMono16, 0, 44100));
    EXPECT_EQ(m_engine->bufferState(3), GxSoundEngine::BufferFailed);
    EXPECT_FALSE(m_engine->validateBufferId(3));
}

TEST_F(GxSoundEngineTest, ReloadingAPlayingBufferStopsItsSourcesFirst) {
    loadTone(0);
    playLoop(0);
    // The looping source has to let go of the buffer before new data can go in, because OpenAL
    // refuses to change a buffer that is attached to a source.
    loadTone(0, GxWavSpec{1, 16, 22050, 2205, 0.25});
    EXPECT_FALSE(audible());
    EXPECT_EQ(m_engine->bufferFrequencyInHertz(0), 22050);
    EXPECT_TRUE(m_engine->unloadBuffer(0));
    EXPECT_EQ(m_engine->bufferState(0), GxSoundEngine::BufferEmpty);
    // The table starts with 64 entries, ids 0 to 63, so 64 is the first id outside it.
    EXPECT_FALSE(m_engine->unloadBuffer(64));
}

TEST_F(GxSoundEngineTest, BufferFiguresFollowTheFormat) {
    struct Case {
        int format;
        int bytes;
        int rate;
        float seconds;
    };
    // Seconds are bytes / (rate * channels * bytes per sample). Stereo 8 bit gives 44100 / (44100
    // * 2 * 1) = 0.5, and stereo 16 bit gives 88200 / (22050 * 2 * 2) = 1.
    const Case cases[] = {
        {kGxFormatMono16, 88200, 44100, 1.0f},
        {kGxFormatMono8, 22050, 22050, 1.0f},
        {kGxFormatStereo8, 44100, 44100, 0.5f},
        {kGxFormatStereo16, 88200, 22050, 1.0f},
    };
    // As long as the largest case, so each load reads within it.
    std::vector<unsigned char> data(88200, 128);
    for (const Case& c : cases) {
        ASSERT_TRUE(m_engine->loadBufferFromData(1, data.data(), c.format, c.bytes, c.rate)) << c.format;
        EXPECT_FLOAT_EQ(m_engine->bufferDurationInSeconds(1), c.seconds) << c.format;
        EXPECT_EQ(m_engine->bufferSizeInBytes(1), c.bytes);
        EXPECT_EQ(m_engine->bufferFrequencyInHertz(1), c.rate);
    }
    EXPECT_EQ(m_engine->bufferDurationInSeconds(2), -1.0f);
    EXPECT_EQ(m_engine->bufferSizeInBytes(2), -1);
    EXPECT_EQ(m_engine->bufferFrequencyInHertz(-4), -1);
}

TEST_F(GxSoundEngineTest, FilesDecodeByTheirExtensionsReader) {
    struct Case {
        const char* name;
        GxWavSpec spec;
        bool loads;
        int format;
    };
    // The format is checked only for rows that load. The last two rows have three channels, which
    // both readers refuse.
    const Case cases[] = {
        {"mono16.wav", {1, 16, 44100, 100, 0.5}, true, kGxFormatMono16},
        {"stereo16.wav", {2, 16, 44100, 100, 0.5}, true, kGxFormatStereo16},
        {"mono8.wav", {1, 8, 22050, 100, 0.5}, true, kGxFormatMono8},
        {"stereo8.wav", {2, 8, 22050, 100, 0.5}, true, kGxFormatStereo8},
        // The strict reader takes 8 and 16 bits only, whatever case the extension is in.
        {"deep.wav", {1, 24, 44100, 100, 0.5}, false, 0},
        {"DEEP.WAV", {2, 24, 44100, 100, 0.5}, false, 0},
        {"no-extension", {1, 24, 44100, 100, 0.5}, false, 0},
        // Any other name goes to the converting reader, which makes 16 bits of anything.
        {"deep.snd", {1, 24, 44100, 100, 0.5}, true, kGxFormatMono16},
        {"deep8.aif", {2, 8, 44100, 100, 0.5}, true, kGxFormatStereo16},
        {"surround.wav", {3, 16, 44100, 100, 0.5}, false, 0},
        {"surround.snd", {3, 16, 44100, 100, 0.5}, false, 0},
    };
    for (const Case& c : cases) {
        GxPcmData pcm;
        std::string path = writeWav(c.name, c.spec);
        EXPECT_EQ(readOpenALAudioData(path, &pcm), c.loads) << c.name;
        if (c.loads) {
            EXPECT_EQ(pcm.format, c.format) << c.name;
            EXPECT_EQ(pcm.frequency, c.spec.sampleRate) << c.name;
        }
        EXPECT_EQ(m_engine->loadBuffer(2, path), c.loads) << c.name;
        // Id 2 serves every row, so a failure must also replace what the row before loaded:
        // deep.wav has to leave BufferFailed although stereo8.wav had just loaded.
        EXPECT_EQ(m_engine->bufferState(2),
                  c.loads ? GxSoundEngine::BufferLoaded : GxSoundEngine::BufferFailed)
            << c.name;
    }
}

TEST_F(GxSoundEngineTest, BrokenAndMissingFilesGiveNoData) {
    GxPcmData pcm;
    EXPECT_FALSE(readOpenALAudioData(m_dir.path() + "missing.wav", &pcm));
    std::string wav = gxWavBytes(GxWavSpec());
    // The header takes 44 bytes, so a file of 30 bytes ends inside it.
    EXPECT_FALSE(readOpenALAudioData(m_dir.write("cut.wav", wav.substr(0, 30)), &pcm));
    EXPECT_FALSE(readOpenALAudioData(m_dir.write("noise.ogg", std::string(200, 'x')), &pcm));
    // A header that claims far more data than there is yields what is there.
    std::string liar = wav;
    // Bytes 40 to 43 hold the size of the data chunk, low byte first. FF FF FF 7F claims
    // 2147483647 bytes.
    liar[40] = liar[41] = liar[42] = static_cast<char>(0xFF);
    liar[43] = 0x7F;
    ASSERT_TRUE(readOpenALAudioData(m_dir.write("liar.wav", liar), &pcm));
    EXPECT_EQ(pcm.bytes.size(), wav.size() - 44);
}

// A FLAC file of 452 bytes whose header claims 60 million samples (tests/fixtures/fuzz-cases): the decoders
// once allocated and zeroed the claim, 114 MiB, before decoding the 200 samples it holds.
TEST_F(GxSoundEngineTest, AHeaderClaimingMoreFramesThanTheFileHoldsCostsOnlyWhatDecodes) {
    ASSERT_TRUE(GxAllocationCounter::isAvailable());
    const std::string path = std::string(GX_FIXTURES_DIR) + "/fuzz-cases/flac-claiming-60M-samples.flac";
    GxPcmData pcm;
    bool read = false;
    const size_t peak = gxPeakBytesOf([&] { read = readOpenALAudioData(path, &pcm); });
    ASSERT_TRUE(read);
    EXPECT_EQ(pcm.format, kGxFormatMono16);
    EXPECT_EQ(pcm.bytes.size(), 200u * 2);
    // Leaves room for the decoder's own working memory, yet stays far below what the claimed
    // length would take.
    EXPECT_LE(peak, 4u * 1024 * 1024);
    EXPECT_TRUE(m_engine->loadBuffer(0, path));
    EXPECT_EQ(m_engine->bufferSizeInBytes(0), 400);
}

TEST_F(GxSoundEngineTest, MuteSilencesAndRestoresTheGainSetMeanwhile) {
    loadTone(0);
    m_engine->setMasterGain(0.8f);
    playLoop(0);
    m_engine->setMute(true);
    EXPECT_TRUE(m_engine->mute());
    EXPECT_FALSE(audible());
    // While muted, the engine answers the gain that was set, not the silence it applies. The 0.3
    // set meanwhile is held back and takes effect on unmuting.
    EXPECT_FLOAT_EQ(m_engine->masterGain(), 0.8f);
    m_engine->setMasterGain(0.3f);
    EXPECT_FALSE(audible());
    m_engine->setMute(false);
    EXPECT_FLOAT_EQ(m_engine->masterGain(), 0.3f);
    EXPECT_TRUE(audible());
}

TEST_F(GxSoundEngineTest, TheMasterGainScalesTheMix) {
    loadTone(0);
    playLoop(0);
    float full = renderPeak(2048);
    m_engine->setMasterGain(0.5f);
    float half = renderPeak(2048);
    // The tolerance is a tenth of the full peak, so half may lie between 0.4 and 0.6 of it.
    EXPECT_NEAR(half, full / 2, full * 0.1f);
}

TEST_F(GxSoundEngineTest, HeldSoundSourcesKeepTheirSourcesFromPlaying) {
    loadTone(0);
    std::vector<GxSoundSource*> held;
    for (int i = 0; i < 32; ++i) {
        GxSoundSource* source = m_engine->soundSourceForSound(0, 0);
        ASSERT_NE(source, nullptr);
        // Holding the object is what reserves its source, even though it is not played.
        source->retain();
        held.push_back(source);
    }
    EXPECT_EQ(m_engine->soundSourceForSound(0, 0), nullptr);
    EXPECT_EQ(playLoop(0), kGxNoSource);
    // Drops the pool's references. Until then held[5] would still have an owner after its release
    // below, and its source would stay reserved.
    GxPoolManager::sharedPoolManager()->pop();
    held[5]->release();
    EXPECT_NE(playLoop(0), kGxNoSource);
    for (size_t i = 0; i < held.size(); ++i) {
        if (i != 5) {
            held[i]->release();
        }
    }
}

TEST_F(GxSoundEngineTest, ASoundSourcePlaysWithItsOwnSettings) {
    loadTone(0);
    GxSoundSource* source = m_engine->soundSourceForSound(0, 0);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->soundId(), 0);
    EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
    EXPECT_FLOAT_EQ(source->gain(), 1.0f);
    EXPECT_FLOAT_EQ(source->pan(), 0.0f);
    EXPECT_FALSE(source->looping());
    EXPECT_FLOAT_EQ(source->durationInSeconds(), 0.1f);

    // The tone lasts 0.1 s, so without looping it could end before the checks that follow.
    source->setLooping(true);
    source->setPan(0.5f);
    EXPECT_FLOAT_EQ(source->pan(), 0.5f);
    EXPECT_TRUE(source->play());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(audible());
    source->setGain(0.4f);
    source->setMute(true);
    EXPECT_FALSE(audible());
    EXPECT_FLOAT_EQ(source->gain(), 0.4f);
    source->setMute(false);
    EXPECT_FLOAT_EQ(source->gain(), 0.4f);
    EXPECT_TRUE(audible());

    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->play());
    EXPECT_FALSE(audible());
}

TEST_F(GxSoundEngineTest, ASoundSourceOutlivingItsEngineDoesNothing) {
    loadTone(0);
    GxSoundSource* source = m_engine->soundSourceForSound(0, 0);
    source->retain();
    m_engine->release();
    // TearDown releases m_engine, so a new engine has to take the place of the one released here.
    m_engine = new GxSoundEngine();
    m_engine->init();
    EXPECT_FALSE(source->play());
    EXPECT_FLOAT_EQ(source->durationInSeconds(), -1.0f);
    source->release();
}

TEST_F(GxSoundEngineTest, AnOldEffectIdDoesNotReachASoundSourceOnItsSource) {
    loadTone(0);
    const int counts[] = {1};
    // With a single source in the group, the effect and the sound source below have to share it.
    m_engine->defineSourceGroups(counts, 1);
    unsigned int id = playLoop(0);
    m_engine->stopSound(id);
    GxSoundSource* source = m_engine->soundSourceForSound(0, 0);
    ASSERT_NE(source, nullptr);
    source->setLooping(true);
    source->play();
    // The id was good for the finished effect only; the sound now on that source belongs to the
    // GxSoundSource.
    m_engine->stopSound(id);
    EXPECT_TRUE(audible());
}

TEST_F(GxSoundEngineTest, GetGainIsProbedAtCreation) {
    EXPECT_TRUE(m_engine->getGainWorks());
}

}  // namespace
}  // namespace gx::test
