#include "tests/support/GxAllocationCounter.h"

#include <atomic>
#include <cassert>

// The sanitizer runtimes define it; a build without one leaves it null.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*))
    __attribute__((weak));

namespace gx::test {

namespace {

thread_local bool t_counting = false;
thread_local bool t_uncounted = false;
std::atomic<std::size_t> s_allocations{0};

void countAllocation(const volatile void*, std::size_t) {
    if (t_counting && !t_uncounted) {
        s_allocations.fetch_add(1, std::memory_order_relaxed);
    }
}

void ignoreFree(const volatile void*) {}

// The runtimes take a handful of hook pairs and never give one back, so the pair goes in once.
bool installHooks() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks &&
                                  __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree) != 0;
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

}  // namespace gx::test
