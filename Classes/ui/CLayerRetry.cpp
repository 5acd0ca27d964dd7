/*
 * Builds a popup that blocks the screen until one of its one or two buttons is pressed, then runs
 * that button's action and removes itself. The argument array is read once at creation, and the
 * buttons get their click handlers only on stage. Both handlers end in one shared press routine.
 * Entering and leaving the stage also pair one request to keep touches open with one to stop.
 * Leaving releases both actions, so a popup shown again would close on a press without running the
 * action it was created with.
 */
#include "Classes/ui/CLayerRetry.h"

#include <climits>

#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/ButtonNormal.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxString.h"
#include "extensions/controls/GxControlButton.h"

namespace {

constexpr const char* kDefaultButtonTitle = "重试";
constexpr int kButtonBefore = 100;

}  // namespace

CLayerRetry* CLayerRetry::create(gx::GxArray* args, int touchPriority) {
    auto* popup = new CLayerRetry();
    return gx::gxAutoreleaseIfInit(popup, popup->initWithArgs(args, touchPriority));
}

CLayerRetry::~CLayerRetry() {
    gx::gxReleaseNull(m_action);
    gx::gxReleaseNull(m_wayOutAction);
}

bool CLayerRetry::initWithArgs(gx::GxArray* args, int touchPriority) {
    // The null check must come first because argumentAt dereferences the array; the later lookups
    // run only once a text was found.
    gx::GxString* text = args ? CommonUtils::argumentAt<gx::GxString>(args, 0) : nullptr;
    // A refusal comes before the sound and the layout, so a popup that is not made is neither
    // heard nor drawn.
    if (!GxLayer::init() || !text) {
        return false;
    }
    m_touchPriority = touchPriority;
    CommonUtils::splitMessageAndTitle(text->getCString(), m_message, m_title);
    // A missing action leaves null here, and the button then merely closes the popup.
    gx::gxAssignRetained(m_action, CommonUtils::argumentAt<gx::GxCallFunc>(args, 1));
    gx::GxString* caption = CommonUtils::argumentAt<gx::GxString>(args, 2);
    m_buttonTitle = caption ? caption->getCString() : kDefaultButtonTitle;
    CAudio::getInstance()->playEffect("popup_window");
    buildLayout();
    setTouchMode(gx::kGxTouchesOneByOne);
    // The priority passed in serves only to place the buttons; the popup itself listens at the
    // fixed one.
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void CLayerRetry::buildLayout() {
    PopupPanel::addDim(this);
    PopupPanel::addPanel(this, m_title, m_message);
    m_button = makeButton(m_buttonTitle, gx::GxDirector::sharedDirector()->getVisibleSize().width / 2.0f);
}

CommonControls::ButtonNormal* CLayerRetry::makeButton(const std::string& title, float centreX) {
    // A button asked after the popup could never be pressed.
    const int wanted = CommonUtils::priorityBefore(m_touchPriority, kButtonBefore);
    // Lower numbers are asked first. Made with -200, the wanted priority is -300, far after the
    // popup's -2147483645, so the button gets INT_MIN instead.
    const int buttonPriority = wanted <= kTouchPriority ? wanted : INT_MIN;
    const gx::GxSize visible = gx::GxDirector::sharedDirector()->getVisibleSize();
    auto* button = CommonControls::ButtonNormal::create(title, nullptr, PopupPanel::kButtonWidth,
                                                        PopupPanel::kButtonHeight, 0, buttonPriority,
                                                        PopupPanel::kButtonFontSize);
    button->setPosition(gx::GxPoint(centreX, visible.height - PopupPanel::kButtonsBelowTop));
    addChild(button);
    return button;
}

void CLayerRetry::addWayOut(gx::GxCallFunc* action, const std::string& title) {
    // A second call changes nothing: the first action, title and button stay.
    if (m_wayOut) {
        return;
    }
    gx::gxAssignRetained(m_wayOutAction, action);
    m_wayOutTitle = title;
    // The two buttons stand apart as a confirmation's do: the way out left, the retry right.
    const float centreX = gx::GxDirector::sharedDirector()->getVisibleSize().width / 2.0f;
    m_button->setPositionX(centreX + PopupPanel::kButtonSpread);
    m_wayOut = makeButton(title, centreX - PopupPanel::kButtonSpread);
    // On stage, onEnter has already run and will not hand out this handler; off stage, onEnter
    // does it later.
    if (isRunning()) {
        m_wayOut->setClickAction(gx::GxCallFunc::create(this, gx::gxSelector(&CLayerRetry::onWayOut)));
    }
}

void CLayerRetry::onEnter() {
    GxLayer::onEnter();
    // Given on entering the stage: held before, it would keep the popup alive.
    m_button->setClickAction(gx::GxCallFunc::create(this, gx::gxSelector(&CLayerRetry::onRetry)));
    if (m_wayOut) {
        m_wayOut->setClickAction(gx::GxCallFunc::create(this, gx::gxSelector(&CLayerRetry::onWayOut)));
    }
    // The flag allows one request per stay on stage, so onExit can return exactly what was taken.
    if (!m_keepsTouchesOpen) {
        m_keepsTouchesOpen = true;
        CommonUtils::keepTouchesOpen();
    }
}

void CLayerRetry::onExit() {
    gx::gxReleaseNull(m_action);
    gx::gxReleaseNull(m_wayOutAction);
    if (m_keepsTouchesOpen) {
        m_keepsTouchesOpen = false;
        CommonUtils::stopKeepingTouchesOpen();
    }
    GxLayer::onExit();
}

// Claims each touch offered, wherever it lands; the buttons still work because their priority
// comes earlier.
bool CLayerRetry::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

gx::GxRect CLayerRetry::getButtonBox() const {
    return CommonUtils::boxInParent(m_button, m_button->getButton());
}

gx::GxRect CLayerRetry::getWayOutBox() const {
    return m_wayOut ? CommonUtils::boxInParent(m_wayOut, m_wayOut->getButton()) : gx::GxRect();
}

void CLayerRetry::onRetry() {
    press(m_action);
}

void CLayerRetry::onWayOut() {
    press(m_wayOutAction);
}

void CLayerRetry::press(gx::GxCallFunc* action) {
    // The action may take the popup down, which lets the action go.
    const gx::GxRetainRef self(this);
    const gx::GxRetainRef held(action);
    CAudio::getInstance()->playEffect("click_normal");
    GameGuideManager::getInstance()->trigger("select");
    if (action) {
        action->execute();
    }
    // Safe to reach after the action has removed the popup, since self keeps it alive; without a
    // parent the call does nothing.
    removeFromParentAndCleanup(true);
}
