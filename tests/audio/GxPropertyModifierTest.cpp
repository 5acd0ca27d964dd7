/*
 * Drives faders, a panner and a pitch bender by hand and reads the result back from the sound
 * source or engine they target. Each modifier is initialised with a target, a curve and two end
 * values; modify then maps a position from 0 to 1 onto the target's property. The last test covers
 * interrupt groups, which hand their mute and enabled state on to their members. The fixture
 * supplies one engine and one source belonging to it.
 */
#include <gtest/gtest.h>

#include "audio/GxAudioInterruptTargetGroup.h"
#include "audio/GxFloatInterpolator.h"
#include "audio/GxPropertyModifier.h"
#include "audio/platform/linux/GxSoundEngine.h"
#include "audio/platform/linux/GxSoundSource.h"
#include "tests/support/GxAudioFixture.h"

namespace gx::test {
namespace {

class GxPropertyModifierTest : public GxAudioFixture {
protected:
    void SetUp() override {
        GxAudioFixture::SetUp();
        m_engine = new GxSoundEngine();
        m_engine->init();
        ASSERT_TRUE(m_engine->loadBuffer(0, writeWav("tone.wav")));
        m_source = m_engine->soundSourceForSound(0, 0);
        ASSERT_NE(m_source, nullptr);
        // A looping source does not run out by itself, so a source found stopped was stopped by
        // the fader.
        m_source->setLooping(true);
    }
    void TearDown() override {
        // The pool is drained first, so that autoreleased objects go while the engine and its
        // source still exist.
        GxPoolManager::sharedPoolManager()->pop();
        m_engine->release();
        GxAudioFixture::TearDown();
    }

    GxSoundEngine* m_engine = nullptr;
    GxSoundSource* m_source = nullptr;
};

TEST_F(GxPropertyModifierTest, AFaderMovesTheGainAndStopsItsSourceWhenComplete) {
    GxSoundSourceFader fader;
    ASSERT_TRUE(fader.init(m_source, Linear, 1.0f, 0.0f));
    fader.setStopTargetWhenComplete(true);
    m_source->play();
    fader.modify(0.25f);
    EXPECT_FLOAT_EQ(m_source->gain(), 0.75f);
    EXPECT_TRUE(m_source->isPlaying());
    fader.modify(1.0f);
    EXPECT_FLOAT_EQ(m_source->gain(), 0.0f);
    EXPECT_FALSE(m_source->isPlaying());
}

TEST_F(GxPropertyModifierTest, EachKindMovesItsOwnProperty) {
    GxSoundSourcePanner panner;
    ASSERT_TRUE(panner.init(m_source, Linear, -1.0f, 1.0f));
    // Three quarters of the way from -1 to 1: -1 + 2 * 0.75 = 0.5.
    panner.modify(0.75f);
    EXPECT_FLOAT_EQ(m_source->pan(), 0.5f);

    GxSoundSourcePitchBender bender;
    ASSERT_TRUE(bender.init(m_source, SCurve, 1.0f, 2.0f));
    bender.modify(0.5f);
    EXPECT_FLOAT_EQ(m_source->pitch(), 1.5f);

    GxSoundEngineFader engineFader;
    ASSERT_TRUE(engineFader.init(m_engine, Linear, 1.0f, 0.0f));
    // The new end replaces the one given to init, so the full move lands on 0.5 instead of 0.
    engineFader.setEndValue(0.5f);
    engineFader.modify(1.0f);
    EXPECT_FLOAT_EQ(m_engine->masterGain(), 0.5f);
    EXPECT_FLOAT_EQ(engineFader.endValue(), 0.5f);
}

TEST_F(GxPropertyModifierTest, AModifierRefusesATargetOfAnotherKind) {
    GxSoundSourceFader fader;
    // Targets are checked by kind at init: a source fader turns down an engine or null, and an
    // engine fader turns down a source. The caller learns of it only from the false result.
    EXPECT_FALSE(fader.init(m_engine, Linear, 0, 1));
    EXPECT_FALSE(fader.init(nullptr, Linear, 0, 1));
    GxSoundEngineFader engineFader;
    EXPECT_FALSE(engineFader.init(m_source, Linear, 0, 1));
    // A modifier without a target does nothing when moved.
    fader.modify(0.5f);
}

TEST_F(GxPropertyModifierTest, TheInterpolationCanChangeUnderway) {
    GxSoundSourceFader fader;
    ASSERT_TRUE(fader.init(m_source, Linear, 0.0f, 1.0f));
    fader.setInterpolationType(Exponential);
    EXPECT_EQ(fader.interpolationType(), Exponential);
    // The ends are swapped after init, turning the rise into a fall: 2^(-10 * 0.5) = 1/32 at the
    // halfway point.
    fader.setStartValue(1.0f);
    fader.setEndValue(0.0f);
    fader.modify(0.5f);
    EXPECT_NEAR(m_source->gain(), 1.0f / 32.0f, 1e-6f);
}

TEST_F(GxPropertyModifierTest, AnInterruptGroupPassesMuteAndEnableOn) {
    GxAudioInterruptTargetGroup* group = GxAudioInterruptTargetGroup::create();
    group->setMute(true);
    group->addAudioInterruptTarget(m_source);
    EXPECT_TRUE(m_source->mute()) << "a member added later takes the group's mute";

    group->addAudioInterruptTarget(m_engine);
    EXPECT_TRUE(m_engine->mute());
    group->setMute(false);
    EXPECT_FALSE(m_source->mute());
    EXPECT_FALSE(m_engine->mute());

    // Once removed, the engine no longer follows the group, so it stays enabled when the group is
    // disabled below.
    group->removeAudioInterruptTarget(m_engine);
    EXPECT_EQ(group->count(), 1u);
    group->setEnabled(false);
    EXPECT_FALSE(m_source->enabled());
    EXPECT_TRUE(m_engine->enabled());

    // Groups nest.
    GxAudioInterruptTargetGroup* outer = GxAudioInterruptTargetGroup::create();
    // Joining hands the outer group's enabled state to the inner one, which passes it on to the
    // source; both had been disabled.
    outer->addAudioInterruptTarget(group);
    EXPECT_TRUE(group->enabled());
    EXPECT_TRUE(m_source->enabled());
}

}  // namespace
}  // namespace gx::test
