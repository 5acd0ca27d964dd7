/*
 * Adapts the engine's view protocol to the platform view, which is looked up again on each use.
 * Without a platform view, swapping and keyboard requests do nothing and isOpenGLReady answers
 * false.
 */
#include "engine/platform/linux/GxEGLView.h"

#include <cassert>

#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GxDirectorCaller.h"

namespace gx {

GxEGLView* GxEGLView::sharedOpenGLView() {
    // Allocated once and not deleted, so no destructor runs during static teardown at exit.
    static GxEGLView* const view = new GxEGLView();
    return view;
}

GxEGLView::GxEGLView() {
    if (EAGLView* platformView = EAGLView::sharedEGLView()) {
        // The size is read only at construction, so the platform view has to exist by then.
        setFrameSize(static_cast<float>(platformView->getWidth()),
                     static_cast<float>(platformView->getHeight()));
    }
}

void GxEGLView::end() {
    // The caller's destructor invalidates its display link, which ends the ticks.
    GxDirectorCaller::destroy();
}

bool GxEGLView::isOpenGLReady() {
    return EAGLView::sharedEGLView() != nullptr;
}

void GxEGLView::swapBuffers() {
    if (EAGLView* platformView = EAGLView::sharedEGLView()) {
        platformView->swapBuffers();
    }
}

void GxEGLView::setIMEKeyboardState(bool open) {
    EAGLView* platformView = EAGLView::sharedEGLView();
    if (!platformView) {
        return;
    }
    if (open) {
        platformView->becomeFirstResponder();
    } else {
        platformView->resignFirstResponder();
    }
}

bool GxEGLView::setContentScaleFactor(float contentScaleFactor) {
    assert(m_resolutionPolicy == kResolutionUnKnown && "m_eResolutionPolicy == kResolutionUnKnown");
    m_scaleX = contentScaleFactor;
    m_scaleY = contentScaleFactor;
    return true;
}

}  // namespace gx
