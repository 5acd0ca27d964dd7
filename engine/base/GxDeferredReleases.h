#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/GxObject.h"

namespace gx {

// Holds back releases while a table is being walked: a release can run a destructor, and a destructor may
// call back into the table's owner (stop actions, unschedule timers) and change the table under the walk.
// Spans nest; the end of the outermost one performs what was held back, in order. Main thread only.
class GxDeferredReleases {
public:
    explicit GxDeferredReleases(std::size_t capacity);
    // Releases whatever is still held back.
    ~GxDeferredReleases();
    GxDeferredReleases(const GxDeferredReleases&) = delete;
    GxDeferredReleases& operator=(const GxDeferredReleases&) = delete;

    // One span: opened by the constructor, closed by the destructor.
    class Scope {
    public:
        explicit Scope(GxDeferredReleases& releases) : m_releases(releases) { ++m_releases.m_depth; }
        ~Scope() { m_releases.endScope(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        GxDeferredReleases& m_releases;
    };

    // At once outside every span; otherwise at the end of the outermost one.
    void release(GxObject* object);

private:
    void endScope();

    int m_depth = 0;
    std::vector<GxObject*> m_pending;
};

}  // namespace gx
