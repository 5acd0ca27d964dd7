/*
 * Loads a sheet, gathers its numbered frames and hands back a new sprite that already carries the
 * animation but has no parent yet; the caller must add it to the scene.
 */
#include "Classes/ui/FrameAnimationSprite.h"

#include "Classes/base/TextUtils.h"
#include "engine/actions/GxAnimate.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxArray.h"
#include "engine/sprites/GxAnimation.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "engine/sprites/GxSpriteFrameCache.h"

gx::GxSprite* createFrameAnimationSprite(const std::string& name, int frameCount, unsigned int loops,
                                         gx::GxFiniteTimeAction* completion, const std::string& separator,
                                         float delay, bool removeWhenDone) {
    gx::GxSpriteFrameCache* cache = gx::GxSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile((name + ".plist").c_str());
    gx::GxArray* frames = gx::GxArray::create();
    for (int k = 0; k < frameCount; ++k) {
        // Each frame left out shortens the run: 3 frames at a delay of 0.1 over 2 loops last 0.6
        // s, but 0.4 s when one is missing.
        if (gx::GxSpriteFrame* frame =
                cache->spriteFrameByName((name + separator + intToString(k) + ".png").c_str())) {
            frames->addObject(frame);
        }
    }
    // Frame 0 is what the sprite shows from the start. Without it the function leaves before any
    // action is made, so the completion never runs, and a caller that waits for it must handle the
    // null itself.
    gx::GxSpriteFrame* first = cache->spriteFrameByName((name + separator + "0.png").c_str());
    if (!first) {
        return nullptr;
    }
    gx::GxAnimation* animation = gx::GxAnimation::createWithSpriteFrames(frames, delay);
    animation->setLoops(loops);
    gx::GxSprite* sprite = gx::GxSprite::createWithSpriteFrame(first);
    // The completion runs before the removal, which cleans the sprite up and would stop it.
    sprite->runAction(gx::makeSequence(gx::GxAnimate::create(animation), completion,
                                       removeWhenDone ? gx::GxRemoveSelf::create(true) : nullptr));
    return sprite;
}
