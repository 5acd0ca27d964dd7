#include "engine/services/GxConfiguration.h"

#include <cstring>

#include "engine/base/GxBool.h"
#include "engine/base/GxDictionary.h"
#include "engine/base/GxDouble.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "engine/services/GxVersion.h"

namespace gx {

namespace {
GxConfiguration* s_sharedConfiguration = nullptr;
}  // namespace

GxConfiguration* GxConfiguration::sharedConfiguration() {
    if (!s_sharedConfiguration) {
        s_sharedConfiguration = new GxConfiguration;
        s_sharedConfiguration->init();
    }
    return s_sharedConfiguration;
}

void GxConfiguration::purgeConfiguration() {
    gxReleaseNull(s_sharedConfiguration);
}

GxConfiguration::~GxConfiguration() {
    gxReleaseNull(m_valueDict);
}

bool GxConfiguration::init() {
    gxAssignRetained(m_valueDict, GxDictionary::create());
    m_valueDict->setObject(GxString::create(gxVersion()), "gx.version");
    m_valueDict->setObject(GxBool::create(false), "gx.compiled_with_profiler");
    m_valueDict->setObject(GxBool::create(true), "gx.compiled_with_gl_state_cache");
    return true;
}

bool GxConfiguration::checkForGLExtension(const char* name) const {
    return m_glExtensions && name && std::strstr(m_glExtensions, name) != nullptr;
}

const char* GxConfiguration::getCString(const char* key, const char* defaultValue) const {
    if (auto* text = dynamic_cast<GxString*>(valueForKey(key))) {
        return text->getCString();
    }
    return defaultValue;
}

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
