#pragma once

#include <cstdint>
#include <typeinfo>

namespace gx {

// A per-class hash of the class's mangled type name, for cheap class tests without dynamic_cast.
class TypeInfo {
public:
    virtual uint32_t getClassTypeInfo() = 0;
    virtual ~TypeInfo() = default;
};

// h = (h * 16777619) ^ (toupper(c) & 0xFF) over the characters of the name.
uint32_t gxTypeNameHash(const char* name);

// The hash of T's mangled name as the compiler's run-time type information spells it, computed once
// (function-local statics are initialised once even when first reached from several threads).
template <class T>
uint32_t gxClassTypeHash() {
    static const uint32_t hash = gxTypeNameHash(typeid(T).name());
    return hash;
}

}  // namespace gx
