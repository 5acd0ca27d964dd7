#include "engine/platform/linux/GxDirectorCaller.h"

#include <algorithm>
#include <cmath>

#include "engine/GxDirector.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GxDisplayLink.h"
#include "engine/platform/linux/GxRunLoop.h"

namespace gx {

namespace {
GxDirectorCaller* s_sharedDirectorCaller = nullptr;
}  // namespace

GxDirectorCaller* GxDirectorCaller::sharedDirectorCaller() {
    if (!s_sharedDirectorCaller) {
        s_sharedDirectorCaller = new GxDirectorCaller();
    }
    return s_sharedDirectorCaller;
}

void GxDirectorCaller::destroy() {
    delete s_sharedDirectorCaller;
    s_sharedDirectorCaller = nullptr;
}

GxDirectorCaller::~GxDirectorCaller() {
    invalidateDisplayLink();
}

void GxDirectorCaller::startMainLoop() {
    invalidateDisplayLink();
    m_displayLink = GxDisplayLink::displayLinkWithTarget([this] { doCaller(); });
    m_displayLink->setFrameInterval(m_interval);
    m_displayLink->addToRunLoop(GxRunLoop::mainRunLoop());
}

void GxDirectorCaller::setAnimationInterval(double seconds) {
    invalidateDisplayLink();
    // Converting a NaN or a count beyond int is undefined; an hour is already far past any frame rate.
    constexpr double kMaxTicks = 60.0 * 60.0 * 60.0;
    const double ticks = seconds * 60.0;
    m_interval = std::isnan(ticks) ? 1 : static_cast<int>(std::clamp(ticks, 1.0, kMaxTicks));
    startMainLoop();
}

// The director may end itself here, and with it this caller: nothing may touch this object after the
// main loop returns.
void GxDirectorCaller::doCaller() {
    if (EAGLView* view = EAGLView::sharedEGLView()) {
        view->makeCurrent();
    }
    GxDirector::sharedDirector()->mainLoop();
}

void GxDirectorCaller::invalidateDisplayLink() {
    if (m_displayLink) {
        m_displayLink->invalidate();
        m_displayLink.reset();
    }
}

}  // namespace gx
