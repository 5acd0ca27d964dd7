#pragma once

#include "engine/actions/GxActionInterval.h"

namespace gx {

// Runs an action on another node (the forced target) than the one it is run on. A null forced target
// runs the action without a node, which property actions take as nothing to do.
class GxTargetedAction : public GxActionInterval {
public:
    // Null when action is.
    static GxTargetedAction* create(GxNode* forcedTarget, GxFiniteTimeAction* action);

    ~GxTargetedAction() override;

    // An instant action is held as gxAsInterval makes it, so it runs once.
    bool initWithTarget(GxNode* forcedTarget, GxFiniteTimeAction* action);

    // The same forced target and a copy of the action.
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    void stop() override;
    void update(float t) override;

    virtual GxNode* getForcedTarget();
    // Retains the new node, then releases the old one.
    virtual void setForcedTarget(GxNode* forcedTarget);

private:
    GxNode* m_forcedTarget = nullptr;      // retained
    GxActionInterval* m_action = nullptr;  // retained
};

}  // namespace gx
