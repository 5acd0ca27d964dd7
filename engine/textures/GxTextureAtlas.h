#pragma once

#include <GLES2/gl2.h>

#include <cstdlib>
#include <memory>

#include "engine/base/GxObject.h"
#include "engine/base/GxTypes.h"

namespace gx {

class GxGLProgram;
class GxTexture2D;

// The quads whose four vertices 16-bit indices can reach.
constexpr unsigned int kGxTextureAtlasMaxCapacity = 65536 / 4;

// Quads that share one texture, kept in one array and drawn in any run with a single indexed draw call
// from a vertex buffer bound through a vertex array object. Batch nodes and atlas nodes own one each and
// write their quads into it; the vertex buffer is uploaded again only when a quad changed since the last
// draw. It also carries its owner's colour shift, which it applies when drawing. Main thread only, with
// the GL context current.
//
// Slots outside the atlas are refused with a log line rather than written or drawn past its arrays.
class GxTextureAtlas : public GxObject {
public:
    GxTextureAtlas();
    ~GxTextureAtlas() override;

    virtual unsigned int getTotalQuads() { return m_totalQuads; }
    virtual unsigned int getCapacity() { return m_capacity; }
    virtual GxTexture2D* getTexture() { return m_texture; }
    virtual void setTexture(GxTexture2D* texture);
    // The caller may write through the pointer, so the atlas counts as changed.
    virtual gxV3F_C4B_T2F_Quad* getQuads();
    // Copies capacity quads from quads (the array must hold that many); null is ignored.
    virtual void setQuads(const gxV3F_C4B_T2F_Quad* quads);
    virtual GxGLProgram* getShaderProgram() { return m_shaderProgram; }
    // Not retained: the owner sets the program it draws with and keeps it alive.
    virtual void setShaderProgram(GxGLProgram* program) { m_shaderProgram = program; }
    // Degrees.
    virtual float getHue() { return m_hue; }
    virtual void setHue(float hue);
    // Percent.
    virtual float getSaturation() { return m_saturation; }
    virtual void setSaturation(float saturation);
    // Percent.
    virtual float getValue() { return m_value; }
    virtual void setValue(float value);
    virtual bool getColorShift() { return m_colorShift; }
    virtual void setColorShift(bool colorShift) { m_colorShift = colorShift; }

    // Zeroed quads for capacity, the indices of every slot and the GL buffers. False when the arrays
    // cannot be allocated or capacity exceeds kGxTextureAtlasMaxCapacity; the atlas then holds nothing.
    bool initWithTexture(GxTexture2D* texture, unsigned int capacity);

    // Copies quad into slot index (below the capacity); the atlas then holds at least index + 1 quads.
    void updateQuad(const gxV3F_C4B_T2F_Quad& quad, unsigned int index);
    // Needs room for one more quad and index <= total quads; the quads from index on move up one slot.
    void insertQuad(const gxV3F_C4B_T2F_Quad& quad, unsigned int index);
    // The quads behind index (below total quads) move down one slot.
    void removeQuadAtIndex(unsigned int index);
    // Forgets the quads without touching their slots.
    void removeAllQuads() { m_totalQuads = 0; }
    // Keeps the first min(total, capacity) quads and zeroes new slots. False when the arrays cannot be
    // reallocated, which leaves the atlas empty with capacity 0; a capacity beyond
    // kGxTextureAtlasMaxCapacity is refused and changes nothing.
    bool resizeCapacity(unsigned int capacity);
    // For owners that wrote the quads through getQuads; the total never exceeds the capacity.
    void increaseTotalQuadsWith(unsigned int amount);

    void drawQuads() { drawNumberOfQuads(m_totalQuads, 0); }
    // Draws n quads from slot start with the texture on unit 0, uploading what changed first. The caller
    // has made the program current with its built-in uniforms set; the colour-shift uniforms are set here
    // when shifting is on. One draw call; none at all (no GL call) for n = 0.
    void drawNumberOfQuads(unsigned int n, unsigned int start);
    // Hands n quads from slot start to the frame's renderer (GxRenderer) instead, with the texture and
    // colour shift of the atlas and the given program and blending: they join the draw of whatever was
    // added before them with the same state.
    void addQuadsToRenderer(unsigned int n, unsigned int start, GxGLProgram* program, gxBlendFunc blend);

private:
    struct FreeDeleter {
        void operator()(void* memory) const { std::free(memory); }
    };

    void setupIndices();
    void setupBuffers();
    void refillBuffers();
    void fillBuffers();
    void uploadQuads(unsigned int count);
    void bindVertexLayout();
    void releaseArrays();

    std::unique_ptr<GLushort[], FreeDeleter> m_indices;
    GLuint m_VAOname = 0;
    GLuint m_buffersVBO[2] = {0, 0};
    bool m_dirty = false;
    unsigned int m_totalQuads = 0;
    unsigned int m_capacity = 0;
    GxTexture2D* m_texture = nullptr;
    std::unique_ptr<gxV3F_C4B_T2F_Quad[], FreeDeleter> m_quads;
    GxGLProgram* m_shaderProgram = nullptr;
    float m_hue = 0.0f;
    float m_saturation = 0.0f;
    float m_value = 0.0f;
    bool m_colorShift = false;
    float m_hueShift = 0.0f;
    float m_saturationShift = 0.0f;
    float m_valueShift = 0.0f;
    // The quads the vertex buffer holds since the last upload: a draw reaching past them uploads again.
    unsigned int m_uploadedQuads = 0;
};

}  // namespace gx
