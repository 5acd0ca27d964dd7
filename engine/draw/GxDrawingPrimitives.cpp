/*
 * Draws points, lines and polylines straight from caller memory. Each draw function goes through
 * prepare, which fetches the program on first use, binds it and uploads matrices, colour and the
 * position pointer; one glDrawArrays follows and is counted in g_uNumberOfDraws. Colour and point
 * size sit in one shared state, so they hold for later draws until set again.
 */
#include "engine/draw/GxDrawingPrimitives.h"

#include "engine/GxDirector.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxShaderCache.h"

namespace gx {

namespace {

// The points reach GL straight from the caller's memory as pairs of floats.
static_assert(sizeof(GxPoint) == 2 * sizeof(GLfloat), "a GxPoint is two packed floats");

struct PrimitivesState {
    bool initialized = false;
    GxGLProgram* shader = nullptr;
    GLint colorLocation = -1;
    GLint pointSizeLocation = -1;
    GLfloat color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    GLfloat pointSize = 1.0f;
};

PrimitivesState s_state;

void lazyInit() {
    if (s_state.initialized) {
        return;
    }
    s_state.shader = GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionUColor);
    s_state.shader->retain();
    s_state.colorLocation = s_state.shader->getUniformLocationForName("u_color");
    s_state.pointSizeLocation = s_state.shader->getUniformLocationForName("u_pointSize");
    s_state.initialized = true;
}

// Program, matrices, colour and the position attribute alone, fed from points.
void prepare(const GxPoint* points) {
    lazyInit();
    gxGLEnableVertexAttribs(kGxVertexAttribFlagPosition);
    s_state.shader->use();
    s_state.shader->setUniformsForBuiltins();
    s_state.shader->setUniformLocationWith4fv(s_state.colorLocation, s_state.color, 1);
    // Stride 0 means tightly packed pairs, and GL reads points as a client address only while no
    // buffer is bound to GL_ARRAY_BUFFER.
    glVertexAttribPointer(kGxVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, points);
}

}  // namespace

void gxDrawPoint(const GxPoint& point) {
    prepare(&point);
    s_state.shader->setUniformLocationWith1f(s_state.pointSizeLocation, s_state.pointSize);
    glDrawArrays(GL_POINTS, 0, 1);
    ++g_uNumberOfDraws;
}

void gxDrawLine(const GxPoint& origin, const GxPoint& destination) {
    // GL reads client arrays during glDrawArrays, so this local copy has to live until that call
    // returns.
    const GxPoint vertices[2] = {origin, destination};
    prepare(vertices);
    glDrawArrays(GL_LINES, 0, 2);
    ++g_uNumberOfDraws;
}

void gxDrawPoly(const GxPoint* points, unsigned int count, bool closed) {
    prepare(points);
    glDrawArrays(closed ? GL_LINE_LOOP : GL_LINE_STRIP, 0, static_cast<GLsizei>(count));
    ++g_uNumberOfDraws;
}

// Scaled when set, not when drawn: size 4 at scale factor 2 stores 8.
void gxPointSize(GLfloat size) {
    s_state.pointSize = size * GxDirector::sharedDirector()->getContentScaleFactor();
}

void gxDrawColor4B(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
    s_state.color[0] = r / 255.0f;
    s_state.color[1] = g / 255.0f;
    s_state.color[2] = b / 255.0f;
    s_state.color[3] = a / 255.0f;
}

// Colour and point size survive; clearing initialized makes the next lazyInit look up the program
// and both locations again.
void gxDrawFree() {
    gxReleaseNull(s_state.shader);
    s_state.initialized = false;
}

}  // namespace gx
