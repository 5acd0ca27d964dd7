#pragma once

#include "engine/base/GxArray.h"
#include "engine/base/GxFloat.h"
#include "engine/base/GxInteger.h"

// The values of an argument array, as the delayed calls of the engine's actions carry them boxed: 0 where
// the array is shorter or the entry holds another kind.
inline int intAt(gx::GxArray* array, unsigned int at) {
    auto* value = at < array->count() ? dynamic_cast<gx::GxInteger*>(array->objectAtIndex(at)) : nullptr;
    return value ? value->getValue() : 0;
}

inline float floatAt(gx::GxArray* array, unsigned int at) {
    auto* value = at < array->count() ? dynamic_cast<gx::GxFloat*>(array->objectAtIndex(at)) : nullptr;
    return value ? value->getValue() : 0.0f;
}
