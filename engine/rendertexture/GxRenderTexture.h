#pragma once

#include <GLES2/gl2.h>

#include "engine/base/GxTypes.h"
#include "engine/nodes/GxNode.h"
#include "engine/textures/GxTexture2DPixelFormat.h"

namespace gx {

class GxSprite;
class GxTexture2D;

// The depth-and-stencil render buffer format (OES_packed_depth_stencil).
constexpr GLenum kGxDepth24Stencil8 = 0x88F0;

// Draws nodes into a texture of its own. Between begin and end everything drawn lands in the texture,
// window points mapping to its pixels, and readPixel reads them back; end puts back the frame buffer,
// viewport and matrices that were current at begin, so render textures may nest. The texture is shown
// by a sprite (flipped, since GL rows run bottom up), which is the node's child and the one thing its
// visit draws. Main thread only, with the GL context current.
class GxRenderTexture : public GxNode {
public:
    // RGBA8888 without a depth buffer; null when the texture or its frame buffer cannot be made.
    static GxRenderTexture* create(int width, int height);
    static GxRenderTexture* create(int width, int height, GxTexture2DPixelFormat format,
                                   GLenum depthStencilFormat);

    ~GxRenderTexture() override;

    // Sizes in points. The texture is that size in pixels, raised to powers of two where the GL needs
    // them; depthStencilFormat 0 means no depth buffer. False, with a log line, for a size that is not
    // positive or beyond the GL's limit, or a frame buffer the GL does not accept as complete.
    bool initWithWidthAndHeight(int width, int height, GxTexture2DPixelFormat format,
                                GLenum depthStencilFormat);

    void begin();
    // begin, then clears the colour to (r, g, b, a); the GL clear colour stays as it was.
    void beginWithClear(float r, float g, float b, float a);
    // begin, then clears exactly the buffers in flags (GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT,
    // GL_STENCIL_BUFFER_BIT) to the given values; the GL clear values stay as they were.
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil, GLbitfield flags);
    void end();
    // Between begin and end: the colour of the texture's pixel (x, y), counted from the bottom left as GL
    // rows run, once what was drawn so far has landed; transparent black outside the texture. The GL's
    // pack alignment stays as it was.
    gxColor4B readPixel(int x, int y);

    // Draws the sprite, under the node's transform, and none of the other children.
    void visit() override;
    // With auto draw on: renders every child but the sprite into the texture, cleared first as the
    // clear flags say.
    void draw() override;

    virtual GxSprite* getSprite();
    // Retains the new sprite and releases the old; the child list is left as it is.
    virtual void setSprite(GxSprite* sprite);

    // The colour target. The render texture holds it for as long as it lives.
    GxTexture2D* getTexture() const { return m_texture; }
    bool isAutoDraw() const { return m_autoDraw; }
    void setAutoDraw(bool autoDraw) { m_autoDraw = autoDraw; }
    // What auto draw clears with (nothing while the flags are 0).
    void setClearFlags(GLbitfield flags) { m_clearFlags = flags; }
    void setClearColor(const gxColor4F& color) { m_clearColor = color; }
    void setClearDepth(float depth) { m_clearDepth = depth; }
    void setClearStencil(int stencil) { m_clearStencil = stencil; }

private:
    GxRenderTexture() = default;

    // Makes a zeroed texture of the pixel size showing contentWidth x contentHeight of it.
    static GxTexture2D* createBlankTexture(GxTexture2DPixelFormat format, unsigned int pixelsWide,
                                           unsigned int pixelsHigh, int contentWidth, int contentHeight);
    void clear(const gxColor4F& color, float depth, int stencil, GLbitfield flags);

    GxSprite* m_sprite = nullptr;          // retained
    GxTexture2D* m_texture = nullptr;      // retained
    GxTexture2D* m_textureCopy = nullptr;  // retained; only on GPUs reporting GL_QCOM
    GLuint m_frameBuffer = 0;
    GLuint m_depthRenderBuffer = 0;
    GLint m_oldFrameBuffer = 0;
    GLint m_oldViewport[4] = {};
    GxTexture2DPixelFormat m_pixelFormat = kGxTexture2DPixelFormatRGBA8888;
    GLbitfield m_clearFlags = 0;
    gxColor4F m_clearColor{0.0f, 0.0f, 0.0f, 0.0f};
    float m_clearDepth = 0.0f;
    int m_clearStencil = 0;
    bool m_autoDraw = false;
};

}  // namespace gx
