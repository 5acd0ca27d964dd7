#include "engine/base/GxDeferredReleases.h"

namespace gx {

GxDeferredReleases::GxDeferredReleases(std::size_t capacity) {
    m_pending.reserve(capacity);
}

GxDeferredReleases::~GxDeferredReleases() {
    m_depth = 1;
    endScope();
}

void GxDeferredReleases::release(GxObject* object) {
    if (m_depth > 0) {
        m_pending.push_back(object);
    } else {
        object->release();
    }
}

void GxDeferredReleases::endScope() {
    if (m_depth > 1) {
        --m_depth;
        return;
    }
    // Still deferring while releasing: what the destructors drop is appended and released by this loop.
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        m_pending[i]->release();
    }
    m_pending.clear();
    m_depth = 0;
}

}  // namespace gx
