/*
 * Builds a message box with two buttons, fills it from its data and takes it through a single
 * close. Setup runs in a fixed order: touch priorities, then the layout, then the texts and
 * actions. Both answers pass the same gate, which lets the first through and turns later ones
 * away. Cancel's action runs straight after the gate, while OK's is parked in a field that the
 * closing sequence reads once the shrink is over. Opening and closing both scale the same root
 * node.
 */
#include "Classes/ui/BaseDialog.h"

#include "Classes/shell/DialogData.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxRetainRef.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using gx::extension::GxControlButton;
using gx::extension::GxScale9Sprite;

constexpr float kDesignCentreX = 480.0f;
constexpr float kDesignCentreY = 320.0f;
constexpr float kOpeningScale = 0.2f;
constexpr float kClosingScale = 0.5f;
constexpr float kClosingTime = 0.16f;
constexpr const char* kButtonUp = "wu_jiang_xin_an_niu_up.png";
constexpr const char* kButtonDown = "wu_jiang_xin_an_niu_down.png";
constexpr const char* kButtonFont = "GurmukhiMN-Bold";

// The position counts from the button's bottom left corner, so the label is centred only while
// makeButton gives the button this same width and height.
gx::GxLabelTTF* buttonLabel() {
    gx::GxLabelTTF* label =
        gx::GxLabelTTF::create("", kButtonFont, static_cast<float>(PopupPanel::kButtonFontSize));
    label->setPosition(gx::GxPoint(PopupPanel::kButtonWidth / 2.0f, PopupPanel::kButtonHeight / 2.0f));
    return label;
}

}  // namespace

BaseDialog* BaseDialog::create(DialogData* data, int touchPriority) {
    auto* dialog = new BaseDialog();
    return gx::gxAutoreleaseIfInit(dialog, dialog->init(data, touchPriority));
}

BaseDialog::~BaseDialog() = default;

bool BaseDialog::init(DialogData* data, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(touchPriority);
    setTouchEnabled(true);
    // Set before buildLayout because makeButton reads it. The buttons must be asked ahead of the
    // dialog, whose touchBegan claims whatever touch it is offered.
    m_buttonPriority = CommonUtils::priorityBefore(touchPriority, 1);
    buildLayout();
    // Writes into the labels, so it has to follow buildLayout.
    setData(data);
    return true;
}

// The dimming stays on the dialog; the panel hangs from a root at the design centre, so the grow and
// shrink scale it about the middle of the screen while it keeps its design positions.
void BaseDialog::buildLayout() {
    PopupPanel::addDim(this);
    gx::GxLayer* content = gx::GxLayer::create();
    const PopupPanel::Labels labels = PopupPanel::addPanel(content, "", "");
    m_titleLabel = labels.title;
    m_textLabel = labels.message;
    const float middle = gx::GxDirector::sharedDirector()->getVisibleSize().width / 2.0f;
    m_okLabel = buttonLabel();
    m_okButton =
        makeButton(m_okLabel, middle + PopupPanel::kButtonSpread, gx::gxSelector(&BaseDialog::onOkButton));
    content->addChild(m_okButton);
    m_cancelLabel = buttonLabel();
    m_cancelButton = makeButton(m_cancelLabel, middle - PopupPanel::kButtonSpread,
                                gx::gxSelector(&BaseDialog::onCancelButton));
    content->addChild(m_cancelButton);

    m_contentRoot = gx::GxNode::create();
    m_contentRoot->setPosition(gx::GxPoint(kDesignCentreX, kDesignCentreY));
    // Cancels the root's offset: a panel point at (480, 320) falls on the root's origin and stays
    // put at any scale, while one at (580, 320) shows at x 530 when the scale is 0.5.
    content->setPosition(gx::GxPoint(-kDesignCentreX, -kDesignCentreY));
    m_contentRoot->addChild(content);
    addChild(m_contentRoot);
}

GxControlButton* BaseDialog::makeButton(gx::GxLabelTTF* label, float x, gx::GxControlSelector action) {
    GxControlButton* button = GxControlButton::create(GxScale9Sprite::create(kButtonUp));
    button->setBackgroundSpriteForState(GxScale9Sprite::create(kButtonDown),
                                        gx::extension::GxControlStateHighlighted);
    button->setTouchPriority(m_buttonPriority);
    button->setZoomOnTouchDown(false);
    button->setPreferredSize(gx::GxSize(PopupPanel::kButtonWidth, PopupPanel::kButtonHeight));
    // Measured down from the top of the visible area, so on a taller screen the buttons move up
    // with the top edge.
    const float y = gx::GxDirector::sharedDirector()->getVisibleSize().height - PopupPanel::kButtonsBelowTop;
    button->setPosition(gx::GxPoint(x, y));
    button->addTargetWithActionForControlEvents(this, action, gx::extension::GxControlEventTouchUpInside);
    button->addChild(label);
    return button;
}

void BaseDialog::setData(DialogData* data) {
    if (!data) {
        return;
    }
    m_textLabel->setString(data->message.c_str());
    m_titleLabel->setString(data->title.c_str());
    m_okLabel->setString(data->confirmText.c_str());
    m_cancelLabel->setString(data->cancelText.c_str());
    // The dialog keeps its own copies and no pointer to data, so the buttons do not depend on data
    // once this returns.
    m_okCallback = data->onConfirm;
    m_cancelCallback = data->onCancel;
    if (!m_cancelCallback && m_cancelButton->getParent()) {
        m_cancelButton->removeFromParentAndCleanup(true);
        m_okButton->setPositionX(kDesignCentreX);
    }
}

gx::extension::GxControlButton* BaseDialog::getCancelButton() const {
    return m_cancelButton->getParent() ? m_cancelButton : nullptr;
}

void BaseDialog::onEnter() {
    GxLayer::onEnter();
    // Set on entering, so that the panel is not shown at full size before the opening sequence
    // starts.
    m_contentRoot->setScale(kOpeningScale);
}

void BaseDialog::onEnterTransitionDidFinish() {
    GxLayer::onEnterTransitionDidFinish();
    // The steps take 0.24 s together, and the buttons already work meanwhile, so a close can begin
    // at any scale on the way.
    m_contentRoot->runAction(gx::makeSequence(gx::GxScaleTo::create(0.12f, 1.1f),
                                              gx::GxScaleTo::create(0.08f, 0.95f),
                                              gx::GxScaleTo::create(0.04f, 1.0f)));
}

bool BaseDialog::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

// Drops the control's arguments and goes through the virtual onOk, so a press and a call from code
// take the same path.
void BaseDialog::onOkButton(gx::GxObject*, unsigned int) {
    onOk();
}

void BaseDialog::onCancelButton(gx::GxObject*, unsigned int) {
    onCancel();
}

void BaseDialog::onOk() {
    if (!beginClose()) {
        return;
    }
    // Only parked here; runExtraCallback picks it up when the shrink has ended.
    m_extraCallback = m_okCallback;
    close();
}

void BaseDialog::onCancel() {
    if (!beginClose()) {
        return;
    }
    // Leaves runExtraCallback nothing to run, as cancel's action has its turn below, before the
    // shrink.
    m_extraCallback = nullptr;
    if (m_cancelCallback) {
        // The action may take the page, and so the dialog, away.
        const gx::GxRetainRef self(this);
        // Called through a copy: if the action calls setData, m_cancelCallback is replaced, which
        // would otherwise destroy the function while it runs.
        const std::function<void()> cancel = m_cancelCallback;
        cancel();
    }
    close();
}

// The flag also stops calls from code, which disabled buttons would not. It is set before any
// action runs, so a cancel action that calls onOk or onCancel again returns at once.
bool BaseDialog::beginClose() {
    if (m_closing) {
        return false;
    }
    m_closing = true;
    m_okButton->setEnabled(false);
    m_cancelButton->setEnabled(false);
    return true;
}

void BaseDialog::close() {
    // A press during the opening would otherwise leave two sequences setting the same scale. The
    // shrink starts from whatever scale was reached, and the removal comes last so that the OK
    // action still finds the dialog in place.
    m_contentRoot->stopAllActions();
    m_contentRoot->runAction(
        gx::makeSequence(gx::GxScaleTo::create(kClosingTime, kClosingScale),
                         gx::GxCallFunc::create(this, gx::gxSelector(&BaseDialog::runExtraCallback)),
                         gx::GxCallFunc::create(this, gx::gxSelector(&BaseDialog::removeSelf))));
}

void BaseDialog::runExtraCallback() {
    if (m_extraCallback) {
        // The action may remove the dialog or set new data, so the dialog is held and the function
        // copied until the call returns.
        const gx::GxRetainRef self(this);
        const std::function<void()> extra = m_extraCallback;
        extra();
    }
}

void BaseDialog::removeSelf() {
    removeFromParentAndCleanup(true);
}
