#pragma once

namespace gx {

// The GLSL of the built-in programs. GxGLProgram puts the precision line and the built-in uniform block
// in front of each, so none declares GX_PMatrix, GX_MVPMatrix, GX_Time and their kin itself.

// Vertex stages.
extern const char* const kGxPositionTextureColorVert;
extern const char* const kGxPositionColorVert;
extern const char* const kGxPositionTextureVert;
extern const char* const kGxPositionUColorVert;
extern const char* const kGxPositionLengthTextureColorVert;

// Fragment stages.
extern const char* const kGxPositionTextureColorFrag;
extern const char* const kGxPositionTextureColorAlphaTestFrag;
extern const char* const kGxPositionTextureColorShiftFrag;
extern const char* const kGxPositionColorFrag;
extern const char* const kGxPositionTextureFrag;
extern const char* const kGxPositionTextureUColorFrag;
extern const char* const kGxPositionTextureA8ColorFrag;
extern const char* const kGxPositionLengthTextureColorFrag;
extern const char* const kGxSwitchMaskFrag;

}  // namespace gx
