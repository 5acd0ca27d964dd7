#include "Classes/ui/UserInfoPanelAvatar.h"

#include "Classes/ui/ButtonNode.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/labels/GxLabelTTF.h"

UserInfoPanelAvatar* UserInfoPanelAvatar::create(gx::GxCallFunc* onTap, int touchPriority) {
    auto* panel = new UserInfoPanelAvatar();
    return gx::gxAutoreleaseIfInit(panel, panel->initWithAction(onTap, touchPriority));
}

bool UserInfoPanelAvatar::initWithAction(gx::GxCallFunc* onTap, int touchPriority) {
    if (!GxNode::init()) {
        return false;
    }
    m_onTap = onTap;
    addChild(gx::GxLabelTTF::create("头像", CommonUtils::kDialogFont, 24.0f));
    CommonUtils::ButtonNode* button = CommonUtils::ButtonNode::create(gx::GxSize(kTouchWidth, kTouchHeight));
    button->setTouchPriority(touchPriority);
    button->setEndedCallback([this](bool inside) {
        if (inside && m_onTap) {
            static_cast<gx::GxCallFunc*>(m_onTap.get())->execute();
        }
    });
    addChild(button);
    return true;
}

void UserInfoPanelAvatar::cleanup() {
    m_onTap = nullptr;
    GxNode::cleanup();
}
