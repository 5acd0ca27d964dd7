#pragma once

#include "engine/actions/GxActionInterval.h"

namespace gx {

class GxRGBAProtocol;

// Fades its node in, from opacity 0 to 255 whatever its opacity at start. Nodes without colours are
// left alone.
class GxFadeIn : public GxActionInterval {
public:
    static GxFadeIn* create(float duration);

    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    void update(float t) override;
    // A GxFadeOut of the same duration.
    GxActionInterval* reverse() override;

private:
    GxRGBAProtocol* m_rgba = nullptr;
};

}  // namespace gx
