/*
 * Folds and unfolds a row of menu buttons beside a handle. A release on the handle flips m_folded,
 * clears m_ready and starts the turning, sliding and scaling together; the arrow's sequence ends
 * in onFoldFinished, which sets m_ready again. Until then further handle taps and button clicks
 * are ignored. A button's click passes through its own handler to open, which pushes the window.
 * The reminders lead to refreshRedDots, which sets the buttons' dots and the summary dot that
 * stands in for them while folded.
 */
#include "Classes/pages/RotationButton.h"

#include "Classes/pages/GameTips.h"
#include "Classes/pages/MainMenuButton.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/WindowManager.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxMoveBy.h"
#include "engine/actions/GxRotateBy.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"

namespace {

// How far the background slides away when the wheel folds.
constexpr float kSlide = 702.0f;
constexpr float kGrowTime = 0.2f;
constexpr float kShrinkTime = 0.08f;
// Longer than kShrinkTime, so in a fold each button is gone before the next starts to shrink.
constexpr float kStagger = 0.1f;

}  // namespace

RotationButton* RotationButton::create() {
    auto* wheel = new RotationButton();
    return gx::gxAutoreleaseIfInit(wheel, wheel->init());
}

bool RotationButton::init() {
    if (!GxLayer::init()) {
        return false;
    }
    m_background = gx::GxSprite::create("zhu_jie_mian_tu_bei_di.png");
    m_background->setAnchorPoint(gx::GxPointZero);
    m_background->setPosition(gx::GxPoint(-702.0f, -61.0f));
    addChild(m_background);
    m_strip = gx::GxLayer::create();
    m_strip->setPosition(gx::GxPoint(-702.5f, -61.0f));
    addChild(m_strip);
    m_arrow = gx::GxSprite::create("zhu_jie_mian_jian_tou.png");
    addChild(m_arrow);
    m_handle = gx::GxSprite::create("zhu_jie_mian_shi_zi_tou.png");
    addChild(m_handle);
    // The pivot lies outside the picture, 0.8 of its width beyond the right edge, so turning
    // swings the arrow around the handle. At 180 degrees it lies on the right; a fold brings it to
    // the left.
    m_arrow->setAnchorPoint(gx::GxPoint(1.8f, 0.5f));
    m_arrow->setRotation(180.0f);
    // The wheel starts unfolded, with its buttons at full size, and takes taps at once.
    m_ready = true;
    m_folded = 0;

    struct Place {
        Button button;
        const char* picture;
        gx::GxPoint at;
        void (RotationButton::*handler)();
    };
    const Place places[] = {
        {kGenerals, "zhu_jie_mian_wu_jiang.png", gx::GxPoint(109.0f, 16.0f),
         &RotationButton::onGeneralsClicked},
        {kLegion, "zhu_jie_mian_jun_tuan.png", gx::GxPoint(204.0f, 17.0f), &RotationButton::onLegionClicked},
        {kCounsellor, "zhu_jie_mian_jun_shi.png", gx::GxPoint(299.5f, 17.0f),
         &RotationButton::onCounsellorClicked},
        {kTasks, "zhu_jie_mian_ren_wu.png", gx::GxPoint(396.0f, 17.0f), &RotationButton::onTasksClicked},
        {kFriends, "zhu_jie_mian_hao_you.png", gx::GxPoint(486.5f, 17.0f), &RotationButton::onFriendsClicked},
        {kMailbox, "zhu_jie_mian_you_xiang.png", gx::GxPoint(577.5f, 16.0f),
         &RotationButton::onMailboxClicked},
    };
    m_buttons.assign(kButtonCount, nullptr);
    for (const Place& place : places) {
        MainMenuButton* button = MainMenuButton::create(
            place.picture, place.picture, gx::GxCallFunc::create(this, gx::gxSelector(place.handler)));
        button->setAnchorPoint(gx::GxPoint(0.5f, 0.0f));
        button->setPosition(place.at);
        m_strip->addChild(button);
        // Stored by enum value, not by table order, since refreshRedDots looks the buttons up that
        // way.
        m_buttons[place.button] = button;
    }

    m_summaryDot = gx::GxSprite::create(MainMenuButton::kRedDotPicture);
    m_summaryDot->setPosition(gx::GxPoint(-28.0f, 22.0f));
    m_summaryDot->setVisible(false);
    addChild(m_summaryDot);
    return true;
}

void RotationButton::onEnter() {
    GxLayer::onEnter();
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
    m_registered = true;
    GameTips::getInstance()->addListener(this, [this] { refreshRedDots(); });
}

void RotationButton::onEnterTransitionDidFinish() {
    GxLayer::onEnterTransitionDidFinish();
    refreshRedDots();
}

void RotationButton::onExit() {
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    gx::GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    GameTips::forgetListener(this);
    GxLayer::onExit();
}

void RotationButton::refreshRedDots() {
    GameTips* tips = GameTips::getInstance();
    const bool generals = tips->getTipState(GameTips::kGeneralStep);
    const bool tasks = tips->getTipState(GameTips::kTask);
    const bool mail = tips->getTipState(GameTips::kMail);
    m_buttons[kGenerals]->setRedDotVisible(generals);
    m_buttons[kTasks]->setRedDotVisible(tasks);
    m_buttons[kMailbox]->setRedDotVisible(mail);
    m_anyDot = generals || tasks || mail;
    // While unfolded the buttons show their own dots, so the summary dot is needed only when
    // folded; m_anyDot is kept for onFoldFinished.
    m_summaryDot->setVisible(m_anyDot && m_folded == 1);
}

bool RotationButton::hitsHandle(gx::GxTouch* touch) {
    return m_handle->boundingBox().containsPoint(convertTouchToNodeSpace(touch));
}

bool RotationButton::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    m_touchedInside = hitsHandle(touch);
    return m_touchedInside;
}

void RotationButton::touchMoved(gx::GxTouch*, gx::GxEvent*) {}

void RotationButton::touchEnded(gx::GxTouch* touch, gx::GxEvent*) {
    m_touchedInside = hitsHandle(touch);
    if (!m_touchedInside || !m_ready) {
        return;
    }
    m_ready = false;
    const bool unfold = m_folded == 1;
    if (unfold) {
        GameGuideManager::getInstance()->trigger("select");
    }
    // Flipped before the animations run, so a reminder that comes in mid-turn already sees the new
    // state.
    m_folded = unfold ? 0 : 1;
    // A full turn brings the handle back to its starting angle, while the arrow's half turn below
    // leaves it on the other side.
    m_handle->runAction(gx::GxRotateBy::create(kFoldTime, -360.0f));
    m_arrow->runAction(
        gx::makeSequence(gx::GxRotateBy::create(kFoldTime, -180.0f),
                         gx::GxCallFunc::create(this, gx::gxSelector(&RotationButton::onFoldFinished))));
    // The moves are relative, 702 right to fold and 702 left to unfold, so two overlapping ones
    // would mix; the m_ready test above keeps them apart.
    m_background->runAction(gx::GxMoveBy::create(kFoldTime, gx::GxPoint(unfold ? -kSlide : kSlide, 0.0f)));
    if (unfold) {
        showButtons();
    } else {
        hideButtons();
    }
}

void RotationButton::showButtons() {
    // m_buttons runs mailbox first.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        MainMenuButton* button = m_buttons[i];
        button->setVisible(true);
        // The delays go 0.1, 0.2, 0.3 s and so on; with six buttons the last starts at 0.6 s and
        // has its full size at 0.8 s.
        button->runAction(
            gx::makeSequence(gx::GxDelayTime::create(kStagger + kStagger * static_cast<float>(i)),
                             gx::GxScaleTo::create(kGrowTime, 1.0f)));
    }
}

void RotationButton::hideButtons() {
    float delay = 0.0f;
    // Runs the row backwards, so the last button to appear is the first to go. With six, the final
    // one starts at 0.5 s and is gone at 0.58 s.
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
        (*it)->runAction(
            gx::makeSequence(gx::GxDelayTime::create(delay), gx::GxScaleTo::create(kShrinkTime, 0.0f)));
        delay += kStagger;
    }
}

void RotationButton::onFoldFinished() {
    refreshRedDots();
    m_ready = true;
    m_summaryDot->setVisible(m_folded == 1 && m_anyDot);
}

void RotationButton::open(GameWindow window) {
    if (!m_ready) {
        return;
    }
    GameGuideManager::getInstance()->trigger("select");
    WindowManager::getInstance()->pushWindow(WindowManager::factoryOf(window), nullptr);
}

// The click handlers share one signature without arguments, so init can keep them in its table as
// pointers of one type.
void RotationButton::onGeneralsClicked() {
    open(GameWindow::GeneralHandbook);
}

void RotationButton::onLegionClicked() {
    open(GameWindow::Legion);
}

void RotationButton::onCounsellorClicked() {
    open(GameWindow::StrategySecPage);
}

void RotationButton::onTasksClicked() {
    open(GameWindow::Task);
}

void RotationButton::onFriendsClicked() {
    open(GameWindow::Friends);
}

void RotationButton::onMailboxClicked() {
    open(GameWindow::Mailbox);
}
