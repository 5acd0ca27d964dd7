#include "Classes/cards/CLayerGetNewCardAnimation.h"

#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/GeneralImageBig.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxFadeOut.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxRotateTo.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr const char* kWhiteFramePicture = "wu_jiang_bai_kuang.png";
constexpr const char* kFlashPicture = "wu_jiang_flash.png";
const gx::GxPoint kCentre(480.0f, 360.0f);
// Where the card sits in the white frame, in the frame's own points.
const gx::GxPoint kCardInFrame(169.0f, 227.0f);
constexpr int kFrameZ = 2;
constexpr int kFlashZ = -1;
constexpr float kFrameStartScale = 0.5f;
// Two whole turns under the rotate-to rule, then one every kFlashTurnTime.
constexpr float kSpinAngle = 1080.0f;
constexpr float kFlashTurnTime = 8.0f;
constexpr float kFlashAngle = 720.0f;
constexpr float kFlashScale = 1.6f;
constexpr float kCrossFadeTime = 0.16f;

}  // namespace

gx::GxArray* CLayerGetNewCardAnimation::makeArgs(int generalId, int flag, gx::GxObject* completion) {
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(gx::GxInteger::create(generalId));
    args->addObject(gx::GxInteger::create(flag));
    if (completion) {
        args->addObject(completion);
    }
    return args;
}

CLayerGetNewCardAnimation* CLayerGetNewCardAnimation::create(gx::GxObject* args, int touchPriority) {
    auto* array = dynamic_cast<gx::GxArray*>(args);
    auto* general = array ? CommonUtils::argumentAt<gx::GxInteger>(array, 0) : nullptr;
    if (!general) {
        return nullptr;
    }
    auto* flag = CommonUtils::argumentAt<gx::GxInteger>(array, 1);
    auto* layer = new CLayerGetNewCardAnimation();
    layer->setPriority(touchPriority);
    return gx::gxAutoreleaseIfInit(layer, layer->init(general->getValue(), flag ? flag->getValue() : 0,
                                                      CommonUtils::argumentAt<gx::GxCallFuncO>(array, 2)));
}

bool CLayerGetNewCardAnimation::init(int generalId, int flag, gx::GxCallFuncO* completion) {
    if (!GxLayer::init()) {
        return false;
    }
    m_generalId = generalId;
    m_flag = flag != 0;
    m_completion = completion;
    return true;
}

void CLayerGetNewCardAnimation::onEnter() {
    GxLayer::onEnter();
    CAudio::getInstance()->playEffect("get_s");
    // Started here rather than when built: a running action holds its node, and a layer never shown
    // must neither be kept alive nor keep touches locked.
    if (!m_started) {
        m_started = true;
        start();
    }
}

void CLayerGetNewCardAnimation::onExit() {
    // Taken down before the reveal: no lock stays behind, and the caller that the completion holds is
    // let go.
    giveLockBack();
    unschedule(gx::gxSelector(&CLayerGetNewCardAnimation::reveal));
    unschedule(gx::gxSelector(&CLayerGetNewCardAnimation::onRevealed));
    m_completion = nullptr;
    GxLayer::onExit();
}

void CLayerGetNewCardAnimation::start() {
    // Made as they join the layer: an autoreleased sprite kept aside would be gone by then.
    m_whiteFrame = gx::GxSprite::create(kWhiteFramePicture);
    m_whiteFrame->setPosition(kCentre);
    m_whiteFrame->setScale(kFrameStartScale);
    addChild(m_whiteFrame, kFrameZ);
    m_whiteFrame->runAction(
        gx::makeSpawn(gx::GxRotateTo::create(kSpinTime, kSpinAngle), gx::GxScaleTo::create(kSpinTime, 1.0f)));
    // Both steps are timed from the start, so a slow frame at the reveal does not push the hand-over back.
    unschedule(gx::gxSelector(&CLayerGetNewCardAnimation::reveal));
    scheduleOnce(gx::gxSelector(&CLayerGetNewCardAnimation::reveal), kImageTime);
    scheduleOnce(gx::gxSelector(&CLayerGetNewCardAnimation::onRevealed), kRevealTime);
    CommonUtils::lockTouches();
    m_locked = true;
}

void CLayerGetNewCardAnimation::reveal(float) {
    m_cardImage = GeneralImageBig::create(m_generalId);
    if (m_cardImage) {
        m_cardImage->setPosition(kCardInFrame);
        m_whiteFrame->addChild(m_cardImage);
    }
    m_flash = gx::GxSprite::create(kFlashPicture);
    m_flash->setPosition(kCentre);
    m_flash->setOpacity(0);
    m_flash->setScale(kFlashScale);
    addChild(m_flash, kFlashZ);
    // Opacity does not cascade: the card stays while its frame fades.
    m_whiteFrame->runAction(gx::GxFadeOut::create(kCrossFadeTime));
    m_flash->runAction(gx::GxFadeIn::create(kCrossFadeTime));
    m_flash->runAction(gx::GxRepeatForever::create(gx::GxRotateTo::create(kFlashTurnTime, kFlashAngle)));
}

void CLayerGetNewCardAnimation::onRevealed(float) {
    // One long frame may bring both times at once: the card shows first.
    if (!m_flash) {
        unschedule(gx::gxSelector(&CLayerGetNewCardAnimation::reveal));
        reveal(0.0f);
    }
    m_revealed = true;
    GameGuideManager::getInstance()->trigger("popupView");
    giveLockBack();
    if (!m_completion.get()) {
        return;
    }
    // The completion may let this layer go; both are held until it returns.
    const gx::GxRetainRef self(this);
    const gx::GxRetainRef completion = m_completion;
    m_completion = nullptr;
    auto* run = static_cast<gx::GxCallFuncO*>(completion.get());
    run->setObject(gx::GxCallFunc::create(this, gx::gxSelector(&CLayerGetNewCardAnimation::close)));
    run->execute();
    // The caller keeps the close action if it wants it: the completion no longer holds it.
    run->setObject(nullptr);
}

void CLayerGetNewCardAnimation::close() {
    if (m_closing || !m_revealed) {
        return;
    }
    m_closing = true;
    if (m_cardImage) {
        m_cardImage->fadeOutAndRemove(kFadeTime);
        m_cardImage = nullptr;
    }
    m_flash->runAction(gx::GxFadeOut::create(kFadeTime));
    runAction(gx::makeSequence(gx::GxDelayTime::create(kRemoveAfter), gx::GxRemoveSelf::create(true)));
}

void CLayerGetNewCardAnimation::giveLockBack() {
    if (m_locked) {
        m_locked = false;
        CommonUtils::unlockTouches();
    }
}
