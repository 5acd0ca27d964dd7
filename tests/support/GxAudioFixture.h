#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/GxAudioManager.h"
#include "audio/platform/linux/GxAudioSession.h"
#include "audio/platform/linux/GxOpenALDevice.h"
#include "audio/platform/linux/GxSimpleAudioEngineLinux.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxPoolManager.h"
#include "tests/support/GxTempDir.h"
#include "tests/support/GxWavFile.h"

namespace gx::test {

// Audio on a loopback device: nothing reaches a sound card, and the mix advances only when a test
// renders it, so what a test hears is exactly what it played. A fresh director gives the scheduler that
// main-thread hand-overs arrive on; step() runs one frame of it. Everything audio is ended afterwards.
class GxAudioFixture : public ::testing::Test {
protected:
    static constexpr int kRate = 44100;

    void SetUp() override {
        GxOpenALDevice::setLoopback(true);
        GxAudioSession::sharedInstance()->setOtherAudioPlaying(false);
        GxAudioManager::configure(EffectsAndMusicIfNoOtherAudio);
        m_director = GxDirector::sharedDirector();
    }

    void TearDown() override {
        GxSimpleAudioEngineLinux::end();
        GxAudioManager::end();
        GxPoolManager::sharedPoolManager()->pop();
        m_director->end();
        m_director->mainLoop();
    }

    std::string writeWav(const std::string& name, const GxWavSpec& spec = GxWavSpec()) {
        return m_dir.write(name, gxWavBytes(spec));
    }

    // OpenAL moves a changed gain over the first samples of a mix; measurements start after that.
    static constexpr int kSettleFrames = 512;

    // The loudest sample of the next frames of the mix.
    static float render(int frames) {
        std::vector<float> mix(static_cast<size_t>(frames) * 2, 0.0f);
        auto device = GxOpenALDevice::current();
        EXPECT_TRUE(device && device->renderSamples(mix.data(), frames));
        float peak = 0.0f;
        for (float sample : mix) {
            peak = std::max(peak, std::fabs(sample));
        }
        return peak;
    }
    // The same, once the mix has settled on the settings of the moment.
    static float renderPeak(int frames) {
        render(kSettleFrames);
        return render(frames);
    }
    static bool audible(int frames = 1024) { return renderPeak(frames) > 0.01f; }

    // One frame of the main thread: functions handed over from other threads run here.
    void step() { m_director->getScheduler()->update(1.0f / 60.0f); }

    GxDirector* m_director = nullptr;
    GxTempDir m_dir;
};

}  // namespace gx::test
