#pragma once

#include <vector>

#include "engine/actions/GxActionInterval.h"

namespace gx {

class GxAnimation;
class GxSprite;
class GxSpriteFrame;

// Shows the frames of an animation on a sprite, each from the moment the loop time reaches the sum of
// the delays before it, for the animation's number of loops. With the animation's restore flag the
// sprite gets back the frame it showed at start when the action stops (at its end, or when the sequence
// holding it moves on or stops); removing the action does not stop it. A target that is not a sprite is
// left alone. The frame times are fixed when the action is made: the animation's frames must not change
// afterwards (frames added later are not shown).
class GxAnimate : public GxActionInterval {
public:
    // Null when animation is.
    static GxAnimate* create(GxAnimation* animation);

    ~GxAnimate() override;

    bool initWithAnimation(GxAnimation* animation);

    // An animate of a copy of the animation (which shares its frames).
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    void stop() override;
    void update(float t) override;
    // An animate of copies of the frames in reverse order, with the same delay per unit, loops and
    // restore flag.
    GxAnimate* reverse() override;

    virtual GxAnimation* getAnimation();
    // Retains the new animation, then releases the old one.
    virtual void setAnimation(GxAnimation* animation);

private:
    GxAnimation* m_animation = nullptr;  // retained
    // Per frame, the time within one loop (0..1) from which it is shown.
    std::vector<float> m_splitTimes;
    int m_nextFrame = 0;
    GxSpriteFrame* m_origFrame = nullptr;  // retained
    unsigned int m_executedLoops = 0;
    GxSprite* m_sprite = nullptr;
};

}  // namespace gx
