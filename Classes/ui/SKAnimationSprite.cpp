/*
 * Turns two names into file paths and ties the sprite's visibility to its animation events. init
 * hides the sprite only after the base class has succeeded, then registers the start and end
 * callbacks. The end callback reads the flags when it runs, so flags set after creation still
 * count.
 */
#include "Classes/ui/SKAnimationSprite.h"

#include "Classes/shell/SkeletonRefAnimation.h"
#include "engine/base/GxObject.h"

SKAnimationSprite* SKAnimationSprite::create(const std::string& skeletonName, const std::string& atlasName) {
    auto* sprite = new SKAnimationSprite(skeletonName, atlasName);
    return gx::gxAutoreleaseIfInit(sprite, sprite->init());
}

bool SKAnimationSprite::prepareSkeletonFiles() {
    // Refused before any path is built: an empty skeleton name would give "Skeleton/.json".
    if (m_skeletonName.empty() || m_atlasName.empty()) {
        return false;
    }
    m_skeletonFile = "Skeleton/" + m_skeletonName + ".json";
    m_atlasFile = "SkeletonAtlas/" + m_atlasName + "/skeleton.atlas";
    return true;
}

bool SKAnimationSprite::init() {
    if (!NewSKBaseSprite::init()) {
        return false;
    }
    setVisible(false);
    addAnimationEventCallback(
        kEventStart, [](NewSKBaseSprite* sprite) { sprite->setVisible(true); }, true);
    addAnimationEventCallback(
        kEventEnd,
        [](NewSKBaseSprite* sprite) {
            // The cast relies on the event handing over the sprite it was registered on.
            auto* animation = static_cast<SKAnimationSprite*>(sprite);
            if (animation->m_hideOnEnd) {
                animation->setVisible(false);
            }
            if (animation->m_resetOnEnd) {
                animation->getSkeleton()->setToSetupPose();
            }
        },
        true);
    return true;
}
