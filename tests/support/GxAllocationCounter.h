#pragma once

#include <cstddef>

namespace gx::test {

// Counts the heap allocations (malloc, operator new and their kin) the current thread makes while it is
// alive, and the most bytes they held at once, through the sanitizers' allocation hooks: only the test
// builds, which always run under a sanitizer, can count. One at a time.
class GxAllocationCounter {
public:
    // False in a build without a sanitizer runtime: the counts then stay 0.
    static bool isAvailable();

    GxAllocationCounter();
    ~GxAllocationCounter();
    GxAllocationCounter(const GxAllocationCounter&) = delete;
    GxAllocationCounter& operator=(const GxAllocationCounter&) = delete;

    std::size_t count() const;
    // The peak of the bytes allocated minus the bytes freed on this thread since the counter started: what
    // a decode or a parse held at its worst. Freeing older blocks lowers it, so it never overstates.
    std::size_t peakBytes() const;
};

// The most bytes work held at once on this thread while it ran (GxAllocationCounter::peakBytes).
template <class Work>
std::size_t gxPeakBytesOf(Work&& work) {
    GxAllocationCounter counter;
    work();
    return counter.peakBytes();
}

// While one lives, the current thread's allocations are not counted: the GL call wrappers open one around
// the driver's draw, buffer and texture upload calls, since llvmpipe allocates inside them on the calling
// thread (per draw, whatever the engine does), and that says nothing about the engine's own allocations.
class GxUncountedScope {
public:
    GxUncountedScope();
    ~GxUncountedScope();
    GxUncountedScope(const GxUncountedScope&) = delete;
    GxUncountedScope& operator=(const GxUncountedScope&) = delete;

private:
    bool m_wasUncounted;
};

}  // namespace gx::test
