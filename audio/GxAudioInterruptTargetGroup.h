#pragma once

#include "audio/GxAudioInterruptProtocol.h"

namespace gx {

class GxArray;

// Passes mute and enable on to a set of audio objects (retained); a member added later takes the
// group's current values.
class GxAudioInterruptTargetGroup : public GxAudioInterruptProtocol {
public:
    static GxAudioInterruptTargetGroup* create();
    GxAudioInterruptTargetGroup() = default;
    ~GxAudioInterruptTargetGroup() override;
    bool init();

    void addAudioInterruptTarget(GxAudioInterruptProtocol* target);
    void removeAudioInterruptTarget(GxAudioInterruptProtocol* target);
    unsigned int count() const;

    bool mute() const override { return m_mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;

private:
    GxArray* m_children = nullptr;
    bool m_mute = false;
    bool m_enabled = true;
};

}  // namespace gx
