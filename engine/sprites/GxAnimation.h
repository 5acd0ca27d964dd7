#pragma once

#include <cstdint>

#include "engine/base/GxObject.h"

namespace gx {

class GxArray;

// A list of animation frames, each shown for its number of time units, with the length of one unit in
// seconds, a loop count and whether the sprite gets its earlier frame back when the animation stops.
// Pure data: the animate action plays it.
class GxAnimation : public GxObject {
public:
    // Each sprite frame lasts one unit of delayPerUnit seconds; one loop, no restore. A null array gives
    // an animation without frames; the frames end at the first null element.
    static GxAnimation* createWithSpriteFrames(GxArray* spriteFrames, float delayPerUnit);
    // The animation frames are shared with the given array, not copied.
    static GxAnimation* create(GxArray* animationFrames, float delayPerUnit, std::uint32_t loops);

    GxAnimation() = default;
    ~GxAnimation() override;

    bool initWithSpriteFrames(GxArray* spriteFrames, float delayPerUnit);
    // The total delay units grow by the frames' units.
    bool initWithAnimationFrames(GxArray* animationFrames, float delayPerUnit, std::uint32_t loops);

    // A new animation the caller owns (or the zone's) sharing this one's animation frames.
    GxObject* copyWithZone(GxZone* zone) override;

    virtual float getTotalDelayUnits() { return m_totalDelayUnits; }
    virtual float getDelayPerUnit() { return m_delayPerUnit; }
    virtual void setDelayPerUnit(float delayPerUnit) { m_delayPerUnit = delayPerUnit; }
    // Seconds of one loop.
    virtual float getDuration() { return m_totalDelayUnits * m_delayPerUnit; }
    virtual GxArray* getFrames() { return m_frames; }
    // The total delay units are not computed again.
    virtual void setFrames(GxArray* frames);
    virtual bool getRestoreOriginalFrame() { return m_restoreOriginalFrame; }
    virtual void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    virtual std::uint32_t getLoops() { return m_loops; }
    virtual void setLoops(std::uint32_t loops) { m_loops = loops; }

private:
    float m_totalDelayUnits = 0.0f;
    float m_delayPerUnit = 0.0f;
    GxArray* m_frames = nullptr;  // retained
    bool m_restoreOriginalFrame = false;
    std::uint32_t m_loops = 0;
};

}  // namespace gx
