/*
 * Runs the play-cards button: two notifications light or dim it, and a targeted touch on its
 * picture calls the stored callback. Lighting, dimming and pressing all go through startPulse and
 * stopPulse, which share the two sprites and the two endless actions built in init. m_lit says
 * whether the button is offered, while m_pressed follows one touch from touchBegan to its end.
 * onEnter and onExit pair the touch and notification registrations, so the button reacts only
 * while it is on the stage.
 */
#include "Classes/battle/CButtonAttack.h"

#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/base/GxRetainRef.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr const char* kButtonPicture = "xin_zhan_dou_chu_pai_an.png";
constexpr const char* kHeldPicture = "xin_zhan_dou_chu_pai_an_down.png";
constexpr const char* kGlowPicture = "xin_zhan_dou_chu_pai_an_1.png";
constexpr const char* kClickSound = "click_01";
constexpr float kBeat = 0.4f;

}  // namespace

CButtonAttack* CButtonAttack::create(gx::GxObject* target, gx::GxCallFuncSelector callback) {
    auto* button = new CButtonAttack();
    if (!button->init(target, callback)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

// Each pointer is tested because init can fail before any of them is set. The button picture is
// not released here, since it is held only as a child.
CButtonAttack::~CButtonAttack() {
    if (m_glowSprite) {
        m_glowSprite->release();
    }
    if (m_pulseAction) {
        m_pulseAction->release();
    }
    if (m_glowAction) {
        m_glowAction->release();
    }
}

bool CButtonAttack::init(gx::GxObject* target, gx::GxCallFuncSelector callback) {
    if (!GxLayer::init()) {
        return false;
    }
    // Swells the glow to 1.08 and full opacity in 0.4 s, then back to 1.0 and invisible in another
    // 0.4 s. The pulse below has the same 0.8 s cycle, so the picture fades to 180 while the glow
    // rises.
    m_glowAction = gx::GxRepeatForever::create(
        gx::makeSequence(gx::makeSpawn(gx::GxScaleTo::create(kBeat, 1.08f), gx::GxFadeTo::create(kBeat, 255)),
                         gx::makeSpawn(gx::GxScaleTo::create(kBeat, 1.0f), gx::GxFadeTo::create(kBeat, 0))));
    m_pulseAction = gx::GxRepeatForever::create(
        gx::makeSequence(gx::GxFadeTo::create(kBeat, 180), gx::GxFadeTo::create(kBeat, 255)));
    // The factories return autoreleased actions, and stopping a sprite's actions drops the
    // runner's hold on them. These references keep both alive between a stop and the next start.
    m_glowAction->retain();
    m_pulseAction->retain();

    m_buttonSprite = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(kButtonPicture));
    addChild(m_buttonSprite);
    m_glowSprite = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(kGlowPicture));
    m_glowSprite->retain();
    const gx::GxSize size = m_buttonSprite->getContentSize();
    // The glow is a child of the picture, so its position counts from the picture's lower left
    // corner; half the width and height centres it.
    m_glowSprite->setPosition(gx::GxPoint(size.width / 2, size.height / 2));
    m_glowSprite->setOpacity(0);
    m_buttonSprite->addChild(m_glowSprite);

    m_pressed = false;
    m_target = target;
    m_callback = callback;
    return true;
}

void CButtonAttack::onEnter() {
    GxLayer::onEnter();
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
    gx::GxNotificationCenter* centre = gx::GxNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, gx::gxSelector(&CButtonAttack::onLight), NOTICE_ATTACK_BUTTON_LIGHT, nullptr);
    centre->addObserver(this, gx::gxSelector(&CButtonAttack::onDim), NOTICE_ATTACK_BUTTON_DIM, nullptr);
    startPulse();
    // Entering the stage always ends hidden and unlit, even if the button left it lit; a new light
    // notification is needed to show it.
    dim();
}

void CButtonAttack::onExit() {
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    gx::GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    GxLayer::onExit();
}

void CButtonAttack::light() {
    // Repeated light notices while the button is lit would otherwise restart the pulse from its
    // beginning each time, or start it under a finger that is holding the button.
    if (m_lit) {
        return;
    }
    startPulse();
    setVisible(true);
    m_lit = true;
}

void CButtonAttack::dim() {
    // A touch may still be down at this point. It is not cancelled here, but touchEnded tests the
    // visibility again, so lifting the finger from a dimmed button calls nothing.
    setVisible(false);
    m_lit = false;
    stopPulse();
    m_buttonSprite->setDisplayFrame(CommonUtils::getSpriteFrame(kButtonPicture));
}

void CButtonAttack::startPulse() {
    // The same two actions go back on the same sprites: a copy still running would fight the new one.
    m_glowSprite->stopAllActions();
    m_buttonSprite->stopAllActions();
    m_glowSprite->runAction(m_glowAction);
    m_buttonSprite->runAction(m_pulseAction);
}

void CButtonAttack::stopPulse() {
    m_glowSprite->stopAllActions();
    m_glowSprite->setOpacity(0);
    m_buttonSprite->stopAllActions();
    m_buttonSprite->setOpacity(255);
}

bool CButtonAttack::isOnButton(gx::GxTouch* touch) {
    // Both sides are in this layer's space: the bounding box is given in the parent's coordinates,
    // and the layer is the picture's parent.
    return m_buttonSprite->boundingBox().containsPoint(convertTouchToNodeSpace(touch));
}

bool CButtonAttack::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    if (!isOnButton(touch)) {
        m_pressed = false;
        return false;
    }
    // Hiding the layer does not unregister it from the dispatcher, so visibility has to be tested
    // here; returning false leaves the touch unclaimed.
    m_pressed = isVisible();
    if (m_pressed) {
        // The pulse stops first so that the held picture shows at full opacity without the glow.
        stopPulse();
        m_buttonSprite->setDisplayFrame(CommonUtils::getSpriteFrame(kHeldPicture));
    }
    return m_pressed;
}

void CButtonAttack::touchEnded(gx::GxTouch* touch, gx::GxEvent*) {
    m_pressed = false;
    m_buttonSprite->setDisplayFrame(CommonUtils::getSpriteFrame(kButtonPicture));
    if (isVisible() && isOnButton(touch)) {
        // The turn the callback sends may take the screen, and the button, down before it returns.
        const gx::GxRetainRef self(this);
        // Both halves of the callback are needed for the call, but the click sounds either way.
        if (m_target && m_callback) {
            (m_target->*m_callback)();
        }
        CAudio::getInstance()->playEffect(kClickSound);
        return;
    }
    // Slid off: the pulse comes back only on a button still lit; one dimmed meanwhile stays still.
    if (m_lit) {
        startPulse();
    }
}

void CButtonAttack::touchCancelled(gx::GxTouch*, gx::GxEvent*) {
    m_pressed = false;
    m_buttonSprite->setDisplayFrame(CommonUtils::getSpriteFrame(kButtonPicture));
}
