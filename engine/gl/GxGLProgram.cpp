/*
 * Builds a GL program from a vertex and a fragment source and feeds its uniforms, calling GL only
 * when a value differs from the last one sent to that location. The order is
 * initWithVertexShaderByteArray, addAttribute, link, then updateUniforms, which fills the table of
 * built-in locations; for a draw, use comes first and setUniformsForBuiltins after it. The setters
 * share updateUniformLocation, whose byte copies decide whether an upload happens. GL sends
 * uniforms to the program in use, so a setter called while another program is current would write
 * to the wrong one.
 */
#include "engine/gl/GxGLProgram.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/GxLog.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxRenderer.h"
#include "engine/math/GxMatrixStack.h"

namespace gx {

namespace {

// An element left out of that initialiser would be 0, which is a valid location, so a missing
// uniform would no longer be skipped as negative.
static_assert(kGxUniformCount == 12, "the location initialiser in GxGLProgram.h lists one -1 per uniform");

// Indexed by GxGLUniform: updateUniforms stores the location of name i in m_uniforms[i], so a new
// name goes at the same place in both lists.
const char* const kUniformNames[kGxUniformCount] = {
    "GX_PMatrix",  "GX_MVMatrix",  "GX_MVPMatrix",        "GX_Time",        "GX_SinTime",  "GX_CosTime",
    "GX_Random01", "GX_Hue_Shift", "GX_Saturation_Shift", "GX_Value_Shift", "GX_Texture0", "GX_Texture2",
};

// Put in front of every shader, after its precision line. The shift uniforms and the samplers are
// declared by the sources that use them.
const char* const kBuiltinUniforms =
    "uniform mat4 GX_PMatrix;\n"
    "uniform mat4 GX_MVMatrix;\n"
    "uniform mat4 GX_MVPMatrix;\n"
    "uniform vec4 GX_Time;\n"
    "uniform vec4 GX_SinTime;\n"
    "uniform vec4 GX_CosTime;\n"
    "uniform vec4 GX_Random01;\n"
    "//GX INCLUDES END\n\n";

// Shared by all programs; while it is empty, currentShaderTime returns zero frames and a zero
// interval.
std::function<GxShaderTime()> s_shaderTime;

GxShaderTime currentShaderTime() {
    return s_shaderTime ? s_shaderTime() : GxShaderTime{};
}

// Info logs come back with their own trailing newline, which the log line already ends with.
std::string infoLog(GLuint object, bool isShader) {
    GLint length = 0;
    if (isShader) {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 0) {
        return "(no info log)";
    }
    // GL counts the terminating null in the length it reports but not in written, so the resize
    // below drops it.
    std::string text(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    if (isShader) {
        glGetShaderInfoLog(object, length, &written, text.data());
    } else {
        glGetProgramInfoLog(object, length, &written, text.data());
    }
    text.resize(static_cast<std::size_t>(written));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) {
        text.pop_back();
    }
    return text;
}

// rand() spans 0..2^31-1 here, so this lands in [0, 1).
float random01() {
    return static_cast<float>(std::rand()) * (1.0f / 2147483648.0f);
}

}  // namespace

void gxGLSetShaderTimeSource(std::function<GxShaderTime()> source) {
    s_shaderTime = std::move(source);
}

// The shader names are non-zero here only if link never ran. The program goes through the state
// cache, so its record is forgotten and a later program given the same name is still made current.
GxGLProgram::~GxGLProgram() {
    if (m_vertShader) {
        glDeleteShader(m_vertShader);
    }
    if (m_fragShader) {
        glDeleteShader(m_fragShader);
    }
    if (m_program) {
        gxGLDeleteProgram(m_program);
    }
}

// A null source leaves that stage out without failing, so the result is true either way. The cache
// is cleared because locations mean nothing outside the program they came from.
bool GxGLProgram::initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource) {
    m_program = glCreateProgram();
    if (compileShader(&m_vertShader, GL_VERTEX_SHADER, vertexSource)) {
        glAttachShader(m_program, m_vertShader);
    }
    if (compileShader(&m_fragShader, GL_FRAGMENT_SHADER, fragmentSource)) {
        glAttachShader(m_program, m_fragShader);
    }
    m_uniformCache.clear();
    return true;
}

bool GxGLProgram::compileShader(GLuint* shader, GLenum type, const char* source) {
    if (!source) {
        return false;
    }
    const char* precision =
        type == GL_VERTEX_SHADER ? "precision highp float;\n" : "precision mediump float;\n";
    // The precision line must come first: GLSL ES gives floats in a fragment shader no default
    // precision, and the uniform block already declares some. The null lengths passed below mean
    // each part ends at its null character.
    const GLchar* parts[] = {precision, kBuiltinUniforms, source};
    *shader = glCreateShader(type);
    glShaderSource(*shader, 3, parts, nullptr);
    glCompileShader(*shader);
    GLint status = 0;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        GxLog("GxGLProgram: the %s shader does not compile:\n%s",
              type == GL_VERTEX_SHADER ? "vertex" : "fragment", infoLog(*shader, true).c_str());
        // abort skips the stdio flush at exit, and this line is the only clue to what went wrong.
        std::fflush(stdout);
        std::abort();
    }
    return true;
}

void GxGLProgram::addAttribute(const char* name, GLuint index) {
    // GL applies the binding at the next link, so one made later changes nothing until then.
    glBindAttribLocation(m_program, index, name);
}

bool GxGLProgram::link() {
    glLinkProgram(m_program);
    // A shader still attached is only marked for deletion and goes away with the program. Zeroing
    // the name keeps the destructor from deleting it again.
    if (m_vertShader) {
        glDeleteShader(m_vertShader);
        m_vertShader = 0;
    }
    if (m_fragShader) {
        glDeleteShader(m_fragShader);
        m_fragShader = 0;
    }
    GLint status = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        GxLog("GxGLProgram: program %u does not link:\n%s", m_program, infoLog(m_program, false).c_str());
        gxGLDeleteProgram(m_program);
        m_program = 0;
        return false;
    }
    return true;
}

void GxGLProgram::updateUniforms() {
    for (int i = 0; i < kGxUniformCount; ++i) {
        // GL also answers -1 for a uniform the linker removed as unused, and the setters then skip
        // it.
        m_uniforms[i] = m_program ? glGetUniformLocation(m_program, kUniformNames[i]) : -1;
    }
    // Lets setUniformsForBuiltins skip the time source for programs that read none of the three.
    m_usesTime = m_uniforms[kGxUniformTime] != -1 || m_uniforms[kGxUniformSinTime] != -1 ||
                 m_uniforms[kGxUniformCosTime] != -1;
    use();
    setUniformLocationWith1i(m_uniforms[kGxUniformSampler], 0);
    setUniformLocationWith1i(m_uniforms[kGxUniformSampler2], 2);
    setUniformLocationWith1f(m_uniforms[kGxUniformHueShift], 0.0f);
    setUniformLocationWith1f(m_uniforms[kGxUniformSaturationShift], 0.0f);
    setUniformLocationWith1f(m_uniforms[kGxUniformValueShift], 0.0f);
}

void GxGLProgram::use() {
    gxGLUseProgram(m_program);
}

GLint GxGLProgram::getUniformLocationForName(const char* name) const {
    if (!m_program || !name) {
        return -1;
    }
    return glGetUniformLocation(m_program, name);
}

// A true result obliges the caller to upload at once, since the new bytes are already recorded as
// what GL holds.
bool GxGLProgram::updateUniformLocation(GLint location, const void* bytes, std::size_t length) {
    if (location < 0) {
        return false;
    }
    const auto* first = static_cast<const unsigned char*>(bytes);
    auto found = m_uniformCache.find(location);
    // Whatever is pending was meant to be drawn with the value the uniform holds now.
    if (found == m_uniformCache.end()) {
        gxGLFlushPendingDraws();
        m_uniformCache.emplace(location, std::vector<unsigned char>(first, first + length));
        return true;
    }
    std::vector<unsigned char>& held = found->second;
    // The length counts too: one vec4 (16 bytes) followed by two (32 bytes) at the same location
    // is a change even if the first four floats agree.
    if (held.size() == length && std::memcmp(held.data(), first, length) == 0) {
        return false;
    }
    gxGLFlushPendingDraws();
    held.assign(first, first + length);
    return true;
}

void GxGLProgram::setUniformLocationWith1i(GLint location, GLint value) {
    if (updateUniformLocation(location, &value, sizeof(value))) {
        glUniform1i(location, value);
    }
}

void GxGLProgram::setUniformLocationWith1f(GLint location, GLfloat value) {
    if (updateUniformLocation(location, &value, sizeof(value))) {
        glUniform1f(location, value);
    }
}

void GxGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4) {
    const GLfloat values[4] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, values, sizeof(values))) {
        glUniform4f(location, f1, f2, f3, f4);
    }
}

void GxGLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* values, GLsizei count) {
    // Testing count first keeps a negative one from turning into a huge unsigned length. Three
    // vectors give 4 * 4 * 3 = 48 bytes.
    if (count > 0 && updateUniformLocation(location, values, sizeof(GLfloat) * 4 * count)) {
        glUniform4fv(location, count, values);
    }
}

void GxGLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices, GLsizei count) {
    if (count > 0 && updateUniformLocation(location, matrices, sizeof(GLfloat) * 16 * count)) {
        // GLES2 accepts only GL_FALSE for transpose, so the matrices must be column-major.
        glUniformMatrix4fv(location, count, GL_FALSE, matrices);
    }
}

void GxGLProgram::setUniformsForBuiltins() {
    GxMat4 projection;
    GxMat4 modelView;
    gxGLGetMatrix(GX_GL_PROJECTION, &projection);
    gxGLGetMatrix(GX_GL_MODELVIEW, &modelView);
    setUniformsForBuiltins(projection, modelView);
}

void GxGLProgram::setUniformsForBuiltins(const GxMat4& projection, const GxMat4& modelView) {
    // The model-view is applied to a vertex first, then the projection. The renderer passes two
    // identities, as its vertices are already in clip space.
    const GxMat4 modelViewProjection = projection * modelView;
    setUniformLocationWithMatrix4fv(m_uniforms[kGxUniformPMatrix], projection.data(), 1);
    setUniformLocationWithMatrix4fv(m_uniforms[kGxUniformMVMatrix], modelView.data(), 1);
    setUniformLocationWithMatrix4fv(m_uniforms[kGxUniformMVPMatrix], modelViewProjection.data(), 1);

    if (m_usesTime) {
        const GxShaderTime time = currentShaderTime();
        // Multiplied in double and narrowed once: 3600 frames at an interval of 1/60 give t = 60.
        const float t = static_cast<float>(static_cast<double>(time.totalFrames) * time.animationInterval);
        // For t = 60 this uploads 6, 60, 120 and 240.
        setUniformLocationWith4f(m_uniforms[kGxUniformTime], t / 10.0f, t, t * 2.0f, t * 4.0f);
        // Only the last component is a sine; the first three are plain scaled times, 7.5, 15 and
        // 30 for t = 60. The cosine uniform has the same layout.
        setUniformLocationWith4f(m_uniforms[kGxUniformSinTime], t / 8.0f, t / 4.0f, t / 2.0f, std::sin(t));
        setUniformLocationWith4f(m_uniforms[kGxUniformCosTime], t / 8.0f, t / 4.0f, t / 2.0f, std::cos(t));
    }

    if (m_uniforms[kGxUniformRandom01] != -1) {
        // Drawn in separate statements because C++ leaves the order of evaluating arguments open,
        // which would let the components swap for the same seed.
        const float x = random01();
        const float y = random01();
        const float z = random01();
        const float w = random01();
        setUniformLocationWith4f(m_uniforms[kGxUniformRandom01], x, y, z, w);
    }
}

}  // namespace gx
