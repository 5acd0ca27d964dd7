#pragma once

namespace gx {

constexpr int kGxMaxLogLength = 16 * 1024;

// The engine's log: "Gx: ", the message (cut to kGxMaxLogLength bytes) and a newline on standard
// output. Safe from any thread; one call writes one whole line.
void GxLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace gx
