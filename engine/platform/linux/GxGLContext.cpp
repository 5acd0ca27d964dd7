/*
 * Opens an SDL window with an OpenGL ES 2.0 context and forwards drawing-surface calls to them.
 * create goes through video subsystem, buffer attributes, window and context in that order, since
 * each step relies on the one before; when a step fails, the local Handles releases what was
 * already made. The destructor takes context and window down itself, so that it can clear the
 * window's leftover events while video is still up.
 */
#include "engine/platform/linux/GxGLContext.h"

#include <EGL/egl.h>
#include <SDL.h>

#include "engine/base/GxLog.h"

namespace gx {

namespace {

// SDL counts the users of each subsystem, so every context holds one reference to video of its own.
class VideoSubsystem {
public:
    // SDL_InitSubSystem returns 0 on success. The result is kept because quitting after a failed
    // start would give back a reference that was never taken.
    VideoSubsystem() : m_up(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~VideoSubsystem() {
        if (m_up) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    // A copy would quit the subsystem twice for one start.
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;

    bool isUp() const { return m_up; }

private:
    bool m_up;
};

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

struct ContextDeleter {
    void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};

// These attributes are global to SDL and are read when the window and context are created, so they
// must be set before both. The reset first drops values left from an earlier context.
void requestES2Attributes(const GxGLSurfaceFormat& format) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, format.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, format.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, format.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencilBits);
    // Multisampling takes two settings that must agree: samples 4 asks for 1 buffer with 4
    // samples, samples 0 for neither.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, format.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, format.samples);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

// Members die bottom-up: the context before its window, the window before the video subsystem.
struct GxGLContext::Handles {
    VideoSubsystem video;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<void, ContextDeleter> context;
};

std::unique_ptr<GxGLContext> GxGLContext::create(int width, int height, const char* title,
                                                 const GxGLSurfaceFormat& format) {
    auto handles = std::make_unique<Handles>();
    if (!handles->video.isUp()) {
        GxLog("GxGLContext: video unavailable: %s", SDL_GetError());
        return nullptr;
    }
    requestES2Attributes(format);
    // With high DPI allowed, width and height are points, and the drawable may have more pixels.
    handles->window.reset(SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!handles->window) {
        GxLog("GxGLContext: no window of %dx%d: %s", width, height, SDL_GetError());
        return nullptr;
    }
    // SDL also makes the new context current on the calling thread, so create needs no
    // makeCurrent.
    handles->context.reset(SDL_GL_CreateContext(handles->window.get()));
    if (!handles->context) {
        GxLog("GxGLContext: no OpenGL ES 2.0 context: %s", SDL_GetError());
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique, hence the plain new.
    return std::unique_ptr<GxGLContext>(new GxGLContext(std::move(handles)));
}

GxGLContext::GxGLContext(std::unique_ptr<Handles> handles) : m_handles(std::move(handles)) {}

GxGLContext::~GxGLContext() {
    // What a closed window reported last (hidden, focus lost) would reach the next pump of the event
    // queue as if the game's window had said it.
    Uint32 windowId = SDL_GetWindowID(m_handles->window.get());
    // The context goes before the window it draws to. The window's id was read above, because it
    // cannot be asked for once the window is gone.
    m_handles->context.reset();
    m_handles->window.reset();
    // Moves events still waiting in the system into SDL's queue, so that the filter below sees
    // them too.
    SDL_PumpEvents();
    SDL_FilterEvents(
        [](void* id, SDL_Event* event) {
            // Returning 0 removes an event and 1 keeps it, so other windows' events and input stay
            // queued. The filter runs before the call returns, which is why it may point to a
            // local variable.
            return event->type == SDL_WINDOWEVENT && event->window.windowID == *static_cast<Uint32*>(id) ? 0
                                                                                                         : 1;
        },
        &windowId);
}

// Needed when another context has become current since; GL calls go to whichever is current on the
// thread.
bool GxGLContext::makeCurrent() {
    if (SDL_GL_MakeCurrent(m_handles->window.get(), m_handles->context.get()) != 0) {
        GxLog("GxGLContext: cannot make the context current: %s", SDL_GetError());
        return false;
    }
    return true;
}

// On a screen with 2 pixels per point, an 800 x 600 window gives 1600 x 1200 here and 800 x 600
// from getWindowSize.
GxSize GxGLContext::getDrawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_handles->window.get(), &width, &height);
    return GxSize(static_cast<float>(width), static_cast<float>(height));
}

GxSize GxGLContext::getWindowSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_handles->window.get(), &width, &height);
    return GxSize(static_cast<float>(width), static_cast<float>(height));
}

void GxGLContext::swapBuffers() {
    SDL_GL_SwapWindow(m_handles->window.get());
}

// The caller must cast the result back to the function's real signature before calling it.
void* GxGLContext::getProcAddress(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

}  // namespace gx
