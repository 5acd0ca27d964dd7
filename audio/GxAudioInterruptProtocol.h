#pragma once

#include "engine/base/GxObject.h"

namespace gx {

// An audio object that can be muted and disabled: the sound engine, its sound sources, the long audio
// sources and the manager, and groups of them (GxAudioInterruptTargetGroup).
class GxAudioInterruptProtocol : public GxObject {
public:
    virtual bool mute() const = 0;
    virtual void setMute(bool mute) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

}  // namespace gx
