#include "Classes/ui/RotationButton.h"

#include "Classes/battle/CLayerLegion.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/ButtonNode.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/labels/GxLabelTTF.h"

RotationButton* RotationButton::create() {
    auto* wheel = new RotationButton();
    return gx::gxAutoreleaseIfInit(wheel, wheel->init());
}

bool RotationButton::init() {
    if (!GxNode::init()) {
        return false;
    }
    // The wheel stands in the window's corner: its caption ends at the wheel's middle, inside the window.
    gx::GxLabelTTF* caption = gx::GxLabelTTF::create(kCaption, CommonUtils::kDialogFont, 24.0f);
    caption->setAnchorPoint(gx::GxPoint(1.0f, 0.5f));
    addChild(caption);
    CommonUtils::ButtonNode* button = CommonUtils::ButtonNode::create(gx::GxSize(kTouchSide, kTouchSide));
    button->setTouchPriority(kTouchPriority);
    button->setSwallowTouches(true);
    // The button is a child: the wheel outlives every call.
    button->setEndedCallback([this](bool inside) {
        if (inside) {
            openLegion();
        }
    });
    addChild(button);
    return true;
}

void RotationButton::openLegion() {
    WindowManager::getInstance()->pushWindow(&CLayerLegion::create, nullptr);
}
