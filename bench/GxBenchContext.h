#pragma once

#include <time.h>

#include <cstdlib>

#include "engine/gl/GxGLStateCache.h"
#include "engine/math/GxMat4.h"
#include "engine/math/GxMatrixStack.h"
#include "engine/platform/linux/GxGLContext.h"

namespace gx::bench {

// The headless GL context of a benchmark program, side x side pixels, made at the first call (SDL's
// offscreen driver unless the environment names another) and kept until the process ends; null when
// there is none.
inline GxGLContext* benchContext(int side) {
    static GxGLContext* const made = [side] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return GxGLContext::create(side, side).release();
    }();
    return made;
}

// Makes the context current with the GL state cache forgotten; with pixelProjection, an orthographic
// projection in which one point is one pixel. False without a context.
inline bool makeBenchContextCurrent(int side, bool pixelProjection) {
    GxGLContext* context = benchContext(side);
    if (!context || !context->makeCurrent()) {
        return false;
    }
    gxGLInvalidateStateCache();
    if (pixelProjection) {
        gxGLMatrixMode(GX_GL_PROJECTION);
        gxGLLoadMatrix(
            GxMat4::orthographic(0, static_cast<float>(side), 0, static_cast<float>(side), -1024, 1024));
        gxGLMatrixMode(GX_GL_MODELVIEW);
        gxGLLoadIdentity();
        gxMarkProjectionMatrixDirty();
    }
    return true;
}

// The CPU time the calling thread has used, in seconds: what a piece of work costs the main thread while
// other threads work beside it.
inline double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace gx::bench
