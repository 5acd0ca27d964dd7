#pragma once

#include "audio/GxAudioInterruptProtocol.h"

namespace gx {

class GxSoundEngine;

// One source of the sound engine, held with a sound attached, for callers that control a sound after
// starting it. While it lives, playing in a group never takes its source; releasing it gives the
// source back. Every OpenAL call leaves its error in lastError. Main thread only.
class GxSoundSource : public GxAudioInterruptProtocol {
public:
    GxSoundSource() = default;
    ~GxSoundSource() override;
    bool init(unsigned int sourceId, int sourceIndex, GxSoundEngine* engine);

    void setPitch(float pitch);
    float pitch();
    // While muted only remembered, and given back by gain.
    void setGain(float gain);
    float gain();
    // The x of the source's position.
    void setPan(float pan);
    float pan();
    void setLooping(bool looping);
    bool looping();
    bool isPlaying();

    // Each answers whether OpenAL reported no error; play does nothing while disabled.
    bool stop();
    bool play();
    bool pause();
    bool rewind();

    // Attaches another sound of the engine.
    void setSoundId(int soundId);
    int soundId() const { return m_soundId; }
    // The attached sound's length; -1 when it is not loaded.
    float durationInSeconds() const;

    bool mute() const override { return m_mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;
    int lastError() const { return m_lastError; }

private:
    friend class GxSoundEngine;

    // The engine went first: from now on every operation does nothing.
    void engineGone() { m_engine = nullptr; }
    bool recordError();

    unsigned int m_sourceId = 0;
    int m_sourceIndex = 0;
    GxSoundEngine* m_engine = nullptr;
    int m_soundId = -1;
    float m_preMuteGain = 1.0f;
    bool m_enabled = true;
    bool m_mute = false;
    int m_lastError = 0;
};

}  // namespace gx
