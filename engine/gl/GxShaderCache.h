#pragma once

#include "engine/base/GxObject.h"

namespace gx {

class GxDictionary;
class GxGLProgram;

// Keys of the built-in programs.
constexpr const char* kGxShaderPositionTextureColor = "ShaderPositionTextureColor";
constexpr const char* kGxShaderPositionTextureColorAlphaTest = "ShaderPositionTextureColorAlphaTest";
constexpr const char* kGxShaderPositionTextureColorShift = "ShaderPositionTextureColorShift";
constexpr const char* kGxShaderPositionColor = "ShaderPositionColor";
constexpr const char* kGxShaderPositionTexture = "ShaderPositionTexture";
constexpr const char* kGxShaderPositionTextureUColor = "ShaderPositionTexture_uColor";
constexpr const char* kGxShaderPositionTextureA8Color = "ShaderPositionTextureA8Color";
constexpr const char* kGxShaderPositionUColor = "ShaderPosition_uColor";
constexpr const char* kGxShaderPositionLengthTextureColor = "ShaderPositionLengthTextureColor";
constexpr const char* kGxShaderSwitchMask = "ShaderSwitchMask";

// The built-in programs in the order they are created; the value is the type loadDefaultShader takes.
enum GxShaderType : int {
    kGxShaderTypePositionTextureColor,
    kGxShaderTypePositionTextureColorAlphaTest,
    kGxShaderTypePositionTextureColorShift,
    kGxShaderTypePositionColor,
    kGxShaderTypePositionTexture,
    kGxShaderTypePositionTextureUColor,
    kGxShaderTypePositionTextureA8Color,
    kGxShaderTypePositionUColor,
    kGxShaderTypePositionLengthTextureColor,
    kGxShaderTypeSwitchMask,
    kGxShaderTypeCount,
};

// Hands out the built-in programs by key. The first sharedShaderCache builds all of them, so it must
// run on the main thread with the GL context current. Main thread only.
class GxShaderCache : public GxObject {
public:
    static GxShaderCache* sharedShaderCache();
    // Releases the programs the cache holds; the next sharedShaderCache builds them again.
    static void purgeSharedShaderCache();

    GxShaderCache() = default;
    ~GxShaderCache() override;

    bool init();
    void loadDefaultShaders();
    // Compiles, links and prepares program as the built-in of type; an unknown type leaves it untouched.
    void loadDefaultShader(GxGLProgram* program, int type);
    // The program stored under key, or null.
    GxGLProgram* programForKey(const char* key) const;

private:
    GxDictionary* m_programs = nullptr;
};

}  // namespace gx
