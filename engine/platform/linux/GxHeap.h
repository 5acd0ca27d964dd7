#pragma once

namespace gx {

// Tells the C library's allocator to keep the memory a frame frees for the next frame. By default glibc
// serves large blocks (the GL driver's per-draw vertex and bin stores, a few MB a frame) with fresh
// mappings and trims the heap's free top back to the system, so every frame faults the same pages in
// again; on the software GL that costs more than drawing. Called once by the application at start-up;
// allocators that are not glibc's (the sanitizers') ignore it.
void gxKeepFreedMemory();

}  // namespace gx
