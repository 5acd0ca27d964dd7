#include "engine/base/GxLog.h"

#include <cstdarg>
#include <cstdio>

namespace gx {

void GxLog(const char* format, ...) {
    char buffer[kGxMaxLogLength + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // One locked write per line keeps lines from different threads whole.
    flockfile(stdout);
    std::fputs("Gx: ", stdout);
    std::fputs(buffer, stdout);
    std::fputc('\n', stdout);
    funlockfile(stdout);
}

}  // namespace gx
