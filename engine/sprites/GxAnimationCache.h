#pragma once

#include "engine/base/GxObject.h"

namespace gx {

class GxAnimation;
class GxDictionary;

// The process-wide store of animations by name. Nothing in the engine fills it yet, so every lookup
// answers null. Main thread only.
class GxAnimationCache : public GxObject {
public:
    static GxAnimationCache* sharedAnimationCache();
    static void purgeSharedAnimationCache();

    GxAnimationCache() = default;
    ~GxAnimationCache() override;

    bool init();
    GxAnimation* animationByName(const char* name);

private:
    GxDictionary* m_animations = nullptr;  // retained
};

}  // namespace gx
