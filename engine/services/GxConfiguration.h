#pragma once

#include <string>

#include "engine/base/GxObject.h"

namespace gx {

class GxDictionary;

// The configuration store and the GL capabilities. The store holds the "gx." keys from initialisation
// and the "gl." keys once the GPU information is gathered (when the GL view is set); until then every
// capability reads as zero or false. Main thread only.
class GxConfiguration : public GxObject {
public:
    static GxConfiguration* sharedConfiguration();
    // Releases the shared configuration; the next sharedConfiguration makes a new one.
    static void purgeConfiguration();

    ~GxConfiguration() override;
    bool init();
    // Reads the GL's names, limits and extensions into the fields and the "gl." keys. The GL context
    // must be current.
    void gatherGPUInfo();

    // Whether the GL extension text names name anywhere; false while there is no extension text.
    bool checkForGLExtension(const char* name) const;
    int getMaxTextureSize() const { return m_maxTextureSize; }
    bool supportsNPOT() const { return m_supportsNPOT; }
    bool supportsPVRTC() const { return m_supportsPVRTC; }
    bool supportsBGRA8888() const { return m_supportsBGRA8888; }

    // The stored text when key holds a GxString, else defaultValue.
    const char* getCString(const char* key, const char* defaultValue = nullptr) const;
    // A GxBool's value, or a GxString read by GxString::boolValue; else defaultValue.
    bool getBool(const char* key, bool defaultValue = false) const;
    // A GxDouble's or GxInteger's value, or a GxString read by GxString::doubleValue; else defaultValue.
    double getNumber(const char* key, double defaultValue = 0.0) const;

private:
    GxConfiguration() = default;
    GxObject* valueForKey(const char* key) const;

    int m_maxTextureSize = 0;
    bool m_supportsPVRTC = false;
    bool m_supportsNPOT = false;
    bool m_supportsBGRA8888 = false;
    bool m_supportsDiscardFramebuffer = false;
    bool m_supportsShareableVAO = false;
    int m_maxSamplesAllowed = 0;
    int m_maxTextureUnits = 0;
    std::string m_glExtensions;
    GxDictionary* m_valueDict = nullptr;
};

}  // namespace gx
