#pragma once

#include <GLES2/gl2.h>

#include "engine/base/GxGeometry.h"

namespace gx {

class GxEGLViewProtocol;

// Limits drawing to a rectangle in design points (GL coordinates, through the view's scissor) for as
// long as it lives. Inside an enclosing scissor (a clip node or a scroll view further up the tree) the
// rectangle is cut to the enclosing one, empty where they do not meet, so nested clipping never shows
// more than the outer clip allows; the destructor puts the enclosing box back exactly, or switches the
// scissor test off when there was none. Main thread only, with the GL context current.
class GxScissorClip {
public:
    GxScissorClip(GxEGLViewProtocol* view, const GxRect& rect);
    ~GxScissorClip();
    GxScissorClip(const GxScissorClip&) = delete;
    GxScissorClip& operator=(const GxScissorClip&) = delete;

private:
    bool m_enclosed = false;
    GLint m_enclosingBox[4] = {};
};

}  // namespace gx
