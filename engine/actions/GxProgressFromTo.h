#pragma once

#include "engine/actions/GxActionInterval.h"

namespace gx {

// Moves a progress timer's percentage from one value to another over its duration. On any other node
// it does nothing.
class GxProgressFromTo : public GxActionInterval {
public:
    static GxProgressFromTo* create(float duration, float fromPercentage, float toPercentage);

    GxObject* copyWithZone(GxZone* zone) override;
    void update(float t) override;
    // From the end value back to the start value.
    GxActionInterval* reverse() override;

    bool initWithDuration(float duration, float fromPercentage, float toPercentage);

    float getFrom() const { return m_from; }
    float getTo() const { return m_to; }

private:
    float m_from = 0.0f;
    float m_to = 0.0f;
};

}  // namespace gx
