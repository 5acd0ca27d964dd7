#pragma once

#include <GLES2/gl2.h>

#include "engine/base/GxGeometry.h"

namespace gx {

// Points, lines and polylines in one colour, for debug drawing, through the program
// "ShaderPosition_uColor" with the current matrices. Each call is one draw call. The program is fetched
// at the first draw and kept until gxDrawFree (the director's purge). Main thread only, with the GL
// context current.

void gxDrawPoint(const GxPoint& point);
void gxDrawLine(const GxPoint& origin, const GxPoint& destination);
// count points from the caller's array, as a loop when closed, else as a strip; the count reaches GL
// as it is.
void gxDrawPoly(const GxPoint* points, unsigned int count, bool closed);
// In points: the size in pixels is size times the director's content scale factor.
void gxPointSize(GLfloat size);
void gxDrawColor4B(GLubyte r, GLubyte g, GLubyte b, GLubyte a);
// Lets go of the program; the next draw fetches it again.
void gxDrawFree();

}  // namespace gx
