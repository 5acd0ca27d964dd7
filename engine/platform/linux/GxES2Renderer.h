#pragma once

#include <memory>
#include <string>

#include "engine/base/GxGeometry.h"

namespace gx {

class GxGLContext;

// The GL formats a renderer is asked for (the values of the GL enums).
constexpr unsigned int kGxGLRGB565 = 0x8D62;
constexpr unsigned int kGxGLRGBA8 = 0x8058;
constexpr unsigned int kGxGLDepthComponent16 = 0x81A5;
constexpr unsigned int kGxGLDepth24Stencil8 = 0x88F0;

// The platform view's GL context and buffers. Over SDL the window system owns the colour, depth and
// multisample buffers: the formats become the context's attributes (multisampling too) and the default
// framebuffer is the window's, so every buffer name the renderer answers is 0 and presenting resolves the
// samples. Main thread only.
class GxES2Renderer {
public:
    // A window of width x height points with an OpenGL ES 2.0 context in pixelFormat (kGxGLRGB565 or
    // kGxGLRGBA8) and depthFormat (0, kGxGLDepthComponent16 or kGxGLDepth24Stencil8), current on return.
    // With multisampling the largest sample count up to samples that the driver gives is used. Null,
    // with a log line, when no context can be made.
    static std::unique_ptr<GxES2Renderer> initWithDepthFormat(unsigned int depthFormat,
                                                              unsigned int pixelFormat, bool multiSampling,
                                                              unsigned int samples, int width, int height,
                                                              const char* title);
    // A renderer over a context someone else owns and keeps open (the test harness's).
    static std::unique_ptr<GxES2Renderer> withContext(GxGLContext* context);

    ~GxES2Renderer();
    GxES2Renderer(const GxES2Renderer&) = delete;
    GxES2Renderer& operator=(const GxES2Renderer&) = delete;

    // The surface changed size: the backing size is read again. False, with a log line, when the
    // framebuffer is not complete.
    bool resizeFromLayer();
    // In pixels.
    GxSize backingSize() const;
    // "<GxES2Renderer = 0x... | size = WxH>".
    std::string description() const;

    GxGLContext* context() const { return m_context; }
    unsigned int depthFormat() const { return m_depthFormat; }
    unsigned int pixelFormat() const { return m_pixelFormat; }
    bool multiSampling() const { return m_samplesToUse > 0; }
    unsigned int samplesToUse() const { return m_samplesToUse; }
    unsigned int defaultFrameBuffer() const { return 0; }
    unsigned int colorRenderBuffer() const { return 0; }
    unsigned int msaaFrameBuffer() const { return 0; }
    unsigned int msaaColorBuffer() const { return 0; }
    unsigned int defaultFramebuffer() const { return defaultFrameBuffer(); }
    unsigned int colorRenderbuffer() const { return colorRenderBuffer(); }
    unsigned int msaaFramebuffer() const { return msaaFrameBuffer(); }
    unsigned int msaaColorbuffer() const { return msaaColorBuffer(); }

private:
    GxES2Renderer(GxGLContext* context, std::unique_ptr<GxGLContext> ownedContext, unsigned int depthFormat,
                  unsigned int pixelFormat, unsigned int samplesToUse);

    std::unique_ptr<GxGLContext> m_ownedContext;
    GxGLContext* m_context;
    unsigned int m_depthFormat;
    unsigned int m_pixelFormat;
    unsigned int m_samplesToUse;
    int m_backingWidth = 0;
    int m_backingHeight = 0;
};

}  // namespace gx
