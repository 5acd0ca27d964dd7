#pragma once

#include <GLES2/gl2.h>

namespace gx {

// Fixed attribute slots shared by every program and every vertex layout.
enum : GLuint {
    kGxVertexAttribPosition = 0,
    kGxVertexAttribColor = 1,
    kGxVertexAttribTexCoords = 2,
};

// Flag bits of gxGLEnableVertexAttribs, one per slot above.
enum : unsigned int {
    kGxVertexAttribFlagNone = 0,
    kGxVertexAttribFlagPosition = 1 << 0,
    kGxVertexAttribFlagColor = 1 << 1,
    kGxVertexAttribFlagTexCoords = 1 << 2,
    kGxVertexAttribFlagPosColorTex =
        kGxVertexAttribFlagPosition | kGxVertexAttribFlagColor | kGxVertexAttribFlagTexCoords,
};

constexpr int kGxMaxTextureUnits = 16;

// The GL state cache: remembers what the engine last set and skips calls that would change nothing.
// Anything that changes the same state behind its back leaves it stale until the next change made
// through it, or until gxGLInvalidateStateCache. Every call below but the vertex array queries first
// draws what the renderer holds (GxRenderer.h), since it changes what a draw would use; the invalidation
// drops it instead. Main thread only, with the GL context current.

// Frees the GL matrix stacks and forgets every record, so the next call of each kind reaches GL.
void gxGLInvalidateStateCache();

void gxGLUseProgram(GLuint program);
void gxGLDeleteProgram(GLuint program);

// (GL_ONE, GL_ZERO) is no blending at all, so it disables GL_BLEND rather than setting the pair.
void gxGLBlendFunc(GLenum sfactor, GLenum dfactor);

void gxGLBindTexture2D(GLuint texture);
// A unit outside 0..kGxMaxTextureUnits-1 is refused with a log line.
void gxGLBindTexture2DN(GLuint unit, GLuint texture);
// GL unbinds a deleted texture from every unit, so both forget it on every unit that holds it; the unit
// argument only says where the caller bound it.
void gxGLDeleteTexture(GLuint texture);
void gxGLDeleteTextureN(GLuint unit, GLuint texture);

// Vertex array objects come from OES_vertex_array_object, looked up at first use. Without it there are
// no names to bind: the three calls below do nothing and gxGLGenVertexArrays hands out zeros.
bool gxGLSupportsVertexArrays();
void gxGLGenVertexArrays(GLsizei count, GLuint* arrays);
void gxGLDeleteVertexArrays(GLsizei count, const GLuint* arrays);
void gxGLBindVAO(GLuint vertexArray);

// Unbinds any vertex array object first (its attribute state is not the one recorded here), then
// enables exactly the attribute arrays whose flag bits are set.
void gxGLEnableVertexAttribs(unsigned int flags);

// Nodes pass their GL server state here before drawing; GLES2 has nothing for it to switch.
void gxGLEnable(int flags);
// The director reports projection changes here; the programs read the matrix stacks on every draw.
void gxMarkProjectionMatrixDirty();

}  // namespace gx
