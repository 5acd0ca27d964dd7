#pragma once

#include "engine/base/GxObject.h"
#include "engine/base/GxSelectors.h"

namespace gx::extension {

// One target-action pair of a control, registered for one control event. The target is not retained: it
// must outlive its registration or be removed first.
class GxInvocation : public GxObject {
public:
    static GxInvocation* create(GxObject* target, GxControlSelector action, unsigned int controlEvent);

    GxInvocation(GxObject* target, GxControlSelector action, unsigned int controlEvent);

    virtual GxControlSelector getAction() const { return m_action; }
    virtual GxObject* getTarget() const { return m_target; }
    virtual unsigned int getControlEvent() const { return m_controlEvent; }

    // Calls the action on the target with the sender and the event it was registered for; nothing when
    // either is missing.
    void invoke(GxObject* sender);

private:
    GxControlSelector m_action;
    GxObject* m_target;
    unsigned int m_controlEvent;
};

}  // namespace gx::extension
