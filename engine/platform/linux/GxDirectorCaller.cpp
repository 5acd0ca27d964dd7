#include "engine/platform/linux/GxDirectorCaller.h"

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
    m_interval = static_cast<int>(seconds * 60.0);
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
