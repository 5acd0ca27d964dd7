/*
 * Routes the results of malloc, calloc and realloc through one null check, so callers use the
 * block untested and give it back with std::free.
 */
#include "engine/base/GxMemory.h"

#include <cstdlib>

namespace gx {

namespace {
void* checked(void* block) {
    if (!block) {
        std::exit(-1);
    }
    return block;
}
}  // namespace

void* gxMallocOrDie(std::size_t size) {
    return checked(std::malloc(size));
}

void* gxCallocOrDie(std::size_t count, std::size_t size) {
    return checked(std::calloc(count, size));
}

void* gxReallocOrDie(void* block, std::size_t size) {
    return checked(std::realloc(block, size));
}

}  // namespace gx
