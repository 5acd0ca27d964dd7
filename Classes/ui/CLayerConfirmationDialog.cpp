#include "Classes/ui/CLayerConfirmationDialog.h"

#include "Classes/shell/CAudio.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxString.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"

namespace {

constexpr float kButtonWidth = 144.0f;
constexpr float kButtonHeight = 54.0f;

}  // namespace

gx::GxLayer* CLayerConfirmationDialog::create(gx::GxObject* args, int touchPriority) {
    auto* dialog = new CLayerConfirmationDialog();
    if (!dialog->initWithArgs(args, touchPriority)) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool CLayerConfirmationDialog::initWithArgs(gx::GxObject* args, int touchPriority) {
    auto* array = dynamic_cast<gx::GxArray*>(args);
    gx::GxString* text = array ? CommonUtils::argumentAt<gx::GxString>(array, 0) : nullptr;
    if (!text || !GxLayer::init()) {
        return false;
    }
    CommonUtils::splitMessageAndTitle(text->getCString(), m_message, m_title);
    m_onConfirm = CommonUtils::argumentAt<gx::GxCallFunc>(array, 1);
    m_onCancel = CommonUtils::argumentAt<gx::GxCallFunc>(array, 2);
    buildLayout();
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(touchPriority);
    setTouchEnabled(true);
    CAudio::getInstance()->playEffect("popup_window");
    return true;
}

// A dimmed screen, a panel with the title and the message, confirm on the left and cancel on the right.
void CLayerConfirmationDialog::buildLayout() {
    const gx::GxSize visible = gx::GxDirector::sharedDirector()->getVisibleSize();
    const float centreX = visible.width / 2.0f;
    const float centreY = visible.height / 2.0f;
    addChild(gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 178}, visible.width, visible.height));

    gx::GxLayerColor* panel = gx::GxLayerColor::create(gx::gxColor4B{58, 40, 28, 255}, 510.0f, 300.0f);
    panel->setPosition(gx::GxPoint(centreX - 255.0f, centreY - 150.0f));
    addChild(panel);

    gx::GxLabelTTF* title = CommonUtils::centredLabel(m_title, 30.0f, 300.0f, gx::gxColor3B{252, 208, 35});
    title->setPosition(gx::GxPoint(centreX, centreY + 115.0f));
    addChild(title);
    gx::GxLabelTTF* message =
        CommonUtils::centredLabel(m_message, 26.0f, 460.0f, gx::gxColor3B{252, 195, 132});
    message->setPosition(gx::GxPoint(centreX, centreY + 25.0f));
    addChild(message);

    m_confirmButton = makeButton("确定", centreX - 110.0f, centreY - 110.0f);
    m_cancelButton = makeButton("取消", centreX + 110.0f, centreY - 110.0f);
}

gx::GxNode* CLayerConfirmationDialog::makeButton(const char* caption, float centreX, float y) {
    gx::GxLayerColor* button =
        gx::GxLayerColor::create(gx::gxColor4B{150, 40, 30, 255}, kButtonWidth, kButtonHeight);
    button->setPosition(gx::GxPoint(centreX - kButtonWidth / 2.0f, y - kButtonHeight / 2.0f));
    gx::GxLabelTTF* label =
        CommonUtils::centredLabel(caption, 25.0f, kButtonWidth, gx::gxColor3B{255, 255, 255});
    label->setPosition(gx::GxPoint(kButtonWidth / 2.0f, kButtonHeight / 2.0f));
    button->addChild(label);
    addChild(button);
    return button;
}

void CLayerConfirmationDialog::onExit() {
    m_onConfirm = nullptr;
    m_onCancel = nullptr;
    GxLayer::onExit();
}

bool CLayerConfirmationDialog::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerConfirmationDialog::touchEnded(gx::GxTouch* touch, gx::GxEvent*) {
    const gx::GxPoint point = convertTouchToNodeSpace(touch);
    if (getConfirmBox().containsPoint(point)) {
        confirm();
    } else if (getCancelBox().containsPoint(point)) {
        cancel();
    }
}

gx::GxRect CLayerConfirmationDialog::getConfirmBox() const {
    return m_confirmButton->boundingBox();
}

gx::GxRect CLayerConfirmationDialog::getCancelBox() const {
    return m_cancelButton->boundingBox();
}

void CLayerConfirmationDialog::confirm() {
    answer("click_normal", m_onConfirm);
}

void CLayerConfirmationDialog::cancel() {
    answer("click_02", m_onCancel);
}

// The window is popped before the action runs: the action may open the next one. Either may take the
// dialog down, so it and the action are held meanwhile.
void CLayerConfirmationDialog::answer(const char* sound, gx::GxRetainRef action) {
    if (m_answered) {
        return;
    }
    m_answered = true;
    gx::GxRetainRef self(this);
    CAudio::getInstance()->playEffect(sound);
    if (m_popWindowOnClose) {
        WindowManager::getInstance()->popWindow(nullptr);
    }
    if (action) {
        static_cast<gx::GxCallFunc*>(action.get())->execute();
    }
}
