/*
 * Turns the progress of an interval action into frame changes on a sprite. initWithAnimation fixes
 * the duration and the split times, startWithTarget finds the sprite and resets the counters, and
 * update shows frames from m_nextFrame on. The counters carry over between updates, so within a
 * run time must not go backwards. stop puts back the frame saved at start if the animation asks
 * for it.
 */
#include "engine/actions/GxAnimate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/base/GxArray.h"
#include "engine/sprites/GxAnimation.h"
#include "engine/sprites/GxAnimationFrame.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteFrame.h"

namespace gx {

GxAnimate* GxAnimate::create(GxAnimation* animation) {
    auto* action = new GxAnimate();
    return gxAutoreleaseIfInit(action, action->initWithAnimation(animation));
}

GxAnimate::~GxAnimate() {
    gxReleaseNull(m_animation);
    gxReleaseNull(m_origFrame);
}

bool GxAnimate::initWithAnimation(GxAnimation* animation) {
    if (!animation) {
        return false;
    }
    initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
    m_nextFrame = 0;
    setAnimation(animation);
    gxReleaseNull(m_origFrame);
    m_executedLoops = 0;

    // A frame's share of the loop is its delay units over the total: the same as its delay in seconds
    // over the loop's seconds, but without dividing by a loop of 0 s (no delay per unit), which would
    // make every split time NaN and show no frame at all.
    const float totalUnits = animation->getTotalDelayUnits();
    float accumulatedUnits = 0.0f;
    m_splitTimes.clear();
    for (auto* frame : GxArrayOf<GxAnimationFrame>(animation->getFrames())) {
        // Stored before the frame's own delay is added, so the first frame starts at 0: delays of
        // 1, 2 and 1 units with a total of 4 give 0, 0.25 and 0.75.
        m_splitTimes.push_back(totalUnits > 0.0f ? accumulatedUnits / totalUnits : 0.0f);
        accumulatedUnits += frame->getDelayUnits();
    }
    return true;
}

GxObject* GxAnimate::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxAnimate>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    copy->initWithAnimation(gxAutoreleasedCopy(m_animation));
    return copy;
}

void GxAnimate::startWithTarget(GxNode* target) {
    GxActionInterval::startWithTarget(target);
    m_sprite = dynamic_cast<GxSprite*>(target);
    gxReleaseNull(m_origFrame);
    if (m_sprite && m_animation->getRestoreOriginalFrame()) {
        gxAssignRetained(m_origFrame, m_sprite->displayFrame());
    }
    m_nextFrame = 0;
    m_executedLoops = 0;
}

void GxAnimate::stop() {
    if (m_sprite && getTarget() && m_animation->getRestoreOriginalFrame()) {
        m_sprite->setDisplayFrame(m_origFrame);
    }
    // The sprite is not retained, so the pointer is dropped here; update then does nothing until
    // the next start.
    m_sprite = nullptr;
    GxActionInterval::stop();
}

void GxAnimate::update(float t) {
    if (!m_sprite || !getTarget()) {
        return;
    }
    if (t < 1.0f) {
        // With 2 loops, t = 0.75 becomes 1.5: the second loop has begun and fmod leaves 0.5 as the
        // time within it. t = 1 skips this, because fmod would turn it into 0 and hold back the
        // last frames.
        t *= static_cast<float>(m_animation->getLoops());
        // A new loop shows its frames from the first again.
        if (static_cast<unsigned int>(t) > m_executedLoops) {
            m_nextFrame = 0;
            ++m_executedLoops;
        }
        t = std::fmod(t, 1.0f);
    }
    GxArray* frames = m_animation->getFrames();
    if (!frames) {
        return;
    }
    const int count = static_cast<int>(std::min<std::size_t>(frames->count(), m_splitTimes.size()));
    // Each frame that came due since the last update is set in turn, so after a long step the
    // sprite ends on the latest one.
    for (int i = m_nextFrame; i < count; ++i) {
        if (m_splitTimes[i] > t) {
            break;
        }
        m_sprite->setDisplayFrame(static_cast<GxAnimationFrame*>(frames->objectAtIndex(i))->getSpriteFrame());
        m_nextFrame = i + 1;
    }
}

GxAnimate* GxAnimate::reverse() {
    GxArray* reversed = GxArray::create();
    for (auto* frame : GxArrayOf<GxAnimationFrame>(m_animation->getFrames())) {
        GxObject* copy = frame->copy();
        // Inserting at the front reverses the order: A, B, C becomes C, B, A.
        reversed->insertObject(copy, 0);
        copy->release();
    }
    GxAnimation* animation =
        GxAnimation::create(reversed, m_animation->getDelayPerUnit(), m_animation->getLoops());
    animation->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return create(animation);
}

GxAnimation* GxAnimate::getAnimation() {
    return m_animation;
}

void GxAnimate::setAnimation(GxAnimation* animation) {
    gxAssignRetained(m_animation, animation);
}

}  // namespace gx
