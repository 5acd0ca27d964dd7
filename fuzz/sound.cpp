// Sound files as the audio engine loads them (shipped or downloaded), on a loopback OpenAL device: the
// same bytes as an effect named "wav" (the strict reader) and with another extension (the converting
// one), and as music. Decoded data is whole frames in a format OpenAL takes, so a file the reader decodes
// is a buffer the engine loads, of the decoded size; music that opens has a finite length and decodes
// its first buffers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/platform/linux/GxMusicPlayer.h"
#include "audio/platform/linux/GxOpenALDevice.h"
#include "audio/platform/linux/GxPcmData.h"
#include "audio/platform/linux/GxSoundEngine.h"
#include "engine/GxDirector.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"

namespace {

constexpr int kSoundId = 3;
// The decoders' own bound on what one file may decode to.
constexpr size_t kMaxPcmBytes = 256u * 1024u * 1024u;

gx::GxSoundEngine* g_engine = nullptr;

size_t bytesPerFrame(int format) {
    switch (format) {
        case gx::kGxFormatMono8:
            return 1;
        case gx::kGxFormatMono16:
        case gx::kGxFormatStereo8:
            return 2;
        case gx::kGxFormatStereo16:
            return 4;
        default:
            return 0;
    }
}

void loadEffect(const std::string& path) {
    gx::GxPcmData pcm;
    const bool decoded = gx::readOpenALAudioData(path, &pcm);
    if (decoded) {
        const size_t frame = bytesPerFrame(pcm.format);
        GX_FUZZ_CHECK(frame != 0 && pcm.frequency > 0);
        GX_FUZZ_CHECK(!pcm.bytes.empty() && pcm.bytes.size() % frame == 0 &&
                      pcm.bytes.size() <= kMaxPcmBytes);
    }
    GX_FUZZ_CHECK(g_engine->loadBuffer(kSoundId, path) == decoded);
    GX_FUZZ_CHECK(g_engine->bufferState(kSoundId) ==
                  (decoded ? gx::GxSoundEngine::BufferLoaded : gx::GxSoundEngine::BufferFailed));
    if (decoded) {
        GX_FUZZ_CHECK(g_engine->bufferSizeInBytes(kSoundId) == static_cast<int>(pcm.bytes.size()));
        GX_FUZZ_CHECK(std::isfinite(g_engine->bufferDurationInSeconds(kSoundId)));
        g_engine->unloadBuffer(kSoundId);
    }
}

void openMusic(const std::string& path) {
    std::unique_ptr<gx::GxMusicPlayer> music = gx::GxMusicPlayer::create(path, nullptr);
    if (!music) {
        return;
    }
    GX_FUZZ_CHECK(std::isfinite(music->duration()) && music->duration() >= 0.0);
    music->prepareToPlay();
    GX_FUZZ_CHECK(music->currentTime() == 0.0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gx::GxOpenALDevice::setLoopback(true);
    // Music hands its reports to the main thread's scheduler.
    gx::GxDirector::sharedDirector();
    g_engine = new gx::GxSoundEngine();
    g_engine->init();
    GX_FUZZ_CHECK(g_engine->functioning());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using gx::fuzz::GxFuzzScratch;
    loadEffect(GxFuzzScratch::write("sound.wav", data, size));
    const std::string other = GxFuzzScratch::write("sound.snd", data, size);
    loadEffect(other);
    openMusic(other);
    return 0;
}
