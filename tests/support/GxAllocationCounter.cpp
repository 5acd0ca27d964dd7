#include "tests/support/GxAllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <cassert>

// The sanitizer runtimes define them; a build without one leaves them null.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*))
    __attribute__((weak));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* pointer) __attribute__((weak));

namespace gx::test {

namespace {

thread_local bool t_counting = false;
thread_local bool t_uncounted = false;
std::atomic<std::size_t> s_allocations{0};
// Touched only by the counting thread (the hooks run on the thread that allocates or frees).
long long s_liveBytes = 0;
long long s_peakBytes = 0;

void countAllocation(const volatile void*, std::size_t size) {
    if (t_counting && !t_uncounted) {
        s_allocations.fetch_add(1, std::memory_order_relaxed);
        s_liveBytes += static_cast<long long>(size);
        s_peakBytes = std::max(s_peakBytes, s_liveBytes);
    }
}

// The runtime calls it before the block is given back, so its size can still be asked.
void countFree(const volatile void* pointer) {
    if (t_counting && !t_uncounted && pointer && __sanitizer_get_allocated_size) {
        s_liveBytes -= static_cast<long long>(__sanitizer_get_allocated_size(pointer));
    }
}

// The runtimes take a handful of hook pairs and never give one back, so the pair goes in once.
bool installHooks() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks &&
                                  __sanitizer_install_malloc_and_free_hooks(countAllocation, countFree) != 0;
    return installed;
}

}  // namespace

bool GxAllocationCounter::isAvailable() {
    return installHooks();
}

GxAllocationCounter::GxAllocationCounter() {
    assert(!t_counting && "one allocation counter at a time");
    installHooks();
    s_allocations.store(0);
    s_liveBytes = 0;
    s_peakBytes = 0;
    t_counting = true;
}

GxAllocationCounter::~GxAllocationCounter() {
    t_counting = false;
}

std::size_t GxAllocationCounter::count() const {
    return s_allocations.load();
}

GxUncountedScope::GxUncountedScope() : m_wasUncounted(t_uncounted) {
    t_uncounted = true;
}

GxUncountedScope::~GxUncountedScope() {
    t_uncounted = m_wasUncounted;
}

std::size_t GxAllocationCounter::peakBytes() const {
    return static_cast<std::size_t>(s_peakBytes);
}

}  // namespace gx::test
