/*
 * Hashes a NUL-terminated name without regard to letter case, wrapping at 32 bits; "" gives 0.
 */
#include "engine/base/TypeInfo.h"

#include <cctype>

namespace gx {

uint32_t gxTypeNameHash(const char* name) {
    uint32_t hash = 0;
    for (const char* p = name; *p; ++p) {
        hash = (hash * 16777619u) ^
               (static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(*p))) & 0xFFu);
    }
    return hash;
}

}  // namespace gx
