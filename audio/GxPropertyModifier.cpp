/*
 * Drives one float property of an audio object from a fraction the caller supplies. modify() asks
 * the interpolator for a value and passes it to the virtual setter, which casts the target to its
 * concrete class and sets the property there. init() must succeed first: it runs the kind's type
 * check, on which the later unchecked casts rest, and it creates the interpolator, which is then
 * reused.
 */
#include "audio/GxPropertyModifier.h"

#include "audio/GxFloatInterpolator.h"
#include "audio/GxLongAudioSource.h"
#include "audio/platform/linux/GxSoundEngine.h"
#include "audio/platform/linux/GxSoundSource.h"

namespace gx {

GxPropertyModifier::~GxPropertyModifier() {
    if (m_interpolator) {
        m_interpolator->release();
    }
    if (m_target) {
        m_target->release();
    }
}

bool GxPropertyModifier::init(GxObject* target, int interpolationType, float startValue, float endValue) {
    if (!target || !allowableType(target)) {
        return false;
    }
    // Retaining the new target before releasing the old one keeps the object alive when both are
    // the same.
    target->retain();
    if (m_target) {
        m_target->release();
    }
    m_target = target;
    if (!m_interpolator) {
        m_interpolator = new GxFloatInterpolator();
    }
    m_interpolator->init(interpolationType, startValue, endValue);
    m_startValue = startValue;
    m_endValue = endValue;
    // A second init() clears the flag too, so a caller who wants the target stopped must set it
    // after init().
    m_stopTargetWhenComplete = false;
    return true;
}

void GxPropertyModifier::modify(float t) {
    if (!m_target) {
        return;
    }
    // The end value is set directly rather than interpolated, so a last step of 1.02 still lands
    // exactly on it. A fraction below 0 goes to the interpolator as it is.
    if (t < 1.0f) {
        setTargetProperty(m_interpolator->interpolate(t));
        return;
    }
    setTargetProperty(m_endValue);
    if (m_stopTargetWhenComplete) {
        stopTarget();
    }
}

void GxPropertyModifier::setStartValue(float startValue) {
    m_startValue = startValue;
    if (m_interpolator) {
        m_interpolator->setStart(startValue);
    }
}

void GxPropertyModifier::setEndValue(float endValue) {
    m_endValue = endValue;
    if (m_interpolator) {
        m_interpolator->setEnd(endValue);
    }
}

int GxPropertyModifier::interpolationType() const {
    return m_interpolator ? m_interpolator->interpolationType() : Linear;
}

// Before init() there is no interpolator to hold the type, so the call has no effect.
void GxPropertyModifier::setInterpolationType(int type) {
    if (m_interpolator) {
        m_interpolator->setInterpolationType(type);
    }
}

namespace {
GxSoundSource* soundSource(GxObject* target) {
    return static_cast<GxSoundSource*>(target);
}
}  // namespace

void GxSoundSourceFader::setTargetProperty(float value) {
    soundSource(target())->setGain(value);
}

float GxSoundSourceFader::getTargetProperty() {
    return soundSource(target())->gain();
}

void GxSoundSourceFader::stopTarget() {
    soundSource(target())->stop();
}

// The panner and the pitch bender inherit this check and stopTarget(), so their casts rest on it
// as well.
bool GxSoundSourceFader::allowableType(GxObject* target) const {
    return dynamic_cast<GxSoundSource*>(target) != nullptr;
}

void GxSoundSourcePanner::setTargetProperty(float value) {
    soundSource(target())->setPan(value);
}

float GxSoundSourcePanner::getTargetProperty() {
    return soundSource(target())->pan();
}

void GxSoundSourcePitchBender::setTargetProperty(float value) {
    soundSource(target())->setPitch(value);
}

float GxSoundSourcePitchBender::getTargetProperty() {
    return soundSource(target())->pitch();
}

void GxSoundEngineFader::setTargetProperty(float value) {
    static_cast<GxSoundEngine*>(target())->setMasterGain(value);
}

float GxSoundEngineFader::getTargetProperty() {
    return static_cast<GxSoundEngine*>(target())->masterGain();
}

void GxSoundEngineFader::stopTarget() {
    static_cast<GxSoundEngine*>(target())->stopAllSounds();
}

bool GxSoundEngineFader::allowableType(GxObject* target) const {
    return dynamic_cast<GxSoundEngine*>(target) != nullptr;
}

void GxLongAudioSourceFader::setTargetProperty(float value) {
    static_cast<GxLongAudioSource*>(target())->setVolume(value);
}

float GxLongAudioSourceFader::getTargetProperty() {
    return static_cast<GxLongAudioSource*>(target())->volume();
}

// Pausing, unlike stopping, leaves the source able to resume.
void GxLongAudioSourceFader::stopTarget() {
    static_cast<GxLongAudioSource*>(target())->pause();
}

bool GxLongAudioSourceFader::allowableType(GxObject* target) const {
    return dynamic_cast<GxLongAudioSource*>(target) != nullptr;
}

}  // namespace gx
