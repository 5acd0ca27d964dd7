#pragma once

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxTypes.h"
#include "engine/nodes/GxNode.h"

namespace gx {

// Draws filled polygons with an edge band, all in one draw call from its own vertex buffer, through
// "ShaderPositionLengthTextureColor": the band's texture coordinates run from -normal to +normal across
// it and the program keeps a fragment only where their length is at most 1. Polygons are appended and
// never removed. Blends (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) unless told otherwise: the program
// premultiplies the vertex colours. Main thread only, with the GL context current.
class GxDrawNode : public GxNode {
public:
    static GxDrawNode* create();

    ~GxDrawNode() override;

    bool init() override;
    void draw() override;

    // The polygon p[0..count-1] filled with fill (a fan from p[0], so convex polygons fill correctly)
    // and edged with a band width points to each side of its outline in border, or, without a visible
    // border, a half-point band in fill that smooths the edge. Two points draw the two edges only;
    // fewer are refused with a log line.
    void drawPolygon(const GxPoint* points, unsigned int count, const gxColor4F& fill, float borderWidth,
                     const gxColor4F& border);
    void setBlendFunc(gxBlendFunc blendFunc) { m_blendFunc = blendFunc; }
    gxBlendFunc getBlendFunc() const { return m_blendFunc; }

    // The triangles so far, three vertices each.
    const std::vector<gxV2F_C4B_T2F>& getVertices() const { return m_buffer; }
    // Vertices the node has room for before it grows.
    unsigned int getCapacity() const { return m_capacity; }

private:
    void reserveMore(unsigned int count);
    void bindVertexLayout();

    GLuint m_vao = 0;
    GLuint m_vbo = 0;
    unsigned int m_capacity = 0;
    std::vector<gxV2F_C4B_T2F> m_buffer;
    gxBlendFunc m_blendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    bool m_dirty = false;
};

}  // namespace gx
