/*
 * Keeps an array of textured quads in memory, mirrors it in GL buffers and draws ranges of it with
 * one call. Edits change only the array and set m_dirty; the next drawNumberOfQuads uploads what
 * it needs, so many edits cost one upload. addQuadsToRenderer instead passes the quads to the
 * shared renderer and leaves the atlas's own buffers alone. m_totalQuads counts the quads in use
 * and stays within m_capacity, the size of both arrays and both buffers. initWithTexture comes
 * first, as it makes the arrays and the buffers.
 */
#include "engine/textures/GxTextureAtlas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/GxDirector.h"
#include "engine/base/GxLog.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxRenderer.h"
#include "engine/textures/GxTexture2D.h"

namespace gx {

namespace {

// Two triangles of three corners; the four vertices are shared through the indices.
constexpr size_t kIndicesPerQuad = 6;
constexpr GLsizei kVertexStride = sizeof(gxV3F_C4B_T2F);

// Widened before multiplying, so the product is not computed in 32 bits.
size_t quadBytes(unsigned int count) {
    return static_cast<size_t>(count) * sizeof(gxV3F_C4B_T2F_Quad);
}

size_t indexBytes(unsigned int count) {
    return static_cast<size_t>(count) * kIndicesPerQuad * sizeof(GLushort);
}

// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer.
const void* byteOffset(size_t offset) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(offset));
}

}  // namespace

GxTextureAtlas::GxTextureAtlas() = default;

GxTextureAtlas::~GxTextureAtlas() {
    releaseArrays();
    // A zero among the two names does no harm, as glDeleteBuffers ignores it.
    if (m_buffersVBO[0] != 0 || m_buffersVBO[1] != 0) {
        glDeleteBuffers(2, m_buffersVBO);
    }
    if (m_VAOname != 0) {
        gxGLDeleteVertexArrays(1, &m_VAOname);
    }
    gxGLBindVAO(0);
    gxReleaseNull(m_texture);
}

void GxTextureAtlas::setTexture(GxTexture2D* texture) {
    gxAssignRetained(m_texture, texture);
}

// The caller may write through the pointer, so the quads count as changed from here on. A write
// made after a later draw has cleared the flag goes unnoticed unless this is called again, and
// resizeCapacity can move the array, so the pointer should not be kept.
gxV3F_C4B_T2F_Quad* GxTextureAtlas::getQuads() {
    m_dirty = true;
    return m_quads.get();
}

// Reads a full m_capacity of quads from the source, not just those in use, and leaves m_totalQuads
// as it was. memmove allows a source that overlaps the atlas's own array.
void GxTextureAtlas::setQuads(const gxV3F_C4B_T2F_Quad* quads) {
    if (!quads || !m_quads) {
        return;
    }
    std::memmove(m_quads.get(), quads, quadBytes(m_capacity));
    m_dirty = true;
}

// The value as given is kept beside its uniform form, which is worked out once here and not at
// each draw. Saturation and value do the same with a range of 100.
void GxTextureAtlas::setHue(float hue) {
    m_hue = hue;
    m_hueShift = gxColorShiftUniformValue(hue, 360.0f);
}

void GxTextureAtlas::setSaturation(float saturation) {
    m_saturation = saturation;
    m_saturationShift = gxColorShiftUniformValue(saturation, 100.0f);
}

void GxTextureAtlas::setValue(float value) {
    m_value = value;
    m_valueShift = gxColorShiftUniformValue(value, 100.0f);
}

bool GxTextureAtlas::initWithTexture(GxTexture2D* texture, unsigned int capacity) {
    m_totalQuads = 0;
    if (capacity > kGxTextureAtlasMaxCapacity) {
        GxLog("GxTextureAtlas: %u quads exceed the %u that 16-bit indices reach", capacity,
              kGxTextureAtlasMaxCapacity);
        return false;
    }
    m_capacity = capacity;
    setTexture(texture);
    // A capacity of 0 is valid: there are no arrays, but the GL buffers are still made, so
    // resizeCapacity can grow the atlas later.
    if (capacity > 0) {
        m_quads.reset(static_cast<gxV3F_C4B_T2F_Quad*>(std::calloc(capacity, sizeof(gxV3F_C4B_T2F_Quad))));
        m_indices.reset(static_cast<GLushort*>(std::calloc(capacity * kIndicesPerQuad, sizeof(GLushort))));
        if (!m_quads || !m_indices) {
            GxLog("GxTextureAtlas: no memory for %u quads", capacity);
            releaseArrays();
            m_capacity = 0;
            gxReleaseNull(m_texture);
            return false;
        }
    }
    setupIndices();
    setupBuffers();
    m_dirty = true;
    return true;
}

// Writing beyond the quads in use extends the count to cover the index. With 3 in use, a write at
// 5 makes it 6, and quads 3 and 4 are then in use with whatever the array holds, zeros if never
// written.
void GxTextureAtlas::updateQuad(const gxV3F_C4B_T2F_Quad& quad, unsigned int index) {
    if (index >= m_capacity) {
        GxLog("GxTextureAtlas: quad %u is outside a capacity of %u", index, m_capacity);
        return;
    }
    m_totalQuads = std::max(m_totalQuads, index + 1);
    m_quads[index] = quad;
    m_dirty = true;
}

void GxTextureAtlas::insertQuad(const gxV3F_C4B_T2F_Quad& quad, unsigned int index) {
    if (m_totalQuads >= m_capacity || index > m_totalQuads) {
        GxLog("GxTextureAtlas: cannot insert at %u with %u of %u quads in use", index, m_totalQuads,
              m_capacity);
        return;
    }
    // The check above guarantees one free slot for the shift. With 5 in use, inserting at 2 moves
    // quads 2 to 4 up to 3 to 5; inserting at 5 moves nothing and appends.
    std::memmove(&m_quads[index + 1], &m_quads[index], quadBytes(m_totalQuads - index));
    ++m_totalQuads;
    m_quads[index] = quad;
    m_dirty = true;
}

void GxTextureAtlas::removeQuadAtIndex(unsigned int index) {
    if (index >= m_totalQuads) {
        GxLog("GxTextureAtlas: no quad %u among %u", index, m_totalQuads);
        return;
    }
    // Closes the gap and keeps the order. With 5 in use, removing 1 moves the 3 quads after it
    // down; removing the last one moves zero bytes.
    std::memmove(&m_quads[index], &m_quads[index + 1], quadBytes(m_totalQuads - index - 1));
    --m_totalQuads;
    m_dirty = true;
}

// Quads that still fit are kept and the count is cut to the new capacity. Each step that can fail
// runs before the GL buffers are touched, and a failed allocation leaves a valid atlas of capacity
// 0.
bool GxTextureAtlas::resizeCapacity(unsigned int capacity) {
    if (capacity == m_capacity) {
        return true;
    }
    if (capacity > kGxTextureAtlasMaxCapacity) {
        GxLog("GxTextureAtlas: %u quads exceed the %u that 16-bit indices reach", capacity,
              kGxTextureAtlasMaxCapacity);
        return false;
    }
    const unsigned int oldCapacity = m_capacity;
    m_totalQuads = std::min(m_totalQuads, capacity);
    m_capacity = capacity;

    bool allocated = true;
    if (capacity == 0) {
        releaseArrays();
    } else {
        // realloc keeps the old block when it fails, so the holders only let go once it succeeded.
        void* quads = std::realloc(m_quads.get(), quadBytes(capacity));
        if (quads) {
            m_quads.release();
            m_quads.reset(static_cast<gxV3F_C4B_T2F_Quad*>(quads));
        }
        void* indices = std::realloc(m_indices.get(), indexBytes(capacity));
        if (indices) {
            m_indices.release();
            m_indices.reset(static_cast<GLushort*>(indices));
        }
        allocated = quads && indices;
        // realloc leaves the added part undefined. Growing from 4 to 10 clears quads 4 to 9, so a
        // slot that was never written draws as an empty quad and not as garbage.
        if (allocated && capacity > oldCapacity) {
            std::memset(&m_quads[oldCapacity], 0, quadBytes(capacity - oldCapacity));
            std::memset(&m_indices[oldCapacity * kIndicesPerQuad], 0, indexBytes(capacity - oldCapacity));
        }
    }
    // One array may have grown while the other did not, so neither can be trusted to match
    // m_capacity. Both are dropped, and the GL buffers are emptied to agree.
    if (!allocated) {
        GxLog("GxTextureAtlas: no memory to grow to %u quads", capacity);
        releaseArrays();
        m_totalQuads = 0;
        m_capacity = 0;
        refillBuffers();
        return false;
    }
    // Has to come before the refill, which uploads the indices.
    setupIndices();
    refillBuffers();
    m_dirty = true;
    return true;
}

void GxTextureAtlas::increaseTotalQuadsWith(unsigned int amount) {
    // m_totalQuads never exceeds m_capacity, so the subtraction cannot wrap, whereas adding first
    // could. Too large an amount fills the atlas to its capacity.
    if (amount > m_capacity - m_totalQuads) {
        GxLog("GxTextureAtlas: %u more quads exceed a capacity of %u", amount, m_capacity);
        m_totalQuads = m_capacity;
        return;
    }
    m_totalQuads += amount;
}

void GxTextureAtlas::drawNumberOfQuads(unsigned int n, unsigned int start) {
    if (n == 0) {
        return;
    }
    // Written as a subtraction because start + n could wrap around. With a capacity of 10 and a
    // start of 8, 3 quads exceed the 2 left and are refused. The limit is the capacity, not the
    // count in use.
    if (start >= m_capacity || n > m_capacity - start) {
        GxLog("GxTextureAtlas: quads %u to %u are outside a capacity of %u", start, start + n - 1,
              m_capacity);
        return;
    }
    if (m_colorShift && m_shaderProgram) {
        m_shaderProgram->setUniformLocationWith1f(m_shaderProgram->getUniformLocation(kGxUniformHueShift),
                                                  m_hueShift);
        m_shaderProgram->setUniformLocationWith1f(
            m_shaderProgram->getUniformLocation(kGxUniformSaturationShift), m_saturationShift);
        m_shaderProgram->setUniformLocationWith1f(m_shaderProgram->getUniformLocation(kGxUniformValueShift),
                                                  m_valueShift);
    }
    gxGLBindTexture2D(m_texture ? m_texture->getName() : 0);
    // Uploads run from quad 0 to the end of the range and clear m_dirty even if later quads were
    // not sent, so the second test is needed. After an edit, drawing 4 quads from 0 uploads 4;
    // drawing 3 from 5 then needs 8, finds only 4 current and uploads again.
    if (m_dirty || start + n > m_uploadedQuads) {
        uploadQuads(start + n);
    }

    const auto count = static_cast<GLsizei>(n * kIndicesPerQuad);
    // The range is chosen by where the indices start: quad 2 begins 2 x 6 x 2 = 24 bytes in.
    const void* first = byteOffset(indexBytes(start));
    if (m_VAOname != 0) {
        gxGLBindVAO(m_VAOname);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, first);
    } else {
        // Without vertex array objects the layout is given again for every draw.
        gxGLEnableVertexAttribs(kGxVertexAttribFlagPosColorTex);
        bindVertexLayout();
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, first);
        // Unbound again, because a buffer left bound would make later code's client pointers be
        // read as offsets.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    ++g_uNumberOfDraws;
}

void GxTextureAtlas::addQuadsToRenderer(unsigned int n, unsigned int start, GxGLProgram* program,
                                        gxBlendFunc blend) {
    if (n == 0) {
        return;
    }
    if (start >= m_capacity || n > m_capacity - start) {
        GxLog("GxTextureAtlas: quads %u to %u are outside a capacity of %u", start, start + n - 1,
              m_capacity);
        return;
    }
    GxRenderState state;
    state.program = program;
    state.texture = m_texture ? m_texture->getName() : 0;
    state.blend = blend;
    state.colorShift = m_colorShift;
    // With the shift off, the three values stay as GxRenderState sets them up.
    if (m_colorShift) {
        state.hueShift = m_hueShift;
        state.saturationShift = m_saturationShift;
        state.valueShift = m_valueShift;
    }
    GxRenderer::sharedRenderer()->addQuads(state, m_quads.get() + start, n, GxQuadOrder::kAtlas);
}

// Quad 2 gets 8, 9, 10 and 11, 10, 9: two triangles that share the edge between its second and
// third vertex. Quad 16383 ends at vertex 65535, the last number a GLushort can hold, which is why
// the capacity is limited.
void GxTextureAtlas::setupIndices() {
    for (unsigned int i = 0; i < m_capacity; ++i) {
        const auto vertex = static_cast<GLushort>(i * 4);
        GLushort* quad = &m_indices[i * kIndicesPerQuad];
        quad[0] = vertex;
        quad[1] = vertex + 1;
        quad[2] = vertex + 2;
        quad[3] = vertex + 3;
        quad[4] = vertex + 2;
        quad[5] = vertex + 1;
    }
}

void GxTextureAtlas::setupBuffers() {
    gxGLGenVertexArrays(1, &m_VAOname);
    glGenBuffers(2, m_buffersVBO);
    // Done before the array object is bound, as fillBuffers itself binds array object 0.
    fillBuffers();
    if (m_VAOname != 0) {
        gxGLBindVAO(m_VAOname);
        glEnableVertexAttribArray(kGxVertexAttribPosition);
        glEnableVertexAttribArray(kGxVertexAttribColor);
        glEnableVertexAttribArray(kGxVertexAttribTexCoords);
        bindVertexLayout();
        // An array object remembers the index buffer bound to it, so it is unbound while that
        // buffer is still attached. The GL_ARRAY_BUFFER binding is not part of it and can be
        // cleared afterwards.
        gxGLBindVAO(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
}

void GxTextureAtlas::refillBuffers() {
    // Buffers that exist keep their names, so the layout recorded in the array object stays valid
    // and only their stores change.
    if (m_buffersVBO[0] == 0) {
        setupBuffers();
    } else {
        fillBuffers();
    }
}

// With no vertex array object bound, so binding the index buffer here changes no array object.
void GxTextureAtlas::fillBuffers() {
    gxGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadBytes(m_capacity)), m_quads.get(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes(m_capacity)), m_indices.get(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The whole array has just been sent, not only the quads in use.
    m_uploadedQuads = m_capacity;
}

// Writes the first count quads into the store made for the whole capacity, which is kept. Measured on
// Mesa (bench_atlas): re-specifying the store at the same size takes the very same path, at another size
// (a count that changes) it allocates a new store each time, and a draw still reading the store makes both
// wait alike; keeping it was never slower. (Orphaning empty and writing through a mapped pointer cost
// drivers that zero every new store a second pass, and measured slower and far less steady.)
void GxTextureAtlas::uploadQuads(unsigned int count) {
    glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quadBytes(count)), m_quads.get());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_dirty = false;
    // May be lower than before: quads past count could still be old in the buffer, so they no
    // longer count as uploaded.
    m_uploadedQuads = count;
}

// Points the three attributes into the vertex buffer and binds the index buffer.
void GxTextureAtlas::bindVertexLayout() {
    // Comes first because glVertexAttribPointer records the buffer bound at the time of the call.
    // The colours are normalised, so a byte of 255 reaches the shader as 1.0.
    glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
    glVertexAttribPointer(kGxVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, kVertexStride,
                          byteOffset(offsetof(gxV3F_C4B_T2F, vertices)));
    glVertexAttribPointer(kGxVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexStride,
                          byteOffset(offsetof(gxV3F_C4B_T2F, colors)));
    glVertexAttribPointer(kGxVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, kVertexStride,
                          byteOffset(offsetof(gxV3F_C4B_T2F, texCoords)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffersVBO[1]);
}

// Leaves m_capacity alone. Where the atlas lives on, the callers set it to 0 as well, or the range
// checks would let an index through to a null array.
void GxTextureAtlas::releaseArrays() {
    m_quads.reset();
    m_indices.reset();
}

}  // namespace gx
