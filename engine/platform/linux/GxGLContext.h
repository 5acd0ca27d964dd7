#pragma once

#include <memory>

#include "engine/base/GxGeometry.h"

namespace gx {

// The buffers a context is asked for, in bits per pixel, and the multisampling samples (0: none).
struct GxGLSurfaceFormat {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int samples = 0;
};

// The window and OpenGL ES 2.0 context the engine draws into, by default RGBA8 colour, 24-bit depth and
// 8-bit stencil, from Mesa through EGL. With SDL_VIDEODRIVER=offscreen it is a real context on llvmpipe with
// no display, which is how the tests draw. Owns the window, the context and its hold on the video subsystem,
// and gives all three back when destroyed. Main thread only.
class GxGLContext {
public:
    // A window of width x height points titled title, whose context is current on return; null, with a
    // log line, when the platform cannot give one.
    static std::unique_ptr<GxGLContext> create(int width, int height, const char* title = "",
                                               const GxGLSurfaceFormat& format = GxGLSurfaceFormat());

    ~GxGLContext();
    GxGLContext(const GxGLContext&) = delete;
    GxGLContext& operator=(const GxGLContext&) = delete;

    bool makeCurrent();
    // The size in pixels of what GL draws into, which may exceed the window's size on high-DPI screens.
    GxSize getDrawableSize() const;
    // The window's size in points: the unit of mouse positions.
    GxSize getWindowSize() const;
    // Presents the frame drawn since the last swap.
    void swapBuffers();

    // The entry point of a GL or EGL function by name, for extensions that are looked up at run time;
    // null when the driver does not know it.
    static void* getProcAddress(const char* name);

private:
    struct Handles;

    explicit GxGLContext(std::unique_ptr<Handles> handles);

    std::unique_ptr<Handles> m_handles;
};

}  // namespace gx
