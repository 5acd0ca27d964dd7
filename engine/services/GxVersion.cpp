/*
 * Returns a string literal, which the caller must not free.
 */
#include "engine/services/GxVersion.h"

namespace gx {

const char* gxVersion() {
    return "gx 1.0.0";
}

}  // namespace gx
