#include "tests/support/GxGLCallCounter.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "tests/support/GxAllocationCounter.h"

namespace gx::test {

namespace {

std::array<unsigned int, static_cast<std::size_t>(GxGLCall::kCount)> s_calls{};

void countCall(GxGLCall call) {
    ++s_calls[static_cast<std::size_t>(call)];
}

using VertexArrayBinder = void (*)(GLuint);
VertexArrayBinder s_realBindVertexArray = nullptr;

void countedBindVertexArray(GLuint array) {
    countCall(GxGLCall::kBindVertexArray);
    s_realBindVertexArray(array);
}

}  // namespace

void GxGLCallCounter::reset() {
    m_start = s_calls;
}

unsigned int GxGLCallCounter::count(GxGLCall call) const {
    const auto index = static_cast<std::size_t>(call);
    return s_calls[index] - m_start[index];
}

unsigned int GxGLCallCounter::total() const {
    unsigned int sum = 0;
    for (std::size_t i = 0; i < s_calls.size(); ++i) {
        sum += s_calls[i] - m_start[i];
    }
    return sum;
}

}  // namespace gx::test

using gx::test::countCall;
using gx::test::GxGLCall;

// The linker sends the engine's references to each wrapped call here and names the driver's own entry
// __real_<call>. EGL's function-pointer type is spelled out so that no EGL header is needed.
extern "C" {

using GxProcAddress = void (*)();

void __real_glUseProgram(GLuint program);
void __real_glDeleteProgram(GLuint program);
void __real_glBlendFunc(GLenum sfactor, GLenum dfactor);
void __real_glEnable(GLenum cap);
void __real_glDisable(GLenum cap);
void __real_glActiveTexture(GLenum texture);
void __real_glBindTexture(GLenum target, GLuint texture);
void __real_glDeleteTextures(GLsizei n, const GLuint* textures);
void __real_glEnableVertexAttribArray(GLuint index);
void __real_glDisableVertexAttribArray(GLuint index);
void __real_glUniform1i(GLint location, GLint v0);
void __real_glUniform1f(GLint location, GLfloat v0);
void __real_glUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3);
void __real_glUniform4fv(GLint location, GLsizei count, const GLfloat* value);
void __real_glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value);
void __real_glBindBuffer(GLenum target, GLuint buffer);
void __real_glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
void __real_glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data);
void __real_glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                  const void* pointer);
void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
GxProcAddress __real_eglGetProcAddress(const char* name);

void __wrap_glUseProgram(GLuint program) {
    countCall(GxGLCall::kUseProgram);
    __real_glUseProgram(program);
}

void __wrap_glDeleteProgram(GLuint program) {
    countCall(GxGLCall::kDeleteProgram);
    __real_glDeleteProgram(program);
}

void __wrap_glBlendFunc(GLenum sfactor, GLenum dfactor) {
    countCall(GxGLCall::kBlendFunc);
    __real_glBlendFunc(sfactor, dfactor);
}

void __wrap_glEnable(GLenum cap) {
    countCall(GxGLCall::kEnable);
    __real_glEnable(cap);
}

void __wrap_glDisable(GLenum cap) {
    countCall(GxGLCall::kDisable);
    __real_glDisable(cap);
}

void __wrap_glActiveTexture(GLenum texture) {
    countCall(GxGLCall::kActiveTexture);
    __real_glActiveTexture(texture);
}

void __wrap_glBindTexture(GLenum target, GLuint texture) {
    countCall(GxGLCall::kBindTexture);
    __real_glBindTexture(target, texture);
}

void __wrap_glDeleteTextures(GLsizei n, const GLuint* textures) {
    countCall(GxGLCall::kDeleteTextures);
    __real_glDeleteTextures(n, textures);
}

void __wrap_glEnableVertexAttribArray(GLuint index) {
    countCall(GxGLCall::kEnableVertexAttribArray);
    __real_glEnableVertexAttribArray(index);
}

void __wrap_glDisableVertexAttribArray(GLuint index) {
    countCall(GxGLCall::kDisableVertexAttribArray);
    __real_glDisableVertexAttribArray(index);
}

void __wrap_glUniform1i(GLint location, GLint v0) {
    countCall(GxGLCall::kUniform1i);
    __real_glUniform1i(location, v0);
}

void __wrap_glUniform1f(GLint location, GLfloat v0) {
    countCall(GxGLCall::kUniform1f);
    __real_glUniform1f(location, v0);
}

void __wrap_glUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3) {
    countCall(GxGLCall::kUniform4f);
    __real_glUniform4f(location, v0, v1, v2, v3);
}

void __wrap_glUniform4fv(GLint location, GLsizei count, const GLfloat* value) {
    countCall(GxGLCall::kUniform4fv);
    __real_glUniform4fv(location, count, value);
}

void __wrap_glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
    countCall(GxGLCall::kUniformMatrix4fv);
    __real_glUniformMatrix4fv(location, count, transpose, value);
}

void __wrap_glBindBuffer(GLenum target, GLuint buffer) {
    countCall(GxGLCall::kBindBuffer);
    __real_glBindBuffer(target, buffer);
}

void __wrap_glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    countCall(GxGLCall::kBufferData);
    const gx::test::GxUncountedScope driver;
    __real_glBufferData(target, size, data, usage);
}

void __wrap_glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    countCall(GxGLCall::kBufferSubData);
    const gx::test::GxUncountedScope driver;
    __real_glBufferSubData(target, offset, size, data);
}

void __wrap_glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                  const void* pointer) {
    countCall(GxGLCall::kVertexAttribPointer);
    __real_glVertexAttribPointer(index, size, type, normalized, stride, pointer);
}

void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    countCall(GxGLCall::kDrawArrays);
    const gx::test::GxUncountedScope driver;
    __real_glDrawArrays(mode, first, count);
}

void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    countCall(GxGLCall::kDrawElements);
    const gx::test::GxUncountedScope driver;
    __real_glDrawElements(mode, count, type, indices);
}

GxProcAddress __wrap_eglGetProcAddress(const char* name) {
    GxProcAddress real = __real_eglGetProcAddress(name);
    if (!real || !name) {
        return real;
    }
    if (std::strcmp(name, "glBindVertexArrayOES") == 0) {
        gx::test::s_realBindVertexArray = reinterpret_cast<gx::test::VertexArrayBinder>(real);
        return reinterpret_cast<GxProcAddress>(&gx::test::countedBindVertexArray);
    }
    return real;
}

}  // extern "C"
