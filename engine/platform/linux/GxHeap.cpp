#include "engine/platform/linux/GxHeap.h"

#include <malloc.h>

namespace gx {

namespace {

// Blocks below this come from the heap and go back to it: 32 MiB is the most glibc takes on 64-bit
// systems. Only larger ones, such as the pixels of a 4096 x 4096 image, get a mapping of their own.
constexpr int kMapThreshold = 32 * 1024 * 1024;
// The heap's free top is given back only beyond this: a whole frame's transient memory stays, while the
// buffers a large load frees do not stay held for good.
constexpr int kTrimThreshold = 64 * 1024 * 1024;

}  // namespace

void gxKeepFreedMemory() {
#ifdef __GLIBC__
    // Setting them also ends glibc's own adjustment of the thresholds, under which the measured frames
    // still mapped and trimmed every frame.
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}

}  // namespace gx
