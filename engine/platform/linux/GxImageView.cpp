/*
 * Draws a texture as one quad over the view's frame, and turns a PNG file into such a texture. The
 * view takes its own reference when built and drops it when destroyed, so a loaded texture can
 * back several views while the loader's caller still holds its own. Drawing maps the frame to clip
 * space, pushes identity matrices before the program's uniforms are set, and pops them after the
 * draw call.
 */
#include "engine/platform/linux/GxImageView.h"

#include <GLES2/gl2.h>

#include "engine/base/GxLog.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/math/GxMatrixStack.h"
#include "engine/platform/linux/GxImage.h"
#include "engine/textures/GxTexture2D.h"

namespace gx {

namespace {

// Positions go straight to clip space: both matrices are identities while a view draws.
void pushIdentities() {
    for (GxGLMatrixMode mode : {GX_GL_PROJECTION, GX_GL_MODELVIEW}) {
        gxGLMatrixMode(mode);
        gxGLPushMatrix();
        gxGLLoadIdentity();
    }
}

void popIdentities() {
    for (GxGLMatrixMode mode : {GX_GL_PROJECTION, GX_GL_MODELVIEW}) {
        // A pop acts on the selected stack, so each mode is selected first; modelview stays
        // selected afterwards.
        gxGLMatrixMode(mode);
        gxGLPopMatrix();
    }
}

}  // namespace

GxImageView::GxImageView(GxTexture2D* texture, const GxRect& frame) : GxView(frame), m_texture(texture) {
    if (m_texture) {
        m_texture->retain();
    }
}

GxImageView::~GxImageView() {
    if (m_texture) {
        m_texture->release();
    }
}

GxTexture2D* GxImageView::loadImage(const char* name) {
    auto* image = new GxImage();
    GxTexture2D* texture = nullptr;
    if (image->initWithImageFile(name, kGxImageFormatPNG)) {
        texture = new GxTexture2D();
        if (!texture->initWithImage(image)) {
            texture->release();
            texture = nullptr;
        }
    }
    // The image is released whether or not decoding or the texture set-up succeeded.
    image->release();
    if (!texture) {
        GxLog("GxImageView: cannot load the image %s", name);
    }
    return texture;
}

void GxImageView::draw(const GxSize& surface, float contentScale) {
    const GxRect& frame = getFrame();
    if (!m_texture || surface.width <= 0.0f || surface.height <= 0.0f || frame.size.width <= 0.0f ||
        frame.size.height <= 0.0f) {
        return;
    }
    // Window points, origin top left, to clip space, origin in the centre and y up.
    const float left = frame.origin.x * contentScale / surface.width * 2.0f - 1.0f;
    // With a surface 200 wide, scale 2, x 25 and width 50, left is -0.5 and right is 0.5.
    const float right = (frame.origin.x + frame.size.width) * contentScale / surface.width * 2.0f - 1.0f;
    const float top = 1.0f - frame.origin.y * contentScale / surface.height * 2.0f;
    const float bottom = 1.0f - (frame.origin.y + frame.size.height) * contentScale / surface.height * 2.0f;
    const GLfloat s = m_texture->getMaxS();
    const GLfloat t = m_texture->getMaxT();
    // The image's first row is its top one.
    const GLfloat positions[] = {left, bottom, right, bottom, left, top, right, top};
    const GLfloat texCoords[] = {0.0f, t, s, t, 0.0f, 0.0f, s, 0.0f};

    pushIdentities();
    GxGLProgram* program = m_texture->getShaderProgram();
    program->use();
    program->setUniformsForBuiltins();
    // Premultiplied colours already carry their alpha, so multiplying by it again would darken
    // translucent edges.
    gxGLBlendFunc(m_texture->hasPremultipliedAlpha() ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gxGLBindTexture2D(m_texture->getName());
    gxGLEnableVertexAttribs(kGxVertexAttribFlagPosition | kGxVertexAttribFlagTexCoords);
    // The pointers refer to local arrays, which glDrawArrays reads before it returns.
    glVertexAttribPointer(kGxVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(kGxVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    popIdentities();
}

}  // namespace gx
