/*
 * Keeps one shared store of typed values and the GL capabilities read from the current context.
 * Creating the shared object fills in the "gx." keys; gatherGPUInfo has to run later, with a
 * context, to add the "gl." keys and set the capability fields. The typed getters go through
 * valueForKey and pick a conversion by the stored object's class, falling back to the caller's
 * default.
 */
#include "engine/services/GxConfiguration.h"

#include <GLES2/gl2.h>

#include "engine/base/GxBool.h"
#include "engine/base/GxDictionary.h"
#include "engine/base/GxDouble.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "engine/services/GxVersion.h"
#include "engine/textures/GxTextureSupport.h"

namespace gx {

namespace {

GxConfiguration* s_sharedConfiguration = nullptr;

// The multisample limit of the platform's framebuffer-multisample extension.
constexpr GLenum kGLMaxSamplesApple = 0x8D57;

// glGetString returns null on an error, and building a std::string from null is undefined, so
// callers get an empty text instead.
const char* glText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

}  // namespace

GxConfiguration* GxConfiguration::sharedConfiguration() {
    if (!s_sharedConfiguration) {
        s_sharedConfiguration = new GxConfiguration;
        s_sharedConfiguration->init();
    }
    return s_sharedConfiguration;
}

// Pointers obtained earlier must not be used afterwards unless retained. The next shared object
// has only the "gx." keys and no capabilities until gatherGPUInfo runs again.
void GxConfiguration::purgeConfiguration() {
    gxReleaseNull(s_sharedConfiguration);
}

GxConfiguration::~GxConfiguration() {
    gxReleaseNull(m_valueDict);
}

// Must run before any lookup, since valueForKey uses the dictionary unchecked. A repeated call
// starts a new dictionary without the "gl." keys, while the capability fields keep their values.
bool GxConfiguration::init() {
    gxAssignRetained(m_valueDict, GxDictionary::create());
    m_valueDict->setObject(GxString::create(gxVersion()), "gx.version");
    m_valueDict->setObject(GxBool::create(false), "gx.compiled_with_profiler");
    m_valueDict->setObject(GxBool::create(true), "gx.compiled_with_gl_state_cache");
    return true;
}

void GxConfiguration::gatherGPUInfo() {
    m_valueDict->setObject(GxString::create(glText(GL_VENDOR)), "gl.vendor");
    m_valueDict->setObject(GxString::create(glText(GL_RENDERER)), "gl.renderer");
    m_valueDict->setObject(GxString::create(glText(GL_VERSION)), "gl.version");
    // Copied: the GL's own text goes with its context, and the configuration may outlive one.
    m_glExtensions = glText(GL_EXTENSIONS);

    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
    m_valueDict->setObject(GxInteger::create(m_maxTextureSize), "gl.max_texture_size");
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &m_maxTextureUnits);
    m_valueDict->setObject(GxInteger::create(m_maxTextureUnits), "gl.max_texture_units");
    // A GL without the extension answers GL_INVALID_ENUM and leaves the value alone: no multisampling.
    // The error is taken off the queue here so that nobody later blames their own call for it; errors
    // left by earlier calls go first, or one of them would pass for the answer.
    GxTextureSupport::discardGLErrors();
    GLint maxSamples = 0;
    glGetIntegerv(kGLMaxSamplesApple, &maxSamples);
    if (glGetError() != GL_NO_ERROR) {
        maxSamples = 0;
    }
    m_maxSamplesAllowed = maxSamples;
    m_valueDict->setObject(GxInteger::create(m_maxSamplesAllowed), "gl.max_samples_allowed");

    m_supportsPVRTC = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    m_valueDict->setObject(GxBool::create(m_supportsPVRTC), "gl.supports_PVRTC");
    // Set without asking the GL, as OpenGL ES 2.0 accepts such sizes, with limits on wrapping and
    // mipmaps. Until this line runs the flag is false, and GxRenderTexture raises its textures to
    // powers of two.
    m_supportsNPOT = true;
    m_valueDict->setObject(GxBool::create(m_supportsNPOT), "gl.supports_NPOT");
    m_supportsBGRA8888 = checkForGLExtension("GL_IMG_texture_format_BGRA888");
    m_valueDict->setObject(GxBool::create(m_supportsBGRA8888), "gl.supports_BGRA8888");
    m_supportsDiscardFramebuffer = checkForGLExtension("GL_EXT_discard_framebuffer");
    m_valueDict->setObject(GxBool::create(m_supportsDiscardFramebuffer), "gl.supports_discard_framebuffer");
    // The name has no vendor prefix, so the substring search accepts the extension from any
    // vendor.
    m_supportsShareableVAO = checkForGLExtension("vertex_array_object");
    m_valueDict->setObject(GxBool::create(m_supportsShareableVAO), "gl.supports_vertex_array_object");
}

// A plain substring search, not a match of whole names: "GL_QCOM" is found in
// "GL_QCOM_tiled_rendering". A name that begins a longer extension name is therefore reported as
// present too.
bool GxConfiguration::checkForGLExtension(const char* name) const {
    return name && !m_glExtensions.empty() && m_glExtensions.find(name) != std::string::npos;
}

const char* GxConfiguration::getCString(const char* key, const char* defaultValue) const {
    // dynamic_cast of null gives null, so a null key, a missing key and a value of another class
    // all end at the default.
    if (auto* text = dynamic_cast<GxString*>(valueForKey(key))) {
        return text->getCString();
    }
    return defaultValue;
}

// Numbers are not converted: a key holding a GxInteger gives defaultValue, even when the integer
// is 1.
bool GxConfiguration::getBool(const char* key, bool defaultValue) const {
    GxObject* value = valueForKey(key);
    if (auto* flag = dynamic_cast<GxBool*>(value)) {
        return flag->getValue();
    }
    if (auto* text = dynamic_cast<GxString*>(value)) {
        return text->boolValue();
    }
    return defaultValue;
}

// Tries the classes in turn, so "gl.max_texture_size", stored as a GxInteger, comes back as a
// double. A GxBool is not read as 0 or 1 but gives defaultValue.
double GxConfiguration::getNumber(const char* key, double defaultValue) const {
    GxObject* value = valueForKey(key);
    if (auto* number = dynamic_cast<GxDouble*>(value)) {
        return number->getValue();
    }
    if (auto* number = dynamic_cast<GxInteger*>(value)) {
        return number->getValue();
    }
    if (auto* text = dynamic_cast<GxString*>(value)) {
        return text->doubleValue();
    }
    return defaultValue;
}

GxObject* GxConfiguration::valueForKey(const char* key) const {
    return key ? m_valueDict->objectForKey(key) : nullptr;
}

}  // namespace gx
