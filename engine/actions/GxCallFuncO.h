#pragma once

#include <cstdint>

#include "engine/actions/GxCallFunc.h"
#include "engine/base/TypeInfo.h"

namespace gx {

// Calls a member function of the callback target with an object the action keeps (retained; may be
// null).
class GxCallFuncO : public GxCallFunc, public TypeInfo {
public:
    static GxCallFuncO* create(GxObject* callbackTarget, GxCallFuncOSelector callback, GxObject* object);

    ~GxCallFuncO() override;

    GxObject* copyWithZone(GxZone* zone) override;
    void execute() override;

    uint32_t getClassTypeInfo() override;
    using GxCallFunc::initWithTarget;
    // Calling it again replaces the target, the callback and the object.
    virtual bool initWithTarget(GxObject* callbackTarget, GxCallFuncOSelector callback, GxObject* object);

    GxObject* getObject() const { return m_object; }
    // Retains the new object, then releases the old one; the target and callback stay: how a carried
    // action is given the argument of each call.
    void setObject(GxObject* object);

private:
    GxObject* m_object = nullptr;  // retained
    GxCallFuncOSelector m_callFuncO = nullptr;
};

}  // namespace gx
