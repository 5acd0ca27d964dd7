/*
 * Answers the screen density, worked out once and cached, and switches the SDL screen saver for
 * the idle timer.
 */
#include "engine/platform/linux/GxDevice.h"

#include <SDL.h>

#include "engine/platform/linux/EAGLView.h"

namespace gx {

namespace {

constexpr float kPhoneDPI = 163.0f;

int s_dpiSetting = 0;
// Negative means not worked out yet; setDPI returns to this state so that the next getDPI computes
// again.
int s_dpi = -1;

}  // namespace

int GxDevice::getDPI() {
    if (s_dpi < 0) {
        if (s_dpiSetting > 0) {
            s_dpi = s_dpiSetting;
        } else {
            const EAGLView* view = EAGLView::sharedEGLView();
            const float scale = view ? view->getContentScaleFactor() : 1.0f;
            // The fraction is dropped: a scale of 2 gives 326, and 1.5 gives 244.
            s_dpi = static_cast<int>(scale * kPhoneDPI);
        }
    }
    return s_dpi;
}

void GxDevice::setDPI(int dpi) {
    s_dpiSetting = dpi > 0 ? dpi : 0;
    s_dpi = -1;
}

void GxDevice::setIdleTimerDisabled(bool disabled) {
    if (disabled) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

}  // namespace gx
