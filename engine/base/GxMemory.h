#pragma once

#include <cstddef>

namespace gx {

// The engine's hand-built tables cannot work half-grown; like the hash tables, a failed allocation ends
// the process with status -1 instead of handing out null.
void* gxMallocOrDie(std::size_t size);
void* gxCallocOrDie(std::size_t count, std::size_t size);
void* gxReallocOrDie(void* block, std::size_t size);

}  // namespace gx
