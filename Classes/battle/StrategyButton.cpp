/*
 * Builds a tappable button with a points bar below it and keeps the bar in step with the battle's
 * points. The bar changes in two ways: moveBar animates the bar itself, while spend and regain
 * play a flash through a clip node and set the bar once from a delayed onStepTo. m_shownValue
 * links them, since playConsume and playRestore take their amount from its difference to the
 * battle's points. The label follows separately, by polling the bar. The shared s_current is set
 * in onEnter and cleared in onExit.
 */
#include "Classes/battle/StrategyButton.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/FrameAnimationSprite.h"
#include "engine/GxDirector.h"
#include "engine/nodes/GxLayer.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxHide.h"
#include "engine/actions/GxProgressFromTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxShow.h"
#include "engine/actions/GxTargetedAction.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxRetainRef.h"
#include "engine/clipping/GxClipNode.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/progress/GxProgressTimer.h"
#include "engine/sprites/GxSprite.h"

namespace {

StrategyButton* s_current = nullptr;

constexpr int kFullPoints = 100;
constexpr float kShortestMove = 0.2f;
constexpr float kLabelPeriod = 0.1f;
// The spend flash, and how long after it starts the bar drops.
constexpr const char* kSpendAnimation = "sp_remove";
constexpr int kSpendFrames = 14;
constexpr float kSpendFrameTime = 0.05f;
constexpr float kSpendStep = 0.1f;
// The regain flash, and how long after it starts the bar rises.
constexpr const char* kRegainAnimation = "sp_recover";
constexpr int kRegainFrames = 19;
constexpr float kRegainFrameTime = 1.0f / 30.0f;
constexpr float kRegainStep = 0.3f;

int heldToPoints(int points) {
    return std::clamp(points, 0, kFullPoints);
}

int battlePoints() {
    return NewBattleData::getInstance()->getStrategyGauge();
}

}  // namespace

StrategyButton* StrategyButton::create() {
    auto* button = new StrategyButton();
    return gx::gxAutoreleaseIfInit(button, button->init());
}

StrategyButton* StrategyButton::getCurrent() {
    return s_current;
}

bool StrategyButton::init() {
    if (!GxNode::init()) {
        return false;
    }
    m_button = CommonUtils::getImageButton("xin_zhan_dou_fa_shu_an.png", "xin_zhan_dou_fa_shu_an_down.png",
                                           [this] { onTap(); });
    // The bar's place is derived from the button's touch size, so nothing further is built without
    // a button.
    if (!m_button) {
        return false;
    }
    m_button->setTouchPriority(kTouchPriority);
    m_button->setSwallowTouches(true);
    addChild(m_button);

    // The bar hangs 15 below the button's lower edge: a touch height of 80 gives y = -40 - 15 =
    // -55.
    const gx::GxPoint barAt(0.0f, -m_button->getTouchSize().height / 2.0f - 15.0f);
    // Must stay the second child added, because getOpacity reads child 1. Being added before the
    // frame and the fill also keeps it behind them.
    m_highlight = gx::GxSprite::create("xin_zhan_dou_fa_shu_xue_cao_2.png");
    m_highlight->setPosition(barAt);
    m_highlight->setVisible(false);
    addChild(m_highlight);
    gx::GxSprite* frame = gx::GxSprite::create("xin_zhan_dou_fa_shu_xue_cao.png");
    frame->setPosition(barAt);
    addChild(frame);
    gx::GxSprite* fill = gx::GxSprite::create("xin_zhan_dou_fa_shu_xue_cao_1.png");
    m_bar = gx::GxProgressTimer::create(fill);
    m_bar->setType(gx::kGxProgressTimerTypeBar);
    // Midpoint x 0 with a change rate along x alone makes the bar fill from left to right at full
    // height.
    m_bar->setMidpoint(gx::GxPoint(0.0f, 0.5f));
    m_bar->setBarChangeRate(gx::GxPoint(1.0f, 0.0f));
    m_bar->setPosition(barAt);
    m_bar->setPercentage(0.0f);
    addChild(m_bar);
    // Starts with no width, so a flash shows nothing until openClip widens it; the height set here
    // is the one openClip keeps.
    m_clip = gx::GxClipNode::create(gx::GxSize(0.0f, m_highlight->getContentSize().height));
    m_clip->setPosition(barAt);
    addChild(m_clip);
    // spend and regain use this width to turn points into x positions on the bar.
    m_barWidth = fill->getContentSize().width;
    m_label = gx::GxLabelBMFont::create("0%", "skill_number.fnt");
    if (m_label) {
        m_label->setPosition(gx::GxPoint(barAt.x, barAt.y - 5.0f));
        addChild(m_label);
    }
    // The progress action changes the bar without telling this class, so the label has to look at
    // it regularly.
    schedule(gx::gxSelector(&StrategyButton::updateLabel), kLabelPeriod);
    return true;
}

void StrategyButton::onEnter() {
    GxNode::onEnter();
    if (s_current && s_current != this) {
        // Not now: this enter may be part of the walk of the parent both share.
        s_current->setVisible(false);
        // The reference keeps the old button alive until the delayed call has taken it off its
        // parent.
        const gx::GxRetainRef previous(s_current);
        gx::GxDirector::sharedDirector()->performAfterDelay(
            [previous] { static_cast<gx::GxNode*>(previous.get())->removeFromParent(); }, 0.0f);
    }
    s_current = this;
    // The bar travels from whatever it shows, 0 on a new button, to the battle's present points.
    setValue(battlePoints());
}

void StrategyButton::onExit() {
    // A replaced button leaves the scene after its successor has registered itself, so it must not
    // clear the successor's entry.
    if (s_current == this) {
        s_current = nullptr;
    }
    GxNode::onExit();
}

std::uint8_t StrategyButton::getOpacity() const {
    return gx::gxOpacityOfChild(const_cast<StrategyButton*>(this), 1);
}

void StrategyButton::setOpacity(std::uint8_t opacity) {
    gx::gxSetOpacityBelow(this, opacity);
}

void StrategyButton::onTap() {
    WindowManager* windows = WindowManager::getInstance();
    gx::GxNode* page = windows->getCurrentSceneNode();
    // Looks for the tag that is set on the window below, so a tap while such a window is on the
    // page neither opens another nor triggers the guide.
    if (!page || page->getChildByTag(kWindowTag)) {
        return;
    }
    GameGuideManager::getInstance()->trigger("select");
    if (gx::GxLayer* window =
            windows->pushWindow(WindowManager::factoryOf(GameWindow::BattleStrategySelect), nullptr)) {
        window->setTag(kWindowTag);
    }
}

void StrategyButton::updateLabel(float) {
    // The cast cuts off the fraction, so a bar at 49.9 reads "49%". The first text "0%" matches
    // the initial m_labelValue of 0.
    const int percentage = static_cast<int>(m_bar->getPercentage());
    if (percentage == m_labelValue || !m_label) {
        return;
    }
    m_labelValue = percentage;
    m_label->setString((intToString(percentage) + "%").c_str());
}

void StrategyButton::setValue(int points) {
    moveBar(points, false);
}

void StrategyButton::refreshWithHighlight() {
    moveBar(battlePoints(), true);
}

void StrategyButton::moveBar(int points, bool highlighted) {
    const int target = heldToPoints(points);
    // Taken from the bar and not from m_shownValue, so a move that interrupts another goes on from
    // where the bar stands. From 80 to 30 takes 50 / 100 = 0.5 s; from 80 to 75 would take 0.05 s
    // and is raised to 0.2 s.
    const float from = m_bar->getPercentage();
    const float duration =
        std::max(std::fabs(from - static_cast<float>(target)) / kFullPoints, kShortestMove);
    // A new move takes over from one under way.
    m_bar->stopAllActions();
    // Stopping the old sequence also drops its closing hide step, so the highlight is hidden here.
    m_highlight->setVisible(false);
    gx::GxFiniteTimeAction* move = gx::GxProgressFromTo::create(duration, from, static_cast<float>(target));
    if (highlighted) {
        m_bar->runAction(gx::makeSequence(gx::GxTargetedAction::create(m_highlight, gx::GxShow::create()),
                                          move,
                                          gx::GxTargetedAction::create(m_highlight, gx::GxHide::create())));
    } else {
        m_bar->runAction(move);
    }
    // Holds the destination from the start of the move, so a later spend or regain counts from
    // there and not from the bar's position halfway.
    m_shownValue = target;
}

void StrategyButton::setValueAtOnce(int points) {
    m_bar->stopAllActions();
    m_bar->setPercentage(static_cast<float>(points));
    m_shownValue = points;
}

// The battle's points must already be lowered when this is called: with 80 shown and 50 in the
// battle it spends 30. A negative difference is held to 0 in spend and plays nothing.
void StrategyButton::playConsume() {
    spend(m_shownValue - battlePoints());
}

void StrategyButton::playRestore() {
    regain(battlePoints() - m_shownValue);
}

void StrategyButton::openClip(float centre, float width) {
    m_clip->setClipSize(gx::GxSize(width, m_clip->getClipSize().height));
    m_clip->setClipCenter(gx::GxPoint(centre, 0.0f));
}

void StrategyButton::spend(int amount) {
    const int shown = m_shownValue;
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    amount = std::clamp(amount, 0, std::max(shown, 0));
    if (amount == 0) {
        return;
    }
    const float width = m_barWidth;
    // The clip's left edge lies at the bar's new end and its right edge well past the bar. With
    // width 200 and 80 points going to 50, the centre is 100 + 100 = 200 and the clip width 400,
    // so it opens from x = 0, which is 50% of a bar spanning -100 to 100.
    openClip(static_cast<float>(shown - amount) / kFullPoints * width + width / 2.0f, 2.0f * width);
    gx::GxSprite* flash = createFrameAnimationSprite(
        kSpendAnimation, kSpendFrames, 1,
        gx::GxCallFunc::create(this, gx::gxSelector(&StrategyButton::onStep)), "_", kSpendFrameTime);
    if (flash) {
        // In the same example x is 160 - 200 = -40, half a bar width left of the old end at 60.
        flash->setPosition(gx::GxPoint(static_cast<float>(shown) / kFullPoints * width - width, 0.0f));
        m_clip->addChild(flash);
    } else {
        // Without a flash there is no end callback to close the clip, so it is closed here.
        onStep();
    }
    // The bar drops 0.1 s in, while the 14 frames of 0.05 s are still running. The target is fixed
    // now, so later changes of the battle's points do not alter it.
    runAction(gx::makeSequence(gx::GxDelayTime::create(kSpendStep),
                               gx::GxCallFuncO::create(this, gx::gxSelector(&StrategyButton::onStepTo),
                                                       gx::GxInteger::create(shown - amount))));
}

void StrategyButton::regain(int amount) {
    const int shown = m_shownValue;
    // Held to the room left in the bar: at 90 shown, a gain of 30 becomes 10.
    amount = std::clamp(amount, 0, std::max(kFullPoints - shown, 0));
    if (amount == 0) {
        return;
    }
    const float width = m_barWidth;
    const float from = static_cast<float>(shown) / kFullPoints * width;
    const float to = static_cast<float>(shown + amount) / kFullPoints * width;
    // The clip covers exactly the part that fills. With width 200 and 50 points going to 80, from
    // is 100 and to is 160, so the centre is 30 and the width 60: x from 0 to 60.
    openClip((from + to - width) / 2.0f, to - from);
    gx::GxSprite* flash = createFrameAnimationSprite(
        kRegainAnimation, kRegainFrames, 1,
        gx::GxCallFunc::create(this, gx::gxSelector(&StrategyButton::onStep)), "_", kRegainFrameTime);
    if (flash) {
        m_clip->addChild(flash);
    } else {
        onStep();
    }
    runAction(gx::makeSequence(gx::GxDelayTime::create(kRegainStep),
                               gx::GxCallFuncO::create(this, gx::gxSelector(&StrategyButton::onStepTo),
                                                       gx::GxInteger::create(shown + amount))));
}

void StrategyButton::onStep() {
    openClip(0.0f, 0.0f);
}

// m_shownValue changes here together with the bar, not when spend or regain starts.
void StrategyButton::onStepTo(gx::GxObject* value) {
    if (auto* points = dynamic_cast<gx::GxInteger*>(value)) {
        m_bar->setPercentage(static_cast<float>(points->getValue()));
        m_shownValue = points->getValue();
    }
}
