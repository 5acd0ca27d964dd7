#pragma once

#include "engine/platform/GxEGLViewProtocol.h"

namespace gx {

// The one GL view: the view protocol over the platform view (EAGLView). Made by the first
// sharedOpenGLView, which must come after the platform view, and kept until the process ends.
class GxEGLView : public GxEGLViewProtocol {
public:
    static GxEGLView* sharedOpenGLView();

    // Stops the display link. The window stays until the application closes it.
    void end() override;
    bool isOpenGLReady() override;
    void swapBuffers() override;
    // Open: the platform view takes text input (the keyboard shows); closed: it lets go.
    void setIMEKeyboardState(bool open) override;

    // Only before a design resolution is set (asserted).
    virtual bool setContentScaleFactor(float contentScaleFactor);

private:
    // The frame is the platform view's drawable in pixels.
    GxEGLView();
};

}  // namespace gx
