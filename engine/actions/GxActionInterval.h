#pragma once

#include <cstdint>

#include "engine/actions/GxFiniteTimeAction.h"

namespace gx {

// An action that lasts a duration. Each step advances the elapsed time (except the first, which shows
// the start state) and calls update with elapsed / duration clamped to [0, 1]; the action is done once
// the elapsed time reaches the duration. No interval action lasts 0 seconds: 0 is stored as 2^-23.
class GxActionInterval : public GxFiniteTimeAction {
public:
    GxObject* copyWithZone(GxZone* zone) override;
    bool isDone() override;
    void startWithTarget(GxNode* target) override;
    void step(float dt) override;
    GxActionInterval* reverse() override;

    bool initWithDuration(float duration);

    float getElapsed() const { return m_elapsed; }
    bool isFirstTick() const { return m_firstTick; }

private:
    float m_elapsed = 0.0f;
    bool m_firstTick = true;
};

// A colour or opacity value computed by an interval action as the byte it sets: truncated toward zero,
// and kept within 0..255 when an update's t lies outside [0, 1].
std::uint8_t gxTruncateToByte(float value);
// from + (to - from) x t as such a byte.
std::uint8_t gxByteBetween(std::uint8_t from, std::uint8_t to, float t);

}  // namespace gx
