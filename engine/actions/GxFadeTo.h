#pragma once

#include <cstdint>

#include "engine/actions/GxActionInterval.h"

namespace gx {

class GxRGBAProtocol;

// Fades its node from its opacity at start to an opacity. Nodes without colours are left alone.
class GxFadeTo : public GxActionInterval {
public:
    static GxFadeTo* create(float duration, std::uint8_t opacity);

    bool initWithDuration(float duration, std::uint8_t opacity);

    // The same duration and opacity.
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    void update(float t) override;

private:
    std::uint8_t m_toOpacity = 0;
    std::uint8_t m_fromOpacity = 0;
    GxRGBAProtocol* m_rgba = nullptr;
};

}  // namespace gx
