#pragma once

#include <string>

#include "Classes/ui/NewSKBaseSprite.h"

// A skeleton animation named by its skeleton ("Skeleton/<name>.json") and atlas folder
// ("SkeletonAtlas/<folder>/skeleton.atlas"): invisible until an animation starts; when one ends it is
// hidden (hide on end) and put back in its setup pose (reset on end), both set at creation. Typical use:
// create, set the flags, play, place, add to a parent, and have an "end" callback take it away.
class SKAnimationSprite : public NewSKBaseSprite {
public:
    // Null when either name is empty or the files cannot be read.
    static SKAnimationSprite* create(const std::string& skeletonName, const std::string& atlasName);

    bool init() override;
    bool prepareSkeletonFiles() override;

    virtual bool isHideOnEnd() const { return m_hideOnEnd; }
    virtual void setHideOnEnd(bool hide) { m_hideOnEnd = hide; }
    virtual bool isResetOnEnd() const { return m_resetOnEnd; }
    virtual void setResetOnEnd(bool reset) { m_resetOnEnd = reset; }

private:
    SKAnimationSprite(const std::string& skeletonName, const std::string& atlasName)
        : m_skeletonName(skeletonName), m_atlasName(atlasName) {}

    std::string m_skeletonName;
    std::string m_atlasName;
    bool m_hideOnEnd = true;
    bool m_resetOnEnd = true;
};
