#pragma once

#include "engine/actions/GxActionInterval.h"

namespace gx {

// Restarts an inner interval action without end; the time by which a step overshoots the inner
// action's end carries into its next run. It never finishes: it ends only when removed. It works only
// when the action manager steps it: a sequence or a spawn holding it only updates it, and then the
// inner action never runs.
class GxRepeatForever : public GxActionInterval {
public:
    // Null when inner is.
    static GxRepeatForever* create(GxActionInterval* inner);

    ~GxRepeatForever() override;

    bool initWithAction(GxActionInterval* inner);

    // A repeat of a copy of the inner action.
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    // Stops the inner action too, so that nothing keeps a pointer to the node once it is cleaned up.
    void stop() override;
    void step(float dt) override;
    bool isDone() override;
    // Repeats the inner action's reverse; null when the inner action has none.
    GxRepeatForever* reverse() override;

private:
    GxActionInterval* m_innerAction = nullptr;  // retained
};

}  // namespace gx
