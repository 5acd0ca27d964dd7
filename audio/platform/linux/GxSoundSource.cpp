/*
 * Drives one OpenAL source on behalf of a caller, keeping little state of its own. Pitch, pan,
 * looping and play state are read back from OpenAL on demand; only mute, the gain to restore and
 * the enabled flag live here. The engine pointer gates the OpenAL calls after init, so once it is
 * null setters do nothing and getters fall back to their local defaults. Attaching sounds and
 * giving the source back are left to the engine.
 */
#include "audio/platform/linux/GxSoundSource.h"

#include <AL/al.h>

#include "audio/platform/linux/GxSoundEngine.h"

namespace gx {

bool GxSoundSource::init(unsigned int sourceId, int sourceIndex, GxSoundEngine* engine) {
    m_sourceId = sourceId;
    m_sourceIndex = sourceIndex;
    m_engine = engine;
    m_enabled = true;
    m_mute = false;
    // Stays 1 if the query fails, since OpenAL then leaves the variable unwritten; init still
    // returns true and the error is kept in m_lastError.
    ALfloat gain = 1.0f;
    alGetSourcef(m_sourceId, AL_GAIN, &gain);
    recordError();
    m_preMuteGain = gain;
    return true;
}

GxSoundSource::~GxSoundSource() {
    if (m_engine) {
        m_engine->soundSourcePreRelease(this);
    }
}

bool GxSoundSource::recordError() {
    // alGetError also clears the flag, so this must directly follow each OpenAL call or an older
    // error is blamed on a later one.
    m_lastError = alGetError();
    return m_lastError == AL_NO_ERROR;
}

void GxSoundSource::setPitch(float pitch) {
    if (m_engine) {
        alSourcef(m_sourceId, AL_PITCH, pitch);
        recordError();
    }
}

float GxSoundSource::pitch() {
    ALfloat pitch = 0.0f;
    if (m_engine) {
        alGetSourcef(m_sourceId, AL_PITCH, &pitch);
        recordError();
    }
    return pitch;
}

void GxSoundSource::setGain(float gain) {
    if (m_mute) {
        m_preMuteGain = gain;
        return;
    }
    if (m_engine) {
        alSourcef(m_sourceId, AL_GAIN, gain);
        recordError();
    }
}

float GxSoundSource::gain() {
    if (m_mute) {
        return m_preMuteGain;
    }
    ALfloat gain = 0.0f;
    if (m_engine) {
        alGetSourcef(m_sourceId, AL_GAIN, &gain);
        recordError();
    }
    return gain;
}

void GxSoundSource::setPan(float pan) {
    if (m_engine) {
        alSource3f(m_sourceId, AL_POSITION, pan, 0.0f, 0.0f);
        recordError();
    }
}

float GxSoundSource::pan() {
    ALfloat position[3] = {0.0f, 0.0f, 0.0f};
    if (m_engine) {
        alGetSourcefv(m_sourceId, AL_POSITION, position);
        recordError();
    }
    return position[0];
}

void GxSoundSource::setLooping(bool looping) {
    if (m_engine) {
        alSourcei(m_sourceId, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        recordError();
    }
}

bool GxSoundSource::looping() {
    ALint looping = AL_FALSE;
    if (m_engine) {
        alGetSourcei(m_sourceId, AL_LOOPING, &looping);
        recordError();
    }
    return looping == AL_TRUE;
}

bool GxSoundSource::isPlaying() {
    ALint state = AL_STOPPED;
    if (m_engine) {
        alGetSourcei(m_sourceId, AL_SOURCE_STATE, &state);
        recordError();
    }
    return state == AL_PLAYING;
}

bool GxSoundSource::stop() {
    if (!m_engine) {
        return false;
    }
    alSourceStop(m_sourceId);
    return recordError();
}

bool GxSoundSource::play() {
    if (!m_enabled || !m_engine) {
        return false;
    }
    alSourcePlay(m_sourceId);
    if (recordError()) {
        return true;
    }
    m_engine->postBadContextIfLost();
    return false;
}

bool GxSoundSource::pause() {
    if (!m_engine) {
        return false;
    }
    alSourcePause(m_sourceId);
    return recordError();
}

bool GxSoundSource::rewind() {
    if (!m_engine) {
        return false;
    }
    alSourceRewind(m_sourceId);
    return recordError();
}

void GxSoundSource::setSoundId(int soundId) {
    if (m_engine) {
        m_engine->soundSourceAttachToBuffer(this, soundId);
    }
}

float GxSoundSource::durationInSeconds() const {
    return m_engine ? m_engine->bufferDurationInSeconds(m_soundId) : -1.0f;
}

void GxSoundSource::setMute(bool mute) {
    if (mute == m_mute) {
        return;
    }
    if (mute) {
        // Read before m_mute is set, because gain() answers from m_preMuteGain once muted. With
        // gain 0.8, muting stores 0.8 and sends 0; setGain(0.5) meanwhile only replaces the stored
        // value, and unmuting sends 0.5.
        m_preMuteGain = gain();
        if (m_engine) {
            alSourcef(m_sourceId, AL_GAIN, 0.0f);
            recordError();
        }
        m_mute = true;
    } else {
        // Cleared first, otherwise setGain would only store the value and the source would stay
        // silent.
        m_mute = false;
        setGain(m_preMuteGain);
    }
}

void GxSoundSource::setEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    if (!enabled) {
        // Enabling again does not resume the sound; the caller has to call play.
        stop();
    }
}

}  // namespace gx
