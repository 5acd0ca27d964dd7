#include "Classes/ui/UserInfoPanelEnergy.h"

#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CLayerEnergyInfo.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/sprites/GxSprite.h"

namespace {

// The slash's centre; the stamina ends two points before its left edge and the maximum starts two points
// after its right edge.
const gx::GxPoint kSlashAt(-10.0f, -5.0f);
constexpr float kGap = 2.0f;

}  // namespace

UserInfoPanelEnergy* UserInfoPanelEnergy::create() {
    auto* panel = new UserInfoPanelEnergy();
    return gx::gxAutoreleaseIfInit(panel, panel->init());
}

void UserInfoPanelEnergy::buildContent() {
    addIcon("zhu_jie_mian_bao_zi.png");
    DB_User* user = DB_User::getInstance();
    // The font decides how wide the slash is drawn.
    m_slash = numberLabel("/", kWhiteFont);
    m_slash->setPosition(kSlashAt);
    const float clearance = m_slash->getContentSize().width / 2.0f + kGap;
    m_maximum = addNumber(user->getMaxPower(), kSlashAt.x + clearance, kSlashAt.y);
    m_maximum->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    user->recoverPowerOffline();
    m_current = addNumber(user->getPower(), kSlashAt.x - clearance, kSlashAt.y);
    m_current->setAnchorPoint(gx::GxPoint(1.0f, 0.5f));
    addChild(m_slash);
    refresh();
}

void UserInfoPanelEnergy::refresh() {
    DB_User* user = DB_User::getInstance();
    user->recoverPowerOffline();
    const int power = user->getPower();
    const int maximum = user->getMaxPower();
    m_current->setFntFile(power > maximum ? kBlueFont : kWhiteFont);
    m_current->setString(intToString(power).c_str());
    m_maximum->setString(intToString(maximum).c_str());
}

void UserInfoPanelEnergy::onPlusClicked() {
    WindowManager::getInstance()->buyEnergy();
}

void UserInfoPanelEnergy::onExit() {
    hidePopup();
    UserInfoPanel::onExit();
}

bool UserInfoPanelEnergy::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    m_touchedFrame = hits(m_frame, touch);
    m_touchedPlus = hits(m_plus, touch);
    if (m_touchedPlus) {
        showPressed(true);
    } else if (m_touchedFrame) {
        CLayerEnergyInfo::getInstance()->show(nullptr);
        m_showingPopup = true;
    }
    // The plus stands half outside the frame: a touch there is kept too, or its pressed picture would stay.
    return m_touchedFrame || m_touchedPlus;
}

void UserInfoPanelEnergy::touchMoved(gx::GxTouch* touch, gx::GxEvent*) {
    m_touchedPlus = hits(m_plus, touch);
    if (m_touchedFrame) {
        showPressed(false);
    }
}

void UserInfoPanelEnergy::touchEnded(gx::GxTouch* touch, gx::GxEvent*) {
    hidePopup();
    showPressed(false);
    // The pressed plus stands where the plus does.
    m_touchedPlus = hits(m_pressedPlus, touch);
    if (m_touchedPlus) {
        onPlusClicked();
    }
}

void UserInfoPanelEnergy::touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) {
    hidePopup();
    UserInfoPanel::touchCancelled(touch, event);
}

void UserInfoPanelEnergy::hidePopup() {
    if (m_showingPopup) {
        CLayerEnergyInfo::getInstance()->hide();
        m_showingPopup = false;
    }
}
