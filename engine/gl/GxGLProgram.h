#pragma once

#include <GLES2/gl2.h>

#include <cmath>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/base/GxObject.h"

namespace gx {

struct GxMat4;

// Attribute names the built-in programs bind to the fixed slots of GxGLStateCache.h.
constexpr const char* kGxAttributeNamePosition = "a_position";
constexpr const char* kGxAttributeNameColor = "a_color";
constexpr const char* kGxAttributeNameTexCoord = "a_texCoord";

// The built-in uniforms whose locations a linked program keeps, in this order.
enum GxGLUniform : int {
    kGxUniformPMatrix,
    kGxUniformMVMatrix,
    kGxUniformMVPMatrix,
    kGxUniformTime,
    kGxUniformSinTime,
    kGxUniformCosTime,
    kGxUniformRandom01,
    kGxUniformHueShift,
    kGxUniformSaturationShift,
    kGxUniformValueShift,
    kGxUniformSampler,
    kGxUniformSampler2,
    kGxUniformCount,
};

// What the time uniforms are made of. Both values belong to the director.
struct GxShaderTime {
    unsigned int totalFrames = 0;
    double animationInterval = 0.0;
};

// The director installs its source once at start-up; until then the shader time is 0. A null source
// puts that default back.
void gxGLSetShaderTimeSource(std::function<GxShaderTime()> source);

// The value the colour-shift uniforms take for a hue in degrees (period 360) or a saturation or value in
// percent (period 100): the fraction of a whole turn, keeping the sign, strictly between -1 and 1.
inline float gxColorShiftUniformValue(float amount, float period) {
    const float turns = amount / period;
    return turns - std::trunc(turns);
}

// A GL program built from the engine's sources: the built-in uniform block is put in front of every
// shader, attributes are bound to fixed slots before linking, and uniform uploads go through a cache
// that skips any value the location already holds. Main thread only, with the GL context current.
class GxGLProgram : public GxObject {
public:
    GxGLProgram() = default;
    ~GxGLProgram() override;

    // Compiles each non-null source into a shader of the program. A shader that does not compile is a
    // broken build or a broken GL: its info log goes to the log and the process aborts.
    bool initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource);
    // Before link only.
    void addAttribute(const char* name, GLuint index);
    // False, with the info log in the log and the program name back to 0, when linking fails.
    bool link();
    // Reads the built-in locations and sets the samplers to units 0 and 2 and the colour shifts to 0.
    void updateUniforms();
    void use();

    GLuint getProgram() const { return m_program; }
    // -1 until updateUniforms has found the uniform in the linked program.
    GLint getUniformLocation(GxGLUniform uniform) const { return m_uniforms[uniform]; }
    // Asks GL every time; callers that draw often keep the answer or accept the cost.
    GLint getUniformLocationForName(const char* name) const;

    // True when bytes differ from what the location last received (and remembers them); false for a
    // negative location or an unchanged value.
    bool updateUniformLocation(GLint location, const void* bytes, std::size_t length);

    void setUniformLocationWith1i(GLint location, GLint value);
    void setUniformLocationWith1f(GLint location, GLfloat value);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith4fv(GLint location, const GLfloat* values, GLsizei count);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices, GLsizei count);

    // Uploads the projection, model-view and their product from the matrix stacks, and the time and
    // random uniforms the program uses. Called after use, before every draw.
    void setUniformsForBuiltins();
    // The same with the given matrices instead of the stacks' tops.
    void setUniformsForBuiltins(const GxMat4& projection, const GxMat4& modelView);

private:
    bool compileShader(GLuint* shader, GLenum type, const char* source);

    GLuint m_program = 0;
    GLuint m_vertShader = 0;
    GLuint m_fragShader = 0;
    GLint m_uniforms[kGxUniformCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::unordered_map<GLint, std::vector<unsigned char>> m_uniformCache;
    bool m_usesTime = false;
};

}  // namespace gx
