/*
 * Shows a given name in a modal panel with one button that closes it. The factory stores the
 * priorities and the text before building the layout, which reads them. The layer claims the
 * touches offered to it and does nothing with them.
 */
#include "Classes/ui/CLayerNewNameAlert.h"

#include "Classes/shell/CAudio.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxString.h"
#include "extensions/controls/GxControlButton.h"

namespace {

const gx::GxSize kFrameSize(488.0f, 300.0f);
constexpr float kRuleY = -48.0f;
const gx::GxSize kTextBox(300.0f, 40.0f);
const gx::GxSize kButtonSize(352.0f, 67.0f);

}  // namespace

gx::GxLayer* CLayerNewNameAlert::create(gx::GxObject* arg, int touchPriority) {
    auto* window = new CLayerNewNameAlert();
    return gx::gxAutoreleaseIfInit(window, window->initWithName(arg, touchPriority));
}

bool CLayerNewNameAlert::initWithName(gx::GxObject* arg, int touchPriority) {
    auto* name = dynamic_cast<gx::GxString*>(arg);
    // The cast gives null for a missing argument as well as for another class, so both end in a
    // null window before anything is built.
    if (!name || !GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    // The button has to be offered a touch before the layer, whose touchBegan claims whatever
    // reaches it.
    m_buttonPriority = CommonUtils::priorityBefore(touchPriority, 1);
    m_newName = name->getString();
    buildLayout();
    CAudio::getInstance()->playEffect("popup_window");
    return true;
}

void CLayerNewNameAlert::buildLayout() {
    using DP = DialogParts;
    DP::makeModal(this, m_touchPriority);
    m_content = DP::addRenamePanel(this, kFrameSize, 0.0f, kRuleY);
    DP::addText(m_content, "名字已成功更改为", DP::kTextSize, kTextBox, gx::kGxTextAlignmentCenter,
                DP::kDarkText, gx::GxPoint(0.0f, 60.0f));
    DP::addText(m_content, m_newName, DP::kTextSize, kTextBox, gx::kGxTextAlignmentCenter, DP::kGreenText,
                gx::GxPoint(0.0f, 26.0f));
    m_okButton = DP::addTitledButton(m_content, "确定", kButtonSize, gx::GxPoint(0.0f, -92.0f),
                                     m_buttonPriority, this, gx::gxSelector(&CLayerNewNameAlert::onOk));
}

bool CLayerNewNameAlert::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerNewNameAlert::onOk(gx::GxObject*, unsigned int) {
    CAudio::getInstance()->playEffect("click_normal");
    // Closing may drop the last other reference while this handler is still running.
    const gx::GxRetainRef self(this);
    CommonUtils::closeWindowIfTop(this);
}
