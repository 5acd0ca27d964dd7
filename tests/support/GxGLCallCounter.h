#pragma once

#include <array>

namespace gx::test {

// The GL calls the state and uniform caches guard, and the buffer and draw calls of the drawing code. Every
// test executable defines each of them (GxGLCallCounter.cpp), ahead of the driver's, so every call made
// from the engine passes through a counter before it reaches the driver; production builds are untouched.
// glBindVertexArrayOES is looked up at run time, so it is counted through the counted eglGetProcAddress.
enum class GxGLCall {
    kUseProgram,
    kDeleteProgram,
    kBlendFunc,
    kEnable,
    kDisable,
    kActiveTexture,
    kBindTexture,
    kDeleteTextures,
    kEnableVertexAttribArray,
    kDisableVertexAttribArray,
    kBindVertexArray,
    kUniform1i,
    kUniform1f,
    kUniform4f,
    kUniform4fv,
    kUniformMatrix4fv,
    kBindBuffer,
    kBufferData,
    kBufferSubData,
    kVertexAttribPointer,
    kDrawArrays,
    kDrawElements,
    kCount,
};

// Counts the calls made since it was created or last reset. Main thread only, like GL.
class GxGLCallCounter {
public:
    GxGLCallCounter() { reset(); }

    void reset();
    unsigned int count(GxGLCall call) const;
    // Every counted call together: zero means the caches kept GL out entirely.
    unsigned int total() const;

private:
    std::array<unsigned int, static_cast<std::size_t>(GxGLCall::kCount)> m_start{};
};

}  // namespace gx::test
