/*
 * Holds a sprite frame and a dictionary through retaining setters. Copying a frame copies both
 * members, hands the copies to those setters and then drops the creation references, so that they
 * live exactly as long as their holders need them.
 */
#include "engine/sprites/GxAnimationFrame.h"

#include "engine/base/GxDictionary.h"
#include "engine/sprites/GxSpriteFrame.h"

namespace gx {

GxAnimationFrame::~GxAnimationFrame() {
    gxReleaseNull(m_spriteFrame);
    gxReleaseNull(m_userInfo);
}

GxObject* GxAnimationFrame::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxAnimationFrame>(zone);
    // A missing member stays missing in the copy, as copy cannot be called on null.
    GxObject* spriteFrame = m_spriteFrame ? m_spriteFrame->copy() : nullptr;
    copy->setSpriteFrame(static_cast<GxSpriteFrame*>(spriteFrame));
    copy->setDelayUnits(m_delayUnits);
    GxObject* userInfo = m_userInfo ? m_userInfo->copy() : nullptr;
    copy->setUserInfo(static_cast<GxDictionary*>(userInfo));
    // The copies' creation references: the setters hold their own.
    gxReleaseNull(spriteFrame);
    gxReleaseNull(userInfo);
    return copy;
}

void GxAnimationFrame::setSpriteFrame(GxSpriteFrame* spriteFrame) {
    // Setting the frame already held leaves the reference count alone.
    if (spriteFrame != m_spriteFrame) {
        gxAssignRetained(m_spriteFrame, spriteFrame);
    }
}

void GxAnimationFrame::setUserInfo(GxDictionary* userInfo) {
    if (userInfo != m_userInfo) {
        gxAssignRetained(m_userInfo, userInfo);
    }
}

}  // namespace gx
