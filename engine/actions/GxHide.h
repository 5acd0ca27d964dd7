#pragma once

#include "engine/actions/GxActionInstant.h"

namespace gx {

// Makes its node invisible.
class GxHide : public GxActionInstant {
public:
    static GxHide* create();

    GxObject* copyWithZone(GxZone* zone) override;
    void update(float t) override;
    // A new GxShow.
    GxActionInstant* reverse() override;
};

}  // namespace gx
