#pragma once

#include <cstdint>

#include "engine/actions/GxCallFunc.h"
#include "engine/base/TypeInfo.h"

namespace gx {

// Calls a member function of the callback target with the node the action runs on.
class GxCallFuncN : public GxCallFunc, public TypeInfo {
public:
    static GxCallFuncN* create(GxObject* callbackTarget, GxCallFuncNSelector callback);

    GxObject* copyWithZone(GxZone* zone) override;
    void execute() override;

    uint32_t getClassTypeInfo() override;
    using GxCallFunc::initWithTarget;
    virtual bool initWithTarget(GxObject* callbackTarget, GxCallFuncNSelector callback);

private:
    GxCallFuncNSelector m_callFuncN = nullptr;
};

}  // namespace gx
