#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/GxMat4.h"

namespace gx {

// The fixed underlying type keeps a stray integer cast to a mode well defined; such a mode is ignored.
enum GxGLMatrixMode : int {
    GX_GL_MODELVIEW = 0,
    GX_GL_PROJECTION = 1,
    GX_GL_TEXTURE = 2,
};

// GL-style matrix stacks, one per mode, each never shorter than one matrix. Operations act on the top of
// the current mode's stack; multiplying post-multiplies (top = top * m), so the last matrix multiplied
// is the first applied to a vertex. Only computes: the GL programs upload what they read from here.
// Main thread only.
class GxMatrixStack {
public:
    GxMatrixStack();

    static GxMatrixStack* sharedMatrixStack();
    // Frees the shared stacks; the next sharedMatrixStack starts afresh with identities.
    static void purgeSharedMatrixStack();

    void matrixMode(GxGLMatrixMode mode);
    GxGLMatrixMode getMatrixMode() const { return m_mode; }

    void pushMatrix();
    // At the bottom of a stack this does nothing: the last matrix stays.
    void popMatrix();
    void loadIdentity();
    void loadMatrix(const GxMat4& matrix);
    void multMatrix(const GxMat4& matrix);
    void translate(float x, float y, float z);
    // Degrees about the axis (x, y, z), as glRotatef; a zero axis rotates nothing.
    void rotate(float degrees, float x, float y, float z);
    void scale(float x, float y, float z);

    // Copies the top matrix of a mode into out; false for an unknown mode or a null out.
    bool getMatrix(GxGLMatrixMode mode, GxMat4* out) const;
    // Matrices on a mode's stack (at least 1); 0 for an unknown mode.
    std::size_t depth(GxGLMatrixMode mode) const;
    // Counts every change of a top matrix of any stack (a push changes none), made stacks included, over
    // the whole process: equal counts mean equal matrices, so what is derived from them can be kept.
    static std::uint64_t changeCount() { return s_changes; }

private:
    static constexpr int kModeCount = 3;

    static bool isValid(GxGLMatrixMode mode) { return mode >= 0 && mode < kModeCount; }
    // The top of the current stack, about to change.
    GxMat4& top() {
        ++s_changes;
        return m_stacks[m_mode].back();
    }

    static std::uint64_t s_changes;

    std::vector<GxMat4> m_stacks[kModeCount];
    GxGLMatrixMode m_mode = GX_GL_MODELVIEW;
};

// The engine's entry points to the shared stacks, named after the GL calls they stand in for.
void gxGLMatrixMode(GxGLMatrixMode mode);
void gxGLPushMatrix();
void gxGLPopMatrix();
void gxGLLoadIdentity();
void gxGLLoadMatrix(const GxMat4& matrix);
void gxGLMultMatrix(const GxMat4& matrix);
void gxGLTranslatef(float x, float y, float z);
void gxGLRotatef(float degrees, float x, float y, float z);
void gxGLScalef(float x, float y, float z);
bool gxGLGetMatrix(GxGLMatrixMode mode, GxMat4* out);
// Frees every stack (the GL state cache's invalidation calls it); the next call starts from identities
// with the model-view stack current.
void gxGLFreeAll();

}  // namespace gx
