#pragma once

#include "engine/actions/GxAction.h"

namespace gx {

// An action of known length.
class GxFiniteTimeAction : public GxAction {
public:
    GxObject* copyWithZone(GxZone* zone) override;
    // A new autoreleased action playing this one backwards; null where there is none.
    virtual GxFiniteTimeAction* reverse();

    // Seconds.
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }

private:
    float m_duration = 0.0f;
};

}  // namespace gx
