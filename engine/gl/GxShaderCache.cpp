/*
 * Builds the engine's fixed set of GL programs from a table of shader sources and attribute slots,
 * and keeps them in a dictionary under string keys. The first sharedShaderCache call creates the
 * single instance, then walks the table by type number, building and storing a program per row.
 * After that, programForKey is a plain lookup that compiles nothing. Purging drops the instance,
 * so the next sharedShaderCache call compiles the whole set again.
 */
#include "engine/gl/GxShaderCache.h"

#include <initializer_list>

#include "engine/base/GxDictionary.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxShaders.h"

namespace gx {

namespace {

struct Attribute {
    const char* name;
    GLuint slot;
};

constexpr Attribute kPosition = {kGxAttributeNamePosition, kGxVertexAttribPosition};
constexpr Attribute kColor = {kGxAttributeNameColor, kGxVertexAttribColor};
constexpr Attribute kTexCoord = {kGxAttributeNameTexCoord, kGxVertexAttribTexCoords};

struct BuiltinProgram {
    const char* key;
    const char* vertexSource;
    const char* fragmentSource;
    // The list only points at its elements; their array lives as long as kBuiltins because each
    // row is brace-initialised in place.
    std::initializer_list<Attribute> attributes;
};

// Indexed by GxShaderType; attributes in the order they are bound.
const BuiltinProgram kBuiltins[kGxShaderTypeCount] = {
    {kGxShaderPositionTextureColor,
     kGxPositionTextureColorVert,
     kGxPositionTextureColorFrag,
     {kPosition, kColor, kTexCoord}},
    {kGxShaderPositionTextureColorAlphaTest,
     kGxPositionTextureColorVert,
     kGxPositionTextureColorAlphaTestFrag,
     {kPosition, kColor, kTexCoord}},
    {kGxShaderPositionTextureColorShift,
     kGxPositionTextureColorVert,
     kGxPositionTextureColorShiftFrag,
     {kPosition, kColor, kTexCoord}},
    {kGxShaderPositionColor, kGxPositionColorVert, kGxPositionColorFrag, {kPosition, kColor}},
    {kGxShaderPositionTexture, kGxPositionTextureVert, kGxPositionTextureFrag, {kPosition, kTexCoord}},
    {kGxShaderPositionTextureUColor,
     kGxPositionTextureColorVert,
     kGxPositionTextureUColorFrag,
     {kPosition, kTexCoord, kColor}},
    {kGxShaderPositionTextureA8Color,
     kGxPositionTextureColorVert,
     kGxPositionTextureA8ColorFrag,
     {kPosition, kColor, kTexCoord}},
    {kGxShaderPositionUColor, kGxPositionUColorVert, kGxPositionColorFrag, {kPosition}},
    {kGxShaderPositionLengthTextureColor,
     kGxPositionLengthTextureColorVert,
     kGxPositionLengthTextureColorFrag,
     {kPosition, kTexCoord, kColor}},
    {kGxShaderSwitchMask, kGxPositionTextureColorVert, kGxSwitchMaskFrag, {kPosition, kTexCoord, kColor}},
};

// Null before the first use and again after a purge, which is what triggers a build.
GxShaderCache* s_sharedShaderCache = nullptr;

}  // namespace

GxShaderCache* GxShaderCache::sharedShaderCache() {
    if (!s_sharedShaderCache) {
        s_sharedShaderCache = new GxShaderCache();
        if (s_sharedShaderCache->init()) {
            s_sharedShaderCache->loadDefaultShaders();
        } else {
            gxReleaseNull(s_sharedShaderCache);
        }
    }
    return s_sharedShaderCache;
}

void GxShaderCache::purgeSharedShaderCache() {
    gxReleaseNull(s_sharedShaderCache);
}

GxShaderCache::~GxShaderCache() {
    gxReleaseNull(m_programs);
}

bool GxShaderCache::init() {
    // A repeated init starts from an empty dictionary, so lookups find nothing until
    // loadDefaultShaders runs again.
    gxReleaseNull(m_programs);
    m_programs = new GxDictionary();
    return true;
}

void GxShaderCache::loadDefaultShaders() {
    for (int type = 0; type < kGxShaderTypeCount; ++type) {
        auto* program = new GxGLProgram();
        loadDefaultShader(program, type);
        m_programs->setObject(program, kBuiltins[type].key);
        // Gives up the reference from new, leaving the program to the dictionary.
        program->release();
    }
}

void GxShaderCache::loadDefaultShader(GxGLProgram* program, int type) {
    // With ten built-ins, types 0 to 9 pass; 10, the count itself, would index past the table.
    if (!program || type < 0 || type >= kGxShaderTypeCount) {
        return;
    }
    const BuiltinProgram& builtin = kBuiltins[type];
    program->initWithVertexShaderByteArray(builtin.vertexSource, builtin.fragmentSource);
    for (const Attribute& attribute : builtin.attributes) {
        // Slots must be bound before link, since GL applies attribute bindings only when a program
        // is linked.
        program->addAttribute(attribute.name, attribute.slot);
    }
    program->link();
    // Uniform locations exist only once the program is linked, so this comes last.
    program->updateUniforms();
}

GxGLProgram* GxShaderCache::programForKey(const char* key) const {
    if (!key || !m_programs) {
        return nullptr;
    }
    // The unchecked cast relies on loadDefaultShaders storing nothing but GxGLProgram objects
    // here.
    return static_cast<GxGLProgram*>(m_programs->objectForKey(key));
}

}  // namespace gx
