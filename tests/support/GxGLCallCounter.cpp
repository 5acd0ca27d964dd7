/*
 * Stands between the engine and the GL driver: the functions with GL names add one to a
 * process-wide tally, then pass their arguments on unchanged. The tally is only ever added to; a
 * GxGLCallCounter copies it at reset and answers by subtraction, so several counters can overlap
 * without disturbing each other. Forwarded calls in which the driver may allocate run under a
 * GxUncountedScope, which keeps that memory out of the allocation count. The vertex array binder
 * is reached by pointer instead of by linking, so its wrapper is handed over when the engine looks
 * it up.
 */
#include "tests/support/GxGLCallCounter.h"

#include <GLES2/gl2.h>

#include <dlfcn.h>

#include <cstring>

#include "tests/support/GxAllocationCounter.h"

namespace gx::test {

namespace {

// One slot per GxGLCall. kCount sizes the array, so it has to stay the last enumerator. The zeros
// are in place before any constructor runs, so calls made during start-up are counted too.
std::array<unsigned int, static_cast<std::size_t>(GxGLCall::kCount)> s_calls{};

// Takes a real call only: kCount as an argument would index one past the end.
void countCall(GxGLCall call) {
    ++s_calls[static_cast<std::size_t>(call)];
}

using VertexArrayBinder = void (*)(GLuint);
// The driver's binder, null until eglGetProcAddress is asked for it. The wrapper below is given
// out only in the branch that fills this in, so it has something to forward to.
VertexArrayBinder s_realBindVertexArray = nullptr;

void countedBindVertexArray(GLuint array) {
    countCall(GxGLCall::kBindVertexArray);
    s_realBindVertexArray(array);
}

}  // namespace

// Takes a copy instead of zeroing the tally, which other live counters still measure against. With
// 7 calls on record at reset and 10 later, count answers 3.
void GxGLCallCounter::reset() {
    m_start = s_calls;
}

unsigned int GxGLCallCounter::count(GxGLCall call) const {
    const auto index = static_cast<std::size_t>(call);
    // Unsigned subtraction gives the right difference even if the tally wraps around between reset
    // and here.
    return s_calls[index] - m_start[index];
}

// Adds up the differences of all slots. glGenTextures and glTexImage2D have no slot, so texture
// uploads do not show here.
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

// Each counted call is defined here, in the test executable, so the dynamic linker binds the engine's
// references to these definitions ahead of the driver's, whether the engine is linked in statically or as
// a shared library; each passes on to the driver's own entry, found as the next definition of its name.
// EGL's function-pointer type is spelled out so that no EGL header is needed.
namespace {

// RTLD_NEXT searches only the libraries after the one holding this code. An ordinary lookup would
// find the wrapper itself, which would then call itself without end.
template <typename Call>
Call driverEntry(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The static makes the lookup happen once, at the wrapper's first call. Type and name both come
// from the one macro argument, so the pointer cannot end up with another function's signature.
#define GX_DRIVER_ENTRY(call) static const auto real = driverEntry<decltype(&call)>(#call)

extern "C" {

using GxProcAddress = void (*)();
GxProcAddress eglGetProcAddress(const char* name);

// Counts the request, not its effect: using the same program twice adds two, which is how a test
// sees a redundant call that a cache let through.
void glUseProgram(GLuint program) {
    GX_DRIVER_ENTRY(glUseProgram);
    countCall(GxGLCall::kUseProgram);
    real(program);
}

void glDeleteProgram(GLuint program) {
    GX_DRIVER_ENTRY(glDeleteProgram);
    countCall(GxGLCall::kDeleteProgram);
    real(program);
}

void glBlendFunc(GLenum sfactor, GLenum dfactor) {
    GX_DRIVER_ENTRY(glBlendFunc);
    countCall(GxGLCall::kBlendFunc);
    real(sfactor, dfactor);
}

void glEnable(GLenum cap) {
    GX_DRIVER_ENTRY(glEnable);
    countCall(GxGLCall::kEnable);
    real(cap);
}

void glDisable(GLenum cap) {
    GX_DRIVER_ENTRY(glDisable);
    countCall(GxGLCall::kDisable);
    real(cap);
}

void glActiveTexture(GLenum texture) {
    GX_DRIVER_ENTRY(glActiveTexture);
    countCall(GxGLCall::kActiveTexture);
    real(texture);
}

void glBindTexture(GLenum target, GLuint texture) {
    GX_DRIVER_ENTRY(glBindTexture);
    countCall(GxGLCall::kBindTexture);
    real(target, texture);
}

// One call adds one whatever n is: deleting three textures together counts 1, one by one 3.
void glDeleteTextures(GLsizei n, const GLuint* textures) {
    GX_DRIVER_ENTRY(glDeleteTextures);
    countCall(GxGLCall::kDeleteTextures);
    real(n, textures);
}

void glEnableVertexAttribArray(GLuint index) {
    GX_DRIVER_ENTRY(glEnableVertexAttribArray);
    countCall(GxGLCall::kEnableVertexAttribArray);
    real(index);
}

void glDisableVertexAttribArray(GLuint index) {
    GX_DRIVER_ENTRY(glDisableVertexAttribArray);
    countCall(GxGLCall::kDisableVertexAttribArray);
    real(index);
}

void glUniform1i(GLint location, GLint v0) {
    GX_DRIVER_ENTRY(glUniform1i);
    countCall(GxGLCall::kUniform1i);
    real(location, v0);
}

void glUniform1f(GLint location, GLfloat v0) {
    GX_DRIVER_ENTRY(glUniform1f);
    countCall(GxGLCall::kUniform1f);
    real(location, v0);
}

void glUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3) {
    GX_DRIVER_ENTRY(glUniform4f);
    countCall(GxGLCall::kUniform4f);
    real(location, v0, v1, v2, v3);
}

void glUniform4fv(GLint location, GLsizei count, const GLfloat* value) {
    GX_DRIVER_ENTRY(glUniform4fv);
    countCall(GxGLCall::kUniform4fv);
    real(location, count, value);
}

void glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
    GX_DRIVER_ENTRY(glUniformMatrix4fv);
    countCall(GxGLCall::kUniformMatrix4fv);
    real(location, count, transpose, value);
}

void glBindBuffer(GLenum target, GLuint buffer) {
    GX_DRIVER_ENTRY(glBindBuffer);
    countCall(GxGLCall::kBindBuffer);
    real(target, buffer);
}

void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    GX_DRIVER_ENTRY(glBufferData);
    countCall(GxGLCall::kBufferData);
    // Needs a name to live until the function returns; an unnamed temporary would end before the
    // driver is called.
    const gx::test::GxUncountedScope driver;
    real(target, size, data, usage);
}

void glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    GX_DRIVER_ENTRY(glBufferSubData);
    countCall(GxGLCall::kBufferSubData);
    const gx::test::GxUncountedScope driver;
    real(target, offset, size, data);
}

// Not counted, only kept out of the allocation count: the driver allocates a texture's store inside them
// whatever the engine does.
void glGenTextures(GLsizei n, GLuint* textures) {
    GX_DRIVER_ENTRY(glGenTextures);
    const gx::test::GxUncountedScope driver;
    real(n, textures);
}

void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const void* pixels) {
    GX_DRIVER_ENTRY(glTexImage2D);
    const gx::test::GxUncountedScope driver;
    real(target, level, internalformat, width, height, border, format, type, pixels);
}

void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                           const void* pointer) {
    GX_DRIVER_ENTRY(glVertexAttribPointer);
    countCall(GxGLCall::kVertexAttribPointer);
    real(index, size, type, normalized, stride, pointer);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    GX_DRIVER_ENTRY(glDrawArrays);
    countCall(GxGLCall::kDrawArrays);
    const gx::test::GxUncountedScope driver;
    real(mode, first, count);
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    GX_DRIVER_ENTRY(glDrawElements);
    countCall(GxGLCall::kDrawElements);
    const gx::test::GxUncountedScope driver;
    real(mode, count, type, indices);
}

GxProcAddress eglGetProcAddress(const char* name) {
    GX_DRIVER_ENTRY(eglGetProcAddress);
    GxProcAddress found = real(name);
    // A null result goes back as it is, so the engine still sees that an entry is missing instead
    // of getting a wrapper with nothing behind it. The test of name also protects strcmp.
    if (!found || !name) {
        return found;
    }
    if (std::strcmp(name, "glBindVertexArrayOES") == 0) {
        // The real entry is stored before the wrapper is returned, as the caller may use the
        // wrapper at once.
        gx::test::s_realBindVertexArray = reinterpret_cast<gx::test::VertexArrayBinder>(found);
        return reinterpret_cast<GxProcAddress>(&gx::test::countedBindVertexArray);
    }
    // Other entries are returned as the driver gave them, so calls through them are not counted.
    return found;
}

}  // extern "C"
