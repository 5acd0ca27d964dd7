#pragma once

#include "engine/actions/GxActionInterval.h"

namespace gx {

class GxRGBAProtocol;

// Fades its node out, from opacity 255 to 0 whatever its opacity at start. Nodes without colours are
// left alone.
class GxFadeOut : public GxActionInterval {
public:
    static GxFadeOut* create(float duration);

    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    void update(float t) override;
    // A GxFadeIn of the same duration.
    GxActionInterval* reverse() override;

private:
    GxRGBAProtocol* m_rgba = nullptr;
};

}  // namespace gx
