#pragma once

namespace gx {

// The engine's version text, "gx 1.0.0".
const char* gxVersion();

}  // namespace gx
