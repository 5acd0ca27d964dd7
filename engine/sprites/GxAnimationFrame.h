#pragma once

#include "engine/base/GxObject.h"

namespace gx {

class GxDictionary;
class GxSpriteFrame;

// One entry of an animation: a sprite frame shown for a number of the animation's time units, with an
// optional dictionary of user information.
class GxAnimationFrame : public GxObject {
public:
    GxAnimationFrame() = default;
    ~GxAnimationFrame() override;

    // A new frame the caller owns (or the zone's), with its own copy of the sprite frame and a deep copy
    // of the user information.
    GxObject* copyWithZone(GxZone* zone) override;

    virtual GxSpriteFrame* getSpriteFrame() { return m_spriteFrame; }
    virtual void setSpriteFrame(GxSpriteFrame* spriteFrame);
    virtual float getDelayUnits() { return m_delayUnits; }
    virtual void setDelayUnits(float delayUnits) { m_delayUnits = delayUnits; }
    virtual GxDictionary* getUserInfo() { return m_userInfo; }
    virtual void setUserInfo(GxDictionary* userInfo);

private:
    GxSpriteFrame* m_spriteFrame = nullptr;  // retained
    float m_delayUnits = 0.0f;
    GxDictionary* m_userInfo = nullptr;  // retained
};

}  // namespace gx
