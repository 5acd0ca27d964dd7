/*
 * Builds animations from bare sprite frames or from ready animation frames and adds up the delay
 * units their duration is computed from. Both initialisers install a fresh array through setFrames
 * before they count units. A copy runs through the second initialiser, so it has its own array but
 * the same frame objects.
 */
#include "engine/sprites/GxAnimation.h"

#include "engine/base/GxArray.h"
#include "engine/sprites/GxAnimationFrame.h"
#include "engine/sprites/GxSpriteFrame.h"

namespace gx {

GxAnimation* GxAnimation::createWithSpriteFrames(GxArray* spriteFrames, float delayPerUnit) {
    auto* animation = new GxAnimation();
    return gxAutoreleaseIfInit(animation, animation->initWithSpriteFrames(spriteFrames, delayPerUnit));
}

GxAnimation* GxAnimation::create(GxArray* animationFrames, float delayPerUnit, std::uint32_t loops) {
    auto* animation = new GxAnimation();
    return gxAutoreleaseIfInit(animation,
                               animation->initWithAnimationFrames(animationFrames, delayPerUnit, loops));
}

GxAnimation::~GxAnimation() {
    gxReleaseNull(m_frames);
}

bool GxAnimation::initWithSpriteFrames(GxArray* spriteFrames, float delayPerUnit) {
    m_loops = 1;
    m_delayPerUnit = delayPerUnit;
    setFrames(GxArray::create());
    if (!spriteFrames) {
        return true;
    }
    for (auto* spriteFrame : GxArrayOf<GxSpriteFrame>(spriteFrames)) {
        auto* frame = new GxAnimationFrame();
        frame->setSpriteFrame(spriteFrame);
        frame->setDelayUnits(1.0f);
        frame->setUserInfo(nullptr);
        m_frames->addObject(frame);
        // Drops the creation reference; the array keeps the frame alive from here.
        frame->release();
        // Ten sprite frames at 0.1 seconds a unit make 10 units and a duration of 1 second.
        m_totalDelayUnits += 1.0f;
    }
    return true;
}

bool GxAnimation::initWithAnimationFrames(GxArray* animationFrames, float delayPerUnit, std::uint32_t loops) {
    m_delayPerUnit = delayPerUnit;
    m_loops = loops;
    // A shallow copy: GxArray's own copy would copy every frame, and the frames are meant to be shared.
    GxArray* frames = GxArray::create();
    if (animationFrames) {
        frames->addObjectsFromArray(animationFrames);
    }
    setFrames(frames);
    for (auto* frame : GxArrayOf<GxAnimationFrame>(m_frames)) {
        // Frames of 1, 2 and 1.5 units add 4.5; at 0.2 seconds a unit one loop lasts 0.9 seconds.
        m_totalDelayUnits += frame->getDelayUnits();
    }
    return true;
}

GxObject* GxAnimation::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxAnimation>(zone);
    copy->initWithAnimationFrames(m_frames, m_delayPerUnit, m_loops);
    // The initialiser does not take this flag, so without this line the copy would lose it.
    copy->setRestoreOriginalFrame(m_restoreOriginalFrame);
    return copy;
}

void GxAnimation::setFrames(GxArray* frames) {
    if (frames != m_frames) {
        gxAssignRetained(m_frames, frames);
    }
}

}  // namespace gx
