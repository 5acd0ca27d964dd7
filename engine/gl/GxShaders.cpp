/*
 * Keeps the GLSL source of the built-in programs as constant strings, vertex stages first,
 * fragment stages after them. A vertex stage moves a_position through GX_MVPMatrix and passes its
 * outputs on as varyings, which the fragment stage reads by name. A pair therefore links only if
 * the vertex stage declares each varying the fragment stage uses, with the same type. Colour
 * travels as v_fragmentColor except in the two PositionLengthTextureColor stages, which use
 * v_color and so belong together.
 */
#include "engine/gl/GxShaders.h"

namespace gx {

const char* const kGxPositionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;

void main() {
    gl_Position = GX_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kGxPositionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;

varying lowp vec4 v_fragmentColor;

void main() {
    gl_Position = GX_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* const kGxPositionTextureVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;

varying mediump vec2 v_texCoord;

void main() {
    gl_Position = GX_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

// The colour is a uniform, so one draw call has one colour and needs no a_color attribute.
// gl_PointSize has to be written because its value is otherwise undefined when points are drawn.
const char* const kGxPositionUColorVert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;

varying lowp vec4 v_fragmentColor;

void main() {
    gl_Position = GX_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

// Premultiplies here: a colour of (1, 0.5, 0) with alpha 0.5 leaves as (0.5, 0.25, 0) with alpha
// 0.5, which suits a source blend factor of one. a_texCoord is no place in a texture but the
// offset from the circle's centre, measured in radii.
const char* const kGxPositionLengthTextureColorVert = R"(
attribute mediump vec4 a_position;
attribute mediump vec2 a_texCoord;
attribute mediump vec4 a_color;

varying mediump vec4 v_color;
varying mediump vec2 v_texCoord;

void main() {
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texCoord = a_texCoord;
    gl_Position = GX_MVPMatrix * a_position;
}
)";

const char* const kGxPositionTextureColorFrag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D GX_Texture0;

void main() {
    gl_FragColor = v_fragmentColor * texture2D(GX_Texture0, v_texCoord);
}
)";

const char* const kGxPositionTextureColorAlphaTestFrag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D GX_Texture0;
uniform float GX_alpha_value;

void main() {
    vec4 texColor = texture2D(GX_Texture0, v_texCoord);
    if (texColor.a <= GX_alpha_value) {
        discard;
    }
    gl_FragColor = texColor * v_fragmentColor;
}
)";

// Works in hue, saturation and lightness. The guard keeps the divisions finite for greys and black; at
// medium precision 1e-10 would flush to zero, so the fallback uses the smallest guard that survives
// there (its error stays far below one step of an 8-bit channel).
const char* const kGxPositionTextureColorShiftFrag = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#define GX_SHIFT_GUARD 1.0e-10
#else
precision mediump float;
#define GX_SHIFT_GUARD 1.0e-4
#endif

varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D GX_Texture0;
uniform float GX_Hue_Shift;
uniform float GX_Saturation_Shift;
uniform float GX_Value_Shift;

vec3 rgbToHsl(vec3 c) {
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = c.g < c.b ? vec4(c.b, c.g, K.w, K.z) : vec4(c.g, c.b, K.x, K.y);
    vec4 q = c.r < p.x ? vec4(p.x, p.y, p.w, c.r) : vec4(c.r, p.y, p.z, p.x);
    float m = min(q.w, q.y);
    float a = q.x + m;
    float d = q.x - m;
    float h = abs(q.z + (q.w - q.y) / (6.0 * d + GX_SHIFT_GUARD));
    float s = d / (min(a, 2.0 - a) + GX_SHIFT_GUARD);
    return vec3(h, s, a * 0.5);
}

float hslChannel(vec3 hsl, float m, float k) {
    float p = abs(fract(hsl.x + k) * 6.0 - 2.0);
    return hsl.z + m * hsl.y * (2.0 * clamp(2.0 - p, 0.0, 1.0) - 1.0);
}

vec3 hslToRgb(vec3 hsl) {
    float m = hsl.z > 0.5 ? 1.0 - hsl.z : hsl.z;
    return vec3(hslChannel(hsl, m, 4.0 / 3.0), hslChannel(hsl, m, 1.0), hslChannel(hsl, m, 2.0 / 3.0));
}

void main() {
    vec4 c = texture2D(GX_Texture0, v_texCoord);
    vec3 hsl = rgbToHsl(c.rgb);
    hsl.x += GX_Hue_Shift;
    if (GX_Saturation_Shift > 0.0) {
        hsl.y += (1.0 - hsl.y) * GX_Saturation_Shift;
    } else {
        hsl.y *= 1.0 + GX_Saturation_Shift;
    }
    vec3 rgb = hslToRgb(hsl);
    if (GX_Value_Shift > 0.0) {
        rgb = GX_Value_Shift + (1.0 - GX_Value_Shift) * rgb;
    } else {
        rgb *= 1.0 + GX_Value_Shift;
    }
    gl_FragColor = v_fragmentColor * vec4(rgb, c.a);
}
)";

const char* const kGxPositionColorFrag = R"(
varying lowp vec4 v_fragmentColor;

void main() {
    gl_FragColor = v_fragmentColor;
}
)";

const char* const kGxPositionTextureFrag = R"(
varying mediump vec2 v_texCoord;
uniform sampler2D GX_Texture0;

void main() {
    gl_FragColor = texture2D(GX_Texture0, v_texCoord);
}
)";

// Needs a vertex stage that writes both varyings; kGxPositionTextureVert lacks v_fragmentColor and
// would not link with it.
const char* const kGxPositionTextureUColorFrag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D GX_Texture0;
uniform vec4 u_color;

void main() {
    gl_FragColor = texture2D(GX_Texture0, v_texCoord) * u_color * v_fragmentColor;
}
)";

// An alpha-only texture samples as black in rgb, so multiplying by the whole texel would lose the
// colour. Colour alpha 0.8 with texel alpha 0.5 gives 0.4, and rgb stays unscaled.
const char* const kGxPositionTextureA8ColorFrag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D GX_Texture0;

void main() {
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(GX_Texture0, v_texCoord).a);
}
)";

// Inside the unit circle of the coordinate the colour, outside nothing: round dots and line caps.
const char* const kGxPositionLengthTextureColorFrag = R"(
varying mediump vec4 v_color;
varying mediump vec2 v_texCoord;

void main() {
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texCoord));
}
)";

const char* const kGxSwitchMaskFrag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D GX_Texture0;
uniform sampler2D GX_Texture2;

void main() {
    vec4 texColor = texture2D(GX_Texture0, v_texCoord);
    vec4 maskColor = texture2D(GX_Texture2, v_texCoord);
    gl_FragColor = v_fragmentColor * vec4(texColor.rgb, maskColor.a * texColor.a);
}
)";

}  // namespace gx
