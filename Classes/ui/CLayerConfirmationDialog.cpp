/*
 * Asks a yes/no question in a popup and runs the caller's action for the answer given. create
 * unpacks the message, the two actions and an optional priority from an argument array; onEnter
 * then wires the buttons to onConfirm and onCancel, and both of these end in answer. The dialog
 * holds the actions from init until onExit drops them, so answer takes its own hold on the chosen
 * one before it closes the window.
 */
#include "Classes/ui/CLayerConfirmationDialog.h"

#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/ButtonNormal.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "extensions/controls/GxControlButton.h"

namespace {

constexpr const char* kConfirmTitle = "确认";
constexpr const char* kCancelTitle = "取消";
// The buttons are asked this many priority steps before the dialog.
constexpr int kButtonsBefore = 100;

}  // namespace

gx::GxLayer* CLayerConfirmationDialog::create(gx::GxObject* args, int touchPriority) {
    auto* dialog = new CLayerConfirmationDialog();
    return gx::gxAutoreleaseIfInit(dialog, dialog->initWithArgs(args, touchPriority));
}

bool CLayerConfirmationDialog::initWithArgs(gx::GxObject* args, int touchPriority) {
    auto* array = dynamic_cast<gx::GxArray*>(args);
    gx::GxString* text = array ? CommonUtils::argumentAt<gx::GxString>(array, 0) : nullptr;
    // Past this check array is known not to be null, because text came out of it; the reads below
    // rely on that.
    if (!text || !GxLayer::init()) {
        return false;
    }
    m_popWindowOnClose = true;
    m_onConfirm = CommonUtils::argumentAt<gx::GxCallFunc>(array, 1);
    m_onCancel = CommonUtils::argumentAt<gx::GxCallFunc>(array, 2);
    // An integer in slot 3 replaces the caller's priority for the dialog, and so for the buttons,
    // whose priority is derived from it in buildLayout.
    if (auto* priority = CommonUtils::argumentAt<gx::GxInteger>(array, 3)) {
        touchPriority = priority->getValue();
    }
    CommonUtils::splitMessageAndTitle(text->getCString(), m_message, m_title);
    CAudio::getInstance()->playEffect("popup_window");
    setTouchMode(gx::kGxTouchesOneByOne);
    // Must be set before buildLayout, which reads it back through getTouchPriority to place the
    // buttons ahead of the dialog.
    setTouchPriority(touchPriority);
    setTouchEnabled(true);
    buildLayout();
    return true;
}

// Confirm on the right, cancel on the left.
void CLayerConfirmationDialog::buildLayout() {
    PopupPanel::addDim(this);
    PopupPanel::addPanel(this, m_title, m_message);
    const gx::GxSize visible = gx::GxDirector::sharedDirector()->getVisibleSize();
    const int buttonPriority = CommonUtils::priorityBefore(getTouchPriority(), kButtonsBefore);
    const float y = visible.height - PopupPanel::kButtonsBelowTop;
    // The click actions are given on entering the stage: held before, they would keep the dialog alive.
    m_confirmButton = CommonControls::ButtonNormal::create(kConfirmTitle, nullptr, PopupPanel::kButtonWidth,
                                                           PopupPanel::kButtonHeight, 0, buttonPriority,
                                                           PopupPanel::kButtonFontSize);
    m_confirmButton->setPosition(gx::GxPoint(visible.width / 2.0f + PopupPanel::kButtonSpread, y));
    addChild(m_confirmButton);
    m_cancelButton = CommonControls::ButtonNormal::create(kCancelTitle, nullptr, PopupPanel::kButtonWidth,
                                                          PopupPanel::kButtonHeight, 0, buttonPriority,
                                                          PopupPanel::kButtonFontSize);
    m_cancelButton->setPosition(gx::GxPoint(visible.width / 2.0f - PopupPanel::kButtonSpread, y));
    addChild(m_cancelButton);
}

void CLayerConfirmationDialog::onEnter() {
    GxLayer::onEnter();
    m_confirmButton->setClickAction(
        gx::GxCallFunc::create(this, gx::gxSelector(&CLayerConfirmationDialog::onConfirm)));
    m_cancelButton->setClickAction(
        gx::GxCallFunc::create(this, gx::gxSelector(&CLayerConfirmationDialog::onCancel)));
}

void CLayerConfirmationDialog::onExit() {
    // The window being closed from answer also leads here, so both members may already be null
    // while answer is still running.
    m_onConfirm = nullptr;
    m_onCancel = nullptr;
    GxLayer::onExit();
}

// Claims the touch wherever it lands, so what lies behind the dialog does not get it.
bool CLayerConfirmationDialog::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

// The button proper sits inside the ButtonNormal wrapper, so its box has to be converted by way of
// the wrapper.
gx::GxRect CLayerConfirmationDialog::getConfirmBox() const {
    return CommonUtils::boxInParent(m_confirmButton, m_confirmButton->getButton());
}

gx::GxRect CLayerConfirmationDialog::getCancelBox() const {
    return CommonUtils::boxInParent(m_cancelButton, m_cancelButton->getButton());
}

void CLayerConfirmationDialog::onConfirm() {
    answer("click_normal", m_onConfirm, false);
}

void CLayerConfirmationDialog::onCancel() {
    answer("click_02", m_onCancel, true);
}

// Both buttons come through here. The flag is set before anything else happens, so a second press,
// or one made while the action runs, returns without a sound.
void CLayerConfirmationDialog::answer(const char* sound, const gx::GxRetainRef& chosen, bool reportFirst) {
    if (m_answered) {
        return;
    }
    m_answered = true;
    // Closing the window takes the dialog off stage, which lets the actions go.
    const gx::GxRetainRef self(this);
    // chosen refers to m_onConfirm or m_onCancel itself, which onExit sets to null; without this
    // copy the action would be gone by the time it is executed.
    const gx::GxRetainRef action(chosen);
    CAudio::getInstance()->playEffect(sound);
    if (reportFirst) {
        GameGuideManager::getInstance()->trigger("select");
    }
    if (m_popWindowOnClose) {
        CommonUtils::closeWindowIfTop(this);
    }
    if (!reportFirst) {
        GameGuideManager::getInstance()->trigger("select");
    }
    // The action runs last, with the window already closed, so a window it opens is not the one
    // closed here. With no action given, the button just closes the dialog.
    if (action) {
        static_cast<gx::GxCallFunc*>(action.get())->execute();
    }
}
