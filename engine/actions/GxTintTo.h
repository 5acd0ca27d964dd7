#pragma once

#include <cstdint>

#include "engine/actions/GxActionInterval.h"
#include "engine/base/GxTypes.h"

namespace gx {

class GxRGBAProtocol;

// Tints its node from its colour at start to a colour, channel by channel. Nodes without colours are
// left alone.
class GxTintTo : public GxActionInterval {
public:
    static GxTintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    bool initWithDuration(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    // The same duration and colour.
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    void update(float t) override;

private:
    gxColor3B m_to{0, 0, 0};
    gxColor3B m_from{0, 0, 0};
    GxRGBAProtocol* m_rgba = nullptr;
};

}  // namespace gx
