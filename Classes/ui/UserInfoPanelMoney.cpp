/*
 * Shows the account's copper in one label, which buildContent makes and refresh rewrites.
 */
#include "Classes/ui/UserInfoPanelMoney.h"

#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "Classes/shell/WindowManager.h"
#include "engine/labels/GxLabelBMFont.h"

UserInfoPanelMoney* UserInfoPanelMoney::create() {
    auto* panel = new UserInfoPanelMoney();
    return gx::gxAutoreleaseIfInit(panel, panel->init());
}

void UserInfoPanelMoney::buildContent() {
    // The icon comes first because fitBeforeIcon measures the label against it.
    addIcon("zhu_jie_mian_tong_zi.png");
    m_value = addNumber(DB_User::getInstance()->getMoney(), -10.0f, -5.0f);
    fitBeforeIcon(m_value);
}

void UserInfoPanelMoney::refresh() {
    m_value->setString(intToString(DB_User::getInstance()->getMoney()).c_str());
    // Another number has another width, so the scale is worked out after the text is set.
    fitBeforeIcon(m_value);
}

void UserInfoPanelMoney::onPlusClicked() {
    WindowManager::getInstance()->pushWindow(WindowManager::factoryOf(GameWindow::GoldMint), nullptr);
}
