/*
 * Shows the account's gems in one label, made by buildContent and rewritten by refresh.
 */
#include "Classes/ui/UserInfoPanelRMB.h"

#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "Classes/shell/WindowManager.h"
#include "engine/labels/GxLabelBMFont.h"

UserInfoPanelRMB* UserInfoPanelRMB::create() {
    auto* panel = new UserInfoPanelRMB();
    return gx::gxAutoreleaseIfInit(panel, panel->init());
}

void UserInfoPanelRMB::buildContent() {
    // Added before the label, whose fitting needs the icon in place.
    addIcon("zhu_jie_mian_yun_zuan_shi.png");
    m_value = addNumber(DB_User::getInstance()->getGem(), -10.0f, -5.0f);
    fitBeforeIcon(m_value);
}

void UserInfoPanelRMB::refresh() {
    m_value->setString(intToString(DB_User::getInstance()->getGem()).c_str());
    // The fit follows the new text: more digits may need a smaller scale.
    fitBeforeIcon(m_value);
}

void UserInfoPanelRMB::onPlusClicked() {
    WindowManager::getInstance()->showToast(WindowManager::kRechargeClosedText);
}
