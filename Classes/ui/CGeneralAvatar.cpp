/*
 * Puts a general's battle figure on a layer and plays short pieces over it as further children:
 * rising labels and frame animations that remove themselves. The effects do not use the figure, so
 * they also work for a general that has none. Both effect methods take their sprite from
 * makeFrameAnimation and hand it to addEffect, which places it and passes over a null one.
 */
#include "Classes/ui/CGeneralAvatar.h"

#include "Classes/ui/FrameAnimationSprite.h"

#include "Classes/shell/ScreenDoors.h"
#include "Classes/ui/NewSKPlayerSprite.h"
#include "Classes/ui/OutlinedLabel.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxFadeOut.h"
#include "engine/actions/GxMoveBy.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxRetainRef.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"

namespace {

// Outside battle a general's figure faces as authored.
constexpr int kFacingAuthored = 2;
// An index counted from 0, so the number of frames asked for is one more: 14.
constexpr int kLastEffectFrame = 13;
const gx::gxColor3B kGainColour{47, 216, 73};
const gx::GxPoint kEffectPosition(-12.0f, -18.0f);

}  // namespace

CGeneralAvatar* CGeneralAvatar::create(int generalId) {
    auto* avatar = new CGeneralAvatar();
    return gx::gxAutoreleaseIfInit(avatar, avatar->initWithGeneral(generalId));
}

bool CGeneralAvatar::initWithGeneral(int generalId) {
    if (!GxLayer::init()) {
        return false;
    }
    // No figure is not a failure: the layer is still created, and m_figure has to be tested before
    // use.
    m_figure = BattleFigures::createGeneralFigure(generalId);
    if (m_figure) {
        m_figure->setPosition(gx::GxPoint(0.0f, 0.0f));
        addChild(m_figure);
        m_figure->setFacing(kFacingAuthored);
    }
    return true;
}

bool CGeneralAvatar::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CGeneralAvatar::touchMoved(gx::GxTouch*, gx::GxEvent*) {}

void CGeneralAvatar::touchEnded(gx::GxTouch*, gx::GxEvent*) {}

void CGeneralAvatar::showAttributeGains(const std::vector<std::string>& texts) {
    for (size_t i = 0; i < texts.size(); ++i) {
        // With three texts the starts are 0, 0.2 and 0.4 s; the third label fades from 1.15 to 1.4
        // s, just as its rise ends.
        const float start = static_cast<float>(i) * 0.2f;
        gx::GxLabelTTF* label = OutlinedLabel::create(texts[i], kGainColour);
        label->setPosition(gx::GxPoint(0.0f, 10.0f));
        label->setOpacity(0);
        addChild(label);
        // Opacity 0 hides the label during its delay; the fade of zero length then shows it at
        // once.
        label->runAction(gx::makeSequence(gx::GxDelayTime::create(start), gx::GxFadeIn::create(0.0f),
                                          gx::GxMoveBy::create(1.0f, gx::GxPoint(0.0f, 130.0f))));
        label->runAction(
            gx::makeSequence(gx::GxDelayTime::create(start + 0.75f), gx::GxFadeOut::create(0.25f)));
    }
}

void CGeneralAvatar::playLevelUpEffect() {
    addEffect(makeFrameAnimation("shengji", nullptr, "_", 0.08f));
}

void CGeneralAvatar::playStarUpEffect(gx::GxCallFunc* done) {
    addEffect(makeFrameAnimation("shengxing", done, "_", 0.04f));
}

void CGeneralAvatar::playRandomAttack() {
    if (m_figure) {
        m_figure->playRandomAttack();
    }
}

void CGeneralAvatar::addEffect(gx::GxSprite* effect) {
    if (!effect) {
        return;
    }
    // Anchored at the bottom centre, so frames of any height stand on the same point.
    effect->setAnchorPoint(gx::GxPoint(0.5f, 0.0f));
    effect->setPosition(kEffectPosition);
    addChild(effect);
}

gx::GxSprite* CGeneralAvatar::makeFrameAnimation(const std::string& name, gx::GxCallFunc* done,
                                                 const std::string& separator, float delayPerFrame) {
    // Held: run at once, done may take its owner down.
    gx::GxRetainRef held(done);
    // done after the removal: whoever waits for it finds the effect gone.
    gx::GxSprite* sprite = createFrameAnimationSprite(name, kLastEffectFrame + 1, 1,
                                                      gx::makeSequence(gx::GxRemoveSelf::create(true), done),
                                                      separator, delayPerFrame, false);
    // Without a sprite there is no sequence to reach done, and whoever waits for it would wait for
    // good.
    if (!sprite && done) {
        done->execute();
    }
    return sprite;
}
