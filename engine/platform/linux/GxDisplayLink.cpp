#include "engine/platform/linux/GxDisplayLink.h"

#include "engine/platform/linux/GxRunLoop.h"

namespace gx {

std::shared_ptr<GxDisplayLink> GxDisplayLink::displayLinkWithTarget(std::function<void()> target) {
    return std::make_shared<GxDisplayLink>(std::move(target));
}

GxDisplayLink::GxDisplayLink(std::function<void()> target) : m_target(std::move(target)) {}

GxDisplayLink::~GxDisplayLink() = default;

void GxDisplayLink::setFrameInterval(int frameInterval) {
    m_frameInterval = frameInterval < 1 ? 1 : frameInterval;
}

void GxDisplayLink::addToRunLoop(GxRunLoop* runLoop) {
    if (!m_valid || m_runLoop || !runLoop) {
        return;
    }
    m_runLoop = runLoop;
    runLoop->addDisplayLink(shared_from_this());
}

void GxDisplayLink::invalidate() {
    m_valid = false;
    if (m_runLoop) {
        GxRunLoop* runLoop = m_runLoop;
        m_runLoop = nullptr;
        runLoop->removeDisplayLink(this);
    }
}

void GxDisplayLink::refresh(int refreshes) {
    if (!m_valid) {
        return;
    }
    m_pendingRefreshes += refreshes;
    // A link that starts (or restarts at another interval) shows its first frame without waiting out an
    // interval; the interval counts from there.
    if (m_called && m_pendingRefreshes < m_frameInterval) {
        return;
    }
    m_called = true;
    m_pendingRefreshes = 0;
    if (m_target) {
        m_target();
    }
}

}  // namespace gx
