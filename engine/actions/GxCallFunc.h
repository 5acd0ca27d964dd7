#pragma once

#include <cstdint>

#include "engine/actions/GxActionInstant.h"
#include "engine/base/GxSelectors.h"

namespace gx {

// Calls a member function of a callback target when it runs. The callback target is retained by the
// action, so the function is never called on a destroyed object: an action chain that ends with a call
// keeps the object it calls back into alive until the chain is let go.
class GxCallFunc : public GxActionInstant {
public:
    // A null callback makes the action do nothing.
    static GxCallFunc* create(GxObject* callbackTarget, GxCallFuncSelector callback);

    ~GxCallFunc() override;

    // The same callback target and callback.
    GxObject* copyWithZone(GxZone* zone) override;
    void update(float t) override;

    // Retains the new callback target, then releases the old one.
    virtual bool initWithTarget(GxObject* callbackTarget);
    // Calls the callback on the callback target when both are set. The game also calls it directly.
    virtual void execute();

    GxObject* getCallbackTarget() const { return m_callbackTarget; }

private:
    GxObject* m_callbackTarget = nullptr;  // retained
    GxCallFuncSelector m_callFunc = nullptr;
};

// The class type information of the call actions that pass an argument: both answer the hash of
// GxCallFunc's type name, "N2gx10GxCallFuncE".
uint32_t gxCallFuncTypeInfo();

}  // namespace gx
