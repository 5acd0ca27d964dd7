#pragma once

#include "engine/actions/GxActionInstant.h"

namespace gx {

// Makes its node visible.
class GxShow : public GxActionInstant {
public:
    static GxShow* create();

    GxObject* copyWithZone(GxZone* zone) override;
    void update(float t) override;
    // A new GxHide.
    GxActionInstant* reverse() override;
};

}  // namespace gx
