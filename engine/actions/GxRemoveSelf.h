#pragma once

#include "engine/actions/GxActionInstant.h"

namespace gx {

// Takes its node out of the node's parent, cleaning the node up (its actions and timers go) when asked.
class GxRemoveSelf : public GxActionInstant {
public:
    static GxRemoveSelf* create(bool cleanup);

    GxObject* copyWithZone(GxZone* zone) override;
    void update(float t) override;
    // A new GxRemoveSelf with the same clean-up flag.
    GxActionInstant* reverse() override;

    bool init(bool cleanup);

private:
    bool m_cleanup = true;
};

}  // namespace gx
