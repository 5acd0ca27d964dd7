/*
 * Builds a frame buffer backed by a texture and redirects GL drawing into it while a begin/end
 * pair is open. initWithWidthAndHeight makes the GL objects and the sprite that shows the result,
 * and has to succeed before drawing starts. begin keeps the old matrices on the matrix stacks but
 * the old viewport and frame buffer in members, so one object must not begin again before its end.
 * With auto draw on, draw runs such a pair itself around the children's visits. Pending draws are
 * flushed before the target is switched, cleared or read, so they land where they were meant to.
 */
#include "engine/rendertexture/GxRenderTexture.h"

#include <cstdint>
#include <memory>
#include <new>

#include "engine/GxDirector.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxLog.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxRenderer.h"
#include "engine/math/GxMat4.h"
#include "engine/math/GxMatrixStack.h"
#include "engine/services/GxConfiguration.h"
#include "engine/sprites/GxSprite.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureSupport.h"

namespace gx {

namespace {

// On these GPUs a frame buffer switch keeps stale contents; clearing through a second texture avoids
// clearing the picture itself.
constexpr const char* kStaleFrameBufferExtension = "GL_QCOM";

// Doubles from 1 until value is reached: 600 gives 1024, an exact power such as 512 stays 512, and
// 0 gives 1.
unsigned int nextPowerOfTwo(unsigned int value) {
    unsigned int power = 1;
    while (power < value) {
        power <<= 1;
    }
    return power;
}

// The frame buffer and render buffer bound when it was made, bound again when it goes.
class GLBindingsGuard {
public:
    GLBindingsGuard() {
        // Draws still pending belong to the current frame buffer, so they go out before the caller
        // binds another.
        gxGLFlushPendingDraws();
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_frameBuffer);
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &m_renderBuffer);
    }
    ~GLBindingsGuard() {
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(m_renderBuffer));
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_frameBuffer));
    }
    GLBindingsGuard(const GLBindingsGuard&) = delete;
    GLBindingsGuard& operator=(const GLBindingsGuard&) = delete;

private:
    GLint m_frameBuffer = 0;
    GLint m_renderBuffer = 0;
};

}  // namespace

GxRenderTexture* GxRenderTexture::create(int width, int height) {
    return create(width, height, kGxTexture2DPixelFormatRGBA8888, 0);
}

GxRenderTexture* GxRenderTexture::create(int width, int height, GxTexture2DPixelFormat format,
                                         GLenum depthStencilFormat) {
    auto* renderTexture = new GxRenderTexture();
    return gxAutoreleaseIfInit(
        renderTexture, renderTexture->initWithWidthAndHeight(width, height, format, depthStencilFormat));
}

// Also cleans up after an init that failed halfway: the GL names stay 0 until they are generated,
// so only what was really made is deleted.
GxRenderTexture::~GxRenderTexture() {
    gxReleaseNull(m_sprite);
    gxReleaseNull(m_textureCopy);
    gxReleaseNull(m_texture);
    if (m_frameBuffer != 0) {
        glDeleteFramebuffers(1, &m_frameBuffer);
    }
    if (m_depthRenderBuffer != 0) {
        glDeleteRenderbuffers(1, &m_depthRenderBuffer);
    }
}

bool GxRenderTexture::initWithWidthAndHeight(int width, int height, GxTexture2DPixelFormat format,
                                             GLenum depthStencilFormat) {
    const float scale = GxDirector::sharedDirector()->getContentScaleFactor();
    // The cast drops the fraction: 33 points at a scale of 1.5 are 49.5, so 49 pixels. A small
    // size can thus reach 0, which is why the check below looks at pixels and not at points.
    const auto pixelsWide = static_cast<int>(static_cast<float>(width) * scale);
    const auto pixelsHigh = static_cast<int>(static_cast<float>(height) * scale);
    const int maxSize = GxTextureSupport::maxTextureSize();
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > maxSize || pixelsHigh > maxSize) {
        GxLog("GxRenderTexture: %d x %d pixels is no texture size this GL can draw into (at most %d a side)",
              pixelsWide, pixelsHigh, maxSize);
        return false;
    }
    unsigned int textureWide = static_cast<unsigned int>(pixelsWide);
    unsigned int textureHigh = static_cast<unsigned int>(pixelsHigh);
    GxConfiguration* configuration = GxConfiguration::sharedConfiguration();
    // Only the texture's storage grows. pixelsWide and pixelsHigh remain the content size, so a
    // 600 x 300 picture sits in a 1024 x 512 texture and the rest is padding.
    if (!configuration->supportsNPOT()) {
        textureWide = nextPowerOfTwo(textureWide);
        textureHigh = nextPowerOfTwo(textureHigh);
    }

    // Declared before the first bind, so every return below, failed or not, puts the caller's
    // bindings back.
    GLBindingsGuard bindings;
    m_texture = createBlankTexture(format, textureWide, textureHigh, pixelsWide, pixelsHigh);
    if (!m_texture) {
        return false;
    }
    m_pixelFormat = format;
    if (configuration->checkForGLExtension(kStaleFrameBufferExtension)) {
        m_textureCopy = createBlankTexture(format, textureWide, textureHigh, pixelsWide, pixelsHigh);
        if (!m_textureCopy) {
            return false;
        }
    }

    glGenFramebuffers(1, &m_frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture->getName(), 0);
    if (depthStencilFormat != 0) {
        glGenRenderbuffers(1, &m_depthRenderBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depthRenderBuffer);
        // Sized like the raised texture rather than the content, because OpenGL ES 2.0 requires
        // all attachments of a frame buffer to have the same dimensions.
        glRenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat, static_cast<GLsizei>(textureWide),
                              static_cast<GLsizei>(textureHigh));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthRenderBuffer);
        // A packed format holds both kinds of data, so the same render buffer is attached a second
        // time for stencil. With other formats the frame buffer has no stencil attachment.
        if (depthStencilFormat == kGxDepth24Stencil8) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      m_depthRenderBuffer);
        }
    }
    // Drawing into an incomplete frame buffer does nothing, silently: better to fail here.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        GxLog(
            "GxRenderTexture: the GL does not accept the frame buffer of a %u x %u texture of format %d "
            "with depth format 0x%x (status 0x%x)",
            textureWide, textureHigh, static_cast<int>(format), depthStencilFormat, status);
        return false;
    }

    m_texture->setAliasTexParameters();
    setSprite(GxSprite::createWithTexture(m_texture));
    if (!m_sprite) {
        return false;
    }
    m_sprite->setScaleY(-1.0f);
    // The source factor GL_ONE adds the texture's colour unscaled, which treats it as already
    // multiplied by alpha. GL_SRC_ALPHA here would apply alpha a second time and darken
    // translucent edges.
    m_sprite->setBlendFunc(gxBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    m_autoDraw = false;
    addChild(m_sprite);
    return true;
}

// Returns a texture whose one reference belongs to the caller, or null on failure. init stores it
// straight in a member, and the destructor releases it.
GxTexture2D* GxRenderTexture::createBlankTexture(GxTexture2DPixelFormat format, unsigned int pixelsWide,
                                                 unsigned int pixelsHigh, int contentWidth,
                                                 int contentHeight) {
    // Four bytes a pixel whatever the format, enough for formats of up to 32 bits: 1024 x 512
    // takes 2097152 bytes. The cast comes first so that the product is computed in size_t.
    const std::size_t bytes = static_cast<std::size_t>(pixelsWide) * pixelsHigh * 4;
    std::unique_ptr<std::uint8_t[]> zeroes(new (std::nothrow) std::uint8_t[bytes]());
    if (!zeroes) {
        GxLog("GxRenderTexture: no memory for %u x %u pixels", pixelsWide, pixelsHigh);
        return nullptr;
    }
    auto* texture = new GxTexture2D();
    if (!texture->initWithData(zeroes.get(), format, pixelsWide, pixelsHigh,
                               GxSize(static_cast<float>(contentWidth), static_cast<float>(contentHeight)))) {
        texture->release();
        return nullptr;
    }
    return texture;
}

// The order matters: the old state is saved first, then the projection is reset, and only then are
// the viewport and frame buffer replaced.
void GxRenderTexture::begin() {
    gxGLFlushPendingDraws();
    gxGLMatrixMode(GX_GL_PROJECTION);
    gxGLPushMatrix();
    gxGLMatrixMode(GX_GL_MODELVIEW);
    gxGLPushMatrix();
    // Before the director's projection sets the window's viewport.
    glGetIntegerv(GL_VIEWPORT, m_oldViewport);

    GxDirector* director = GxDirector::sharedDirector();
    director->setProjection(director->getProjection());

    // Window points scaled so that the texture's pixels cover what the window's pixels would.
    const GxSize texture = m_texture->getContentSizeInPixels();
    const GxSize window = director->getWinSizeInPixels();
    // With a window 960 pixels wide and a texture of 480 the ratio is 2, and the range -0.5 to 0.5
    // doubles x. The viewport is half the window's width and halves it again, so sizes in pixels
    // stay the same. A window without a size gets ratio 1.
    const float widthRatio = window.width > 0.0f ? window.width / texture.width : 1.0f;
    const float heightRatio = window.height > 0.0f ? window.height / texture.height : 1.0f;
    glViewport(0, 0, static_cast<GLsizei>(texture.width), static_cast<GLsizei>(texture.height));
    gxGLMultMatrix(GxMat4::orthographic(-1.0f / widthRatio, 1.0f / widthRatio, -1.0f / heightRatio,
                                        1.0f / heightRatio, -1.0f, 1.0f));

    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFrameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    // The clear hits the copy, then the real texture is attached again with its picture intact.
    // The depth attachment is not swapped, so the depth bit applies to the same buffer that later
    // drawing uses.
    if (m_textureCopy) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_textureCopy->getName(),
                               0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture->getName(), 0);
    }
}

// The depth and stencil values passed on have no effect, since the flags name only the colour
// buffer.
void GxRenderTexture::beginWithClear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a, 0.0f, 0, GL_COLOR_BUFFER_BIT);
}

void GxRenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil,
                                     GLbitfield flags) {
    begin();
    clear(gxColor4F{r, g, b, a}, depth, stencil, flags);
}

// Flushes while the texture is still the target; after the bind, pending draws would land in the
// old frame buffer. The two pops match begin's pushes and leave the modelview stack selected.
void GxRenderTexture::end() {
    gxGLFlushPendingDraws();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFrameBuffer));
    glViewport(m_oldViewport[0], m_oldViewport[1], m_oldViewport[2], m_oldViewport[3]);
    gxGLMatrixMode(GX_GL_PROJECTION);
    gxGLPopMatrix();
    gxGLMatrixMode(GX_GL_MODELVIEW);
    gxGLPopMatrix();
    gxMarkProjectionMatrixDirty();
}

gxColor4B GxRenderTexture::readPixel(int x, int y) {
    gxColor4B pixel{0, 0, 0, 0};
    // The limit is the content size, so padding counts as outside: with 600 pixels of content in a
    // 1024 texture, x = 600 gives transparent black.
    const GxSize size = m_texture->getContentSizeInPixels();
    if (x < 0 || y < 0 || x >= static_cast<int>(size.width) || y >= static_cast<int>(size.height)) {
        return pixel;
    }
    gxGLFlushPendingDraws();
    // Shared GL state: whatever reads pixels next expects its own alignment.
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Writes four bytes, red first, straight into the struct, so gxColor4B has to keep its four
    // channels as consecutive bytes in that order.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    return pixel;
}

// glClear acts at once, so pending draws go first or they would appear on top of the cleared
// buffer. Each clear value is saved, set and restored under the same flag test; the tests before
// and after glClear must stay in step, or the zero defaults would be written back as the GL's
// values.
void GxRenderTexture::clear(const gxColor4F& color, float depth, int stencil, GLbitfield flags) {
    gxGLFlushPendingDraws();
    GLfloat oldColor[4] = {};
    GLfloat oldDepth = 0.0f;
    GLint oldStencil = 0;
    if (flags & GL_COLOR_BUFFER_BIT) {
        glGetFloatv(GL_COLOR_CLEAR_VALUE, oldColor);
        glClearColor(color.r, color.g, color.b, color.a);
    }
    if (flags & GL_DEPTH_BUFFER_BIT) {
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &oldDepth);
        glClearDepthf(depth);
    }
    if (flags & GL_STENCIL_BUFFER_BIT) {
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &oldStencil);
        glClearStencil(stencil);
    }
    glClear(flags);
    if (flags & GL_COLOR_BUFFER_BIT) {
        glClearColor(oldColor[0], oldColor[1], oldColor[2], oldColor[3]);
    }
    if (flags & GL_DEPTH_BUFFER_BIT) {
        glClearDepthf(oldDepth);
    }
    if (flags & GL_STENCIL_BUFFER_BIT) {
        glClearStencil(oldStencil);
    }
}

// The sprite is visited before draw refreshes the texture, so what auto draw renders now is shown
// by the next visit.
void GxRenderTexture::visit() {
    visitDrawing([this] {
        if (m_sprite) {
            m_sprite->visit();
        }
        draw();
    });
}

void GxRenderTexture::draw() {
    if (!m_autoDraw) {
        return;
    }
    begin();
    if (m_clearFlags != 0) {
        clear(m_clearColor, m_clearDepth, m_clearStencil, m_clearFlags);
    }
    sortAllChildren();
    if (GxArray* children = getChildren()) {
        // By index with the count read again: a visit may add children.
        for (unsigned int i = 0; i < children->count(); ++i) {
            auto* child = static_cast<GxNode*>(children->objectAtIndex(i));
            if (!child) {
                break;
            }
            // The sprite samples the texture that is now the colour target, and reading and
            // writing one texture in the same draw is undefined in GL.
            if (child != m_sprite) {
                child->visit();
            }
        }
    }
    // The loop is left by break, not return, so begin always gets its end.
    end();
}

GxSprite* GxRenderTexture::getSprite() {
    return m_sprite;
}

void GxRenderTexture::setSprite(GxSprite* sprite) {
    gxAssignRetained(m_sprite, sprite);
}

}  // namespace gx
