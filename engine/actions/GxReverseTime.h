#pragma once

#include "engine/actions/GxActionInterval.h"

namespace gx {

// Plays an action backwards: the other action is updated with 1 - t.
class GxReverseTime : public GxActionInterval {
public:
    // Null when action is.
    static GxReverseTime* create(GxFiniteTimeAction* action);

    ~GxReverseTime() override;

    // An instant action is held as gxAsInterval makes it, so it runs once.
    bool initWithAction(GxFiniteTimeAction* action);

    // A reverse time of a copy of the other action.
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    void stop() override;
    void update(float t) override;
    // An autoreleased copy of the other action: it plays forward.
    GxActionInterval* reverse() override;

private:
    GxActionInterval* m_other = nullptr;  // retained
};

}  // namespace gx
