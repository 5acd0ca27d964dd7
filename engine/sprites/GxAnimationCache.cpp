/*
 * Looks animations up by name in one retained dictionary. The constructor leaves the dictionary
 * null, so init has to run before any lookup; sharedAnimationCache does both in one step.
 */
#include "engine/sprites/GxAnimationCache.h"

#include "engine/base/GxDictionary.h"
#include "engine/sprites/GxAnimation.h"

namespace gx {

namespace {

GxAnimationCache* s_sharedAnimationCache = nullptr;

}  // namespace

GxAnimationCache* GxAnimationCache::sharedAnimationCache() {
    if (!s_sharedAnimationCache) {
        s_sharedAnimationCache = new GxAnimationCache();
        s_sharedAnimationCache->init();
    }
    return s_sharedAnimationCache;
}

void GxAnimationCache::purgeSharedAnimationCache() {
    gxReleaseNull(s_sharedAnimationCache);
}

GxAnimationCache::~GxAnimationCache() {
    gxReleaseNull(m_animations);
}

bool GxAnimationCache::init() {
    // Lets init run again: the old dictionary is let go and the cache starts empty.
    gxReleaseNull(m_animations);
    m_animations = new GxDictionary();
    return true;
}

GxAnimation* GxAnimationCache::animationByName(const char* name) {
    return name ? static_cast<GxAnimation*>(m_animations->objectForKey(name)) : nullptr;
}

}  // namespace gx
