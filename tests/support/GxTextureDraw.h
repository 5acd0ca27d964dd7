#pragma once

#include <GLES2/gl2.h>

#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/textures/GxTexture2D.h"

namespace gx::test {

// Fills the viewport with the texture's content through its own program, blending off: texture row 0
// lands at the bottom. Positions go straight to clip space (the matrix stacks are identities after the
// GL fixture's invalidation).
inline void drawTexture(GxTexture2D* texture) {
    GxGLProgram* program = texture->getShaderProgram();
    program->use();
    program->setUniformsForBuiltins();
    gxGLBlendFunc(GL_ONE, GL_ZERO);
    gxGLBindTexture2D(texture->getName());
    gxGLEnableVertexAttribs(kGxVertexAttribFlagPosition | kGxVertexAttribFlagTexCoords);
    const GLfloat s = texture->getMaxS();
    const GLfloat t = texture->getMaxT();
    const GLfloat positions[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat texCoords[] = {0.0f, 0.0f, s, 0.0f, 0.0f, t, s, t};
    glVertexAttribPointer(kGxVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(kGxVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace gx::test
