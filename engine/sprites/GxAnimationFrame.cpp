#include "engine/sprites/GxAnimationFrame.h"

#include "engine/base/GxDictionary.h"
#include "engine/sprites/GxSpriteFrame.h"

namespace gx {

GxAnimationFrame::~GxAnimationFrame() {
    gxReleaseNull(m_spriteFrame);
    gxReleaseNull(m_userInfo);
}

GxObject* GxAnimationFrame::copyWithZone(GxZone* zone) {
    GxAnimationFrame* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<GxAnimationFrame*>(zone->m_copyObject);
    } else {
        copy = new GxAnimationFrame();
    }
    GxObject* spriteFrame = m_spriteFrame ? m_spriteFrame->copy() : nullptr;
    if (spriteFrame) {
        spriteFrame->autorelease();
    }
    copy->setSpriteFrame(static_cast<GxSpriteFrame*>(spriteFrame));
    copy->setDelayUnits(m_delayUnits);
    GxObject* userInfo = m_userInfo ? m_userInfo->copy() : nullptr;
    if (userInfo) {
        userInfo->autorelease();
    }
    copy->setUserInfo(static_cast<GxDictionary*>(userInfo));
    return copy;
}

void GxAnimationFrame::setSpriteFrame(GxSpriteFrame* spriteFrame) {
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
