#include "engine/gl/GxGLStateCache.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/base/GxLog.h"
#include "engine/gl/GxBlendFactors.h"
#include "engine/gl/GxRenderer.h"
#include "engine/math/GxMatrixStack.h"
#include "engine/platform/linux/GxGLContext.h"

namespace gx {

static_assert(kGxBlendZero == GL_ZERO && kGxBlendOne == GL_ONE && kGxBlendSrcColor == GL_SRC_COLOR &&
                  kGxBlendOneMinusSrcColor == GL_ONE_MINUS_SRC_COLOR && kGxBlendSrcAlpha == GL_SRC_ALPHA &&
                  kGxBlendOneMinusSrcAlpha == GL_ONE_MINUS_SRC_ALPHA && kGxBlendDstAlpha == GL_DST_ALPHA &&
                  kGxBlendOneMinusDstAlpha == GL_ONE_MINUS_DST_ALPHA && kGxBlendDstColor == GL_DST_COLOR &&
                  kGxBlendOneMinusDstColor == GL_ONE_MINUS_DST_COLOR,
              "the blend factors game code names are the GL's");

namespace {

constexpr int kAttribCount = 3;

// An empty record means "unknown": the next call of that kind always reaches GL.
struct StateCache {
    std::optional<GLuint> program;
    std::optional<GLenum> blendSource;
    std::optional<GLenum> blendDestination;
    std::optional<GLuint> textures[kGxMaxTextureUnits];
    std::optional<GLuint> activeUnit;
    // Unknown too after an invalidation: an array left enabled behind a "disabled" record would keep
    // feeding draws from a pointer into memory long freed, and an array object left bound behind a
    // record of none would take in the client-side layouts meant for array object 0.
    std::optional<bool> attribEnabled[kAttribCount];
    std::optional<GLuint> vertexArray;
};

StateCache s_state;

struct VertexArrayFunctions {
    bool resolved = false;
    PFNGLGENVERTEXARRAYSOESPROC gen = nullptr;
    PFNGLBINDVERTEXARRAYOESPROC bind = nullptr;
    PFNGLDELETEVERTEXARRAYSOESPROC remove = nullptr;
};

VertexArrayFunctions s_vertexArrays;

bool hasExtension(const char* extensions, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name)) {
        const bool startsWord = at == extensions || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}

// The extension list is only readable with a context current, so an early call leaves the lookup for
// the next one.
const VertexArrayFunctions& vertexArrays() {
    if (s_vertexArrays.resolved) {
        return s_vertexArrays;
    }
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions) {
        return s_vertexArrays;
    }
    s_vertexArrays.resolved = true;
    if (!hasExtension(extensions, "GL_OES_vertex_array_object")) {
        return s_vertexArrays;
    }
    auto gen =
        reinterpret_cast<PFNGLGENVERTEXARRAYSOESPROC>(GxGLContext::getProcAddress("glGenVertexArraysOES"));
    auto bind =
        reinterpret_cast<PFNGLBINDVERTEXARRAYOESPROC>(GxGLContext::getProcAddress("glBindVertexArrayOES"));
    auto remove = reinterpret_cast<PFNGLDELETEVERTEXARRAYSOESPROC>(
        GxGLContext::getProcAddress("glDeleteVertexArraysOES"));
    if (gen && bind && remove) {
        s_vertexArrays.gen = gen;
        s_vertexArrays.bind = bind;
        s_vertexArrays.remove = remove;
    } else {
        GxLog("GL_OES_vertex_array_object is listed but its functions are missing; drawing without it");
    }
    return s_vertexArrays;
}

void forgetTexture(GLuint texture) {
    for (auto& bound : s_state.textures) {
        if (bound == texture) {
            bound.reset();
        }
    }
}

}  // namespace

void gxGLInvalidateStateCache() {
    // What is pending was made for the state being forgotten.
    GxRenderer::sharedRenderer()->discard();
    gxGLFreeAll();
    s_state = StateCache{};
}

void gxGLUseProgram(GLuint program) {
    gxGLFlushPendingDraws();
    if (s_state.program != program) {
        s_state.program = program;
        glUseProgram(program);
    }
}

void gxGLDeleteProgram(GLuint program) {
    gxGLFlushPendingDraws();
    if (s_state.program == program) {
        s_state.program.reset();
    }
    glDeleteProgram(program);
}

void gxGLBlendFunc(GLenum sfactor, GLenum dfactor) {
    gxGLFlushPendingDraws();
    if (s_state.blendSource == sfactor && s_state.blendDestination == dfactor) {
        return;
    }
    s_state.blendSource = sfactor;
    s_state.blendDestination = dfactor;
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(sfactor, dfactor);
    }
}

void gxGLBindTexture2D(GLuint texture) {
    gxGLBindTexture2DN(0, texture);
}

void gxGLBindTexture2DN(GLuint unit, GLuint texture) {
    gxGLFlushPendingDraws();
    if (unit >= static_cast<GLuint>(kGxMaxTextureUnits)) {
        GxLog("gxGLBindTexture2DN: texture unit %u is out of range", unit);
        return;
    }
    // The unit is made active even when the texture is already bound there: callers go on to set
    // parameters or upload pixels, which act on the active unit's texture.
    if (s_state.activeUnit != unit) {
        s_state.activeUnit = unit;
        glActiveTexture(GL_TEXTURE0 + unit);
    }
    if (s_state.textures[unit] != texture) {
        s_state.textures[unit] = texture;
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

void gxGLDeleteTexture(GLuint texture) {
    gxGLDeleteTextureN(0, texture);
}

void gxGLDeleteTextureN(GLuint unit, GLuint texture) {
    gxGLFlushPendingDraws();
    forgetTexture(texture);
    glDeleteTextures(1, &texture);
}

bool gxGLSupportsVertexArrays() {
    return vertexArrays().bind != nullptr;
}

void gxGLGenVertexArrays(GLsizei count, GLuint* arrays) {
    const auto& functions = vertexArrays();
    if (functions.gen) {
        functions.gen(count, arrays);
    } else if (arrays && count > 0) {
        std::fill(arrays, arrays + count, 0u);
    }
}

void gxGLDeleteVertexArrays(GLsizei count, const GLuint* arrays) {
    gxGLFlushPendingDraws();
    const auto& functions = vertexArrays();
    if (!functions.remove || !arrays || count <= 0) {
        return;
    }
    // GL falls back to array 0 when the bound one is deleted.
    if (s_state.vertexArray && std::find(arrays, arrays + count, *s_state.vertexArray) != arrays + count) {
        s_state.vertexArray = 0u;
    }
    functions.remove(count, arrays);
}

void gxGLBindVAO(GLuint vertexArray) {
    gxGLFlushPendingDraws();
    if (s_state.vertexArray == vertexArray) {
        return;
    }
    const auto& functions = vertexArrays();
    if (functions.bind) {
        s_state.vertexArray = vertexArray;
        functions.bind(vertexArray);
    }
}

void gxGLEnableVertexAttribs(unsigned int flags) {
    gxGLFlushPendingDraws();
    gxGLBindVAO(0);
    for (int attrib = 0; attrib < kAttribCount; ++attrib) {
        const bool wanted = (flags & (1u << attrib)) != 0;
        if (s_state.attribEnabled[attrib] != wanted) {
            s_state.attribEnabled[attrib] = wanted;
            if (wanted) {
                glEnableVertexAttribArray(attrib);
            } else {
                glDisableVertexAttribArray(attrib);
            }
        }
    }
}

void gxGLEnable(int flags) {}

void gxMarkProjectionMatrixDirty() {}

}  // namespace gx
