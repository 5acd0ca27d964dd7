#include "Classes/cards/CLayerGetNewCardAnimation.h"

#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/ui/BaseItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/nodes/GxLayerColor.h"

namespace {

constexpr float kCardScale = 2.0f;
const gx::gxColor4B kVeil{0, 0, 0, 204};

}  // namespace

gx::GxArray* CLayerGetNewCardAnimation::makeArgs(int generalId, int flag, gx::GxObject* extra) {
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(gx::GxInteger::create(generalId));
    args->addObject(gx::GxInteger::create(flag));
    if (extra) {
        args->addObject(extra);
    }
    return args;
}

CLayerGetNewCardAnimation* CLayerGetNewCardAnimation::create(gx::GxObject* args, int touchPriority) {
    auto* array = dynamic_cast<gx::GxArray*>(args);
    if (!array) {
        return nullptr;
    }
    auto* layer = new CLayerGetNewCardAnimation();
    return gx::gxAutoreleaseIfInit(layer, layer->initWithArgs(array, touchPriority));
}

bool CLayerGetNewCardAnimation::initWithArgs(gx::GxArray* args, int touchPriority) {
    auto* general = CommonUtils::argumentAt<gx::GxInteger>(args, 0);
    if (!general || !GxLayer::init()) {
        return false;
    }
    setTouchPriority(touchPriority);
    m_receiver = CommonUtils::argumentAt<gx::GxCallFuncO>(args, 2);
    m_veil = gx::GxLayerColor::create(kVeil, DESIGN_SIZE.width, DESIGN_SIZE.height);
    addChild(m_veil);
    BaseItemAvatar* card = BaseItemAvatar::create(general->getValue());
    card->setPosition(DESIGN_CENTER);
    card->setScale(kCardScale);
    addChild(card);
    return true;
}

void CLayerGetNewCardAnimation::onEnter() {
    GxLayer::onEnter();
    CAudio::getInstance()->playEffect("get_s");
    if (!m_handedOver && !m_locked) {
        CommonUtils::lockTouches();
        m_locked = true;
        runAction(gx::makeSequence(
            gx::GxDelayTime::create(kRevealTime),
            gx::GxCallFunc::create(this, gx::gxSelector(&CLayerGetNewCardAnimation::handOver))));
    }
}

void CLayerGetNewCardAnimation::onExit() {
    // Taken down mid-reveal: no lock stays behind, and the receiver (which may hold us) is let go.
    giveLockBack();
    m_receiver = nullptr;
    GxLayer::onExit();
}

void CLayerGetNewCardAnimation::giveLockBack() {
    if (m_locked) {
        m_locked = false;
        CommonUtils::unlockTouches();
    }
}

void CLayerGetNewCardAnimation::handOver() {
    m_handedOver = true;
    giveLockBack();
    auto* receiver = static_cast<gx::GxCallFuncO*>(m_receiver.get());
    if (!receiver) {
        return;
    }
    // Held: the receiver may let us go.
    gx::GxRetainRef self(this);
    gx::GxRetainRef held(receiver);
    receiver->setObject(gx::GxCallFunc::create(this, gx::gxSelector(&CLayerGetNewCardAnimation::fadeAway)));
    receiver->execute();
    // The receiver keeps the action if it wants it; neither holds the other any longer.
    receiver->setObject(nullptr);
    m_receiver = nullptr;
}

void CLayerGetNewCardAnimation::fadeAway() {
    m_veil->runAction(gx::GxFadeTo::create(kFadeTime, 0));
    runAction(gx::makeSequence(gx::GxDelayTime::create(kRemoveAfter), gx::GxRemoveSelf::create(true)));
}
