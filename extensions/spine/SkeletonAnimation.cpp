/*
 * Drives a skeleton's pose from an animation state built over the same skeleton data. Each update
 * advances that state, writes its pose into the skeleton and then rebuilds the world transforms,
 * which the base class reads when drawing. Track calls and listener setters pass straight to the
 * state, so they need initWithData to have succeeded first.
 */
#include "extensions/spine/SkeletonAnimation.h"

#include <utility>

#include "engine/base/GxRetainRef.h"
#include "extensions/spine/spAnimationState.h"
#include "extensions/spine/spSkeleton.h"

namespace spine {

SkeletonAnimation* SkeletonAnimation::createWithData(const spSkeletonData& data) {
    auto* animation = new SkeletonAnimation();
    return gx::gxAutoreleaseIfInit(animation, animation->initWithData(data));
}

SkeletonAnimation::SkeletonAnimation() = default;

// Defined here because the header only forward-declares spAnimationState, and unique_ptr needs the
// full type to delete it.
SkeletonAnimation::~SkeletonAnimation() = default;

bool SkeletonAnimation::initWithData(const spSkeletonData& data) {
    if (!SkeletonRenderer::initWithData(data)) {
        return false;
    }
    m_state = std::make_unique<spAnimationState>(data);
    return true;
}

// Listeners run inside each of the calls below; the node holds itself meanwhile, so a listener that lets
// go of the last other reference does not destroy it under the call.

void SkeletonAnimation::update(float dt) {
    const gx::GxRetainRef self(this);
    // The base applies the time scale itself, so it gets the raw dt: with dt 0.02 and scale 2,
    // skeleton and state both advance by 0.04.
    SkeletonRenderer::update(dt);
    const float scaled = dt * getTimeScale();
    m_state->update(scaled);
    spSkeleton& skeleton = *getSkeleton();
    m_state->apply(skeleton);
    // Must come after apply: the world transforms are derived from the pose it has just written.
    skeleton.updateWorldTransform();
}

spTrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const char* name, bool loop) {
    // A null name leaves the track as it was.
    if (!name) {
        return nullptr;
    }
    const gx::GxRetainRef self(this);
    return m_state->setAnimation(trackIndex, name, loop);
}

spTrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const {
    return m_state->getCurrent(trackIndex);
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    const gx::GxRetainRef self(this);
    m_state->clearTrack(trackIndex);
}

void SkeletonAnimation::clearTracks() {
    const gx::GxRetainRef self(this);
    m_state->clearTracks();
}

void SkeletonAnimation::setStartListener(std::function<void(int trackIndex)> listener) {
    m_state->startListener = std::move(listener);
}

void SkeletonAnimation::setEndListener(std::function<void(int trackIndex)> listener) {
    m_state->endListener = std::move(listener);
}

void SkeletonAnimation::setCompleteListener(std::function<void(int trackIndex, int loopCount)> listener) {
    m_state->completeListener = std::move(listener);
}

void SkeletonAnimation::setEventListener(std::function<void(int trackIndex, const spEvent* event)> listener) {
    m_state->eventListener = std::move(listener);
}

}  // namespace spine
