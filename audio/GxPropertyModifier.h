#pragma once

#include "engine/base/GxObject.h"

namespace gx {

class GxFloatInterpolator;

// Moves one property of an audio object from a start value to an end value along an interpolation as
// the caller advances a fraction from 0 to 1 (it has no timer of its own). The target is retained.
// Each kind below names the property it moves, how it stops its target and which targets it takes.
class GxPropertyModifier : public GxObject {
public:
    GxPropertyModifier() = default;
    ~GxPropertyModifier() override;
    // False when the target is not of the kind the modifier is made for.
    bool init(GxObject* target, int interpolationType, float startValue, float endValue);

    // Below 1 the property takes the interpolation at t; from 1 on the end value, and the target is
    // stopped when stopTargetWhenComplete is set.
    void modify(float t);

    float startValue() const { return m_startValue; }
    void setStartValue(float startValue);
    float endValue() const { return m_endValue; }
    void setEndValue(float endValue);
    int interpolationType() const;
    void setInterpolationType(int type);
    bool stopTargetWhenComplete() const { return m_stopTargetWhenComplete; }
    void setStopTargetWhenComplete(bool stop) { m_stopTargetWhenComplete = stop; }
    GxObject* target() const { return m_target; }

protected:
    virtual void setTargetProperty(float value) {}
    virtual float getTargetProperty() { return 0.0f; }
    virtual void stopTarget() {}
    virtual bool allowableType(GxObject* target) const { return true; }

private:
    GxObject* m_target = nullptr;
    float m_startValue = 0.0f;
    float m_endValue = 0.0f;
    GxFloatInterpolator* m_interpolator = nullptr;
    bool m_stopTargetWhenComplete = false;
};

// The gain of a GxSoundSource; stops it.
class GxSoundSourceFader : public GxPropertyModifier {
protected:
    void setTargetProperty(float value) override;
    float getTargetProperty() override;
    void stopTarget() override;
    bool allowableType(GxObject* target) const override;
};

// The pan of a GxSoundSource; stops it.
class GxSoundSourcePanner : public GxSoundSourceFader {
protected:
    void setTargetProperty(float value) override;
    float getTargetProperty() override;
};

// The pitch of a GxSoundSource; stops it.
class GxSoundSourcePitchBender : public GxSoundSourceFader {
protected:
    void setTargetProperty(float value) override;
    float getTargetProperty() override;
};

// The master gain of a GxSoundEngine; stops all its sounds.
class GxSoundEngineFader : public GxPropertyModifier {
protected:
    void setTargetProperty(float value) override;
    float getTargetProperty() override;
    void stopTarget() override;
    bool allowableType(GxObject* target) const override;
};

// The volume of a GxLongAudioSource; pauses it.
class GxLongAudioSourceFader : public GxPropertyModifier {
protected:
    void setTargetProperty(float value) override;
    float getTargetProperty() override;
    void stopTarget() override;
    bool allowableType(GxObject* target) const override;
};

}  // namespace gx
