/*
 * Turns the requested buffer formats into a window with a GL context, and keeps track of the
 * drawable's size in pixels. Both factories end in the private constructor, which reads the first
 * size; after that resizeFromLayer refreshes it. A renderer either owns its context or borrows
 * one, and the GL calls here need that context to be current.
 */
#include "engine/platform/linux/GxES2Renderer.h"

#include <GLES2/gl2.h>

#include <cstdio>

#include "engine/base/GxLog.h"
#include "engine/platform/linux/GxGLContext.h"

namespace gx {

namespace {

// Maps the GL enums to bit counts: depth 24 with stencil 8, depth 16 without stencil, and no depth
// or stencil for other values. A pixel format other than RGB565 keeps the default colour bits.
GxGLSurfaceFormat surfaceFormat(unsigned int depthFormat, unsigned int pixelFormat, unsigned int samples) {
    GxGLSurfaceFormat format;
    if (pixelFormat == kGxGLRGB565) {
        format.redBits = 5;
        format.greenBits = 6;
        format.blueBits = 5;
        format.alphaBits = 0;
    }
    format.depthBits = depthFormat == kGxGLDepth24Stencil8    ? 24
                       : depthFormat == kGxGLDepthComponent16 ? 16
                                                              : 0;
    format.stencilBits = depthFormat == kGxGLDepth24Stencil8 ? 8 : 0;
    format.samples = static_cast<int>(samples);
    return format;
}

void reportGLError(const char* operation, int line) {
    // glGetError also clears the flag it returns, so an error left by earlier GL calls may be the
    // one logged here.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        GxLog("OpenGL error 0x%04X in %s %d", error, operation, line);
    }
}

}  // namespace

std::unique_ptr<GxES2Renderer> GxES2Renderer::initWithDepthFormat(unsigned int depthFormat,
                                                                  unsigned int pixelFormat,
                                                                  bool multiSampling, unsigned int samples,
                                                                  int width, int height, const char* title) {
    // The driver tells no sample limit before a context exists: ask for fewer samples until it gives some.
    unsigned int samplesToUse = multiSampling ? samples : 0;
    std::unique_ptr<GxGLContext> context;
    // The count halves after each failure and integer division ends it at zero: a request for 4
    // tries 4, 2, 1 and then 0. The attempt without multisampling is the last.
    while (!context) {
        context =
            GxGLContext::create(width, height, title, surfaceFormat(depthFormat, pixelFormat, samplesToUse));
        if (context || samplesToUse == 0) {
            break;
        }
        samplesToUse /= 2;
    }
    if (!context || !context->makeCurrent()) {
        return nullptr;
    }
    // Taken before the move, since function arguments have no fixed order of evaluation and a
    // moved-from unique_ptr holds null.
    GxGLContext* raw = context.get();
    auto renderer = std::unique_ptr<GxES2Renderer>(
        new GxES2Renderer(raw, std::move(context), depthFormat, pixelFormat, samplesToUse));
    reportGLError(__func__, __LINE__);
    return renderer;
}

std::unique_ptr<GxES2Renderer> GxES2Renderer::withContext(GxGLContext* context) {
    if (!context) {
        return nullptr;
    }
    // Nothing is owned here, so the context must outlive the renderer. The formats and the zero
    // sample count are fixed values, not read from the context.
    return std::unique_ptr<GxES2Renderer>(
        new GxES2Renderer(context, nullptr, kGxGLDepth24Stencil8, kGxGLRGBA8, 0));
}

GxES2Renderer::GxES2Renderer(GxGLContext* context, std::unique_ptr<GxGLContext> ownedContext,
                             unsigned int depthFormat, unsigned int pixelFormat, unsigned int samplesToUse)
    : m_ownedContext(std::move(ownedContext)),
      m_context(context),
      m_depthFormat(depthFormat),
      m_pixelFormat(pixelFormat),
      m_samplesToUse(samplesToUse) {
    // The context is dereferenced at once, so it must not be null; both factories check that
    // beforehand.
    const GxSize size = m_context->getDrawableSize();
    m_backingWidth = static_cast<int>(size.width);
    m_backingHeight = static_cast<int>(size.height);
}

GxES2Renderer::~GxES2Renderer() {
    GxLog("gx: deallocing %s", description().c_str());
}

bool GxES2Renderer::resizeFromLayer() {
    const GxSize size = m_context->getDrawableSize();
    m_backingWidth = static_cast<int>(size.width);
    m_backingHeight = static_cast<int>(size.height);
    GxLog("gx: surface size: %dx%d", m_backingWidth, m_backingHeight);
    reportGLError(__func__, __LINE__);
    // This checks the framebuffer bound at the moment. The new backing size is already stored and
    // stays even when the answer is false.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        GxLog("Failed to make complete framebuffer object 0x%X", status);
        return false;
    }
    return true;
}

GxSize GxES2Renderer::backingSize() const {
    return GxSize(static_cast<float>(m_backingWidth), static_cast<float>(m_backingHeight));
}

std::string GxES2Renderer::description() const {
    char text[96];
    // snprintf cuts the text to the buffer and terminates it, so a long line is shortened rather
    // than overrun.
    std::snprintf(text, sizeof(text), "<GxES2Renderer = %p | size = %ix%i>", static_cast<const void*>(this),
                  m_backingWidth, m_backingHeight);
    return text;
}

}  // namespace gx
