/*
 * A town button that opens no window: a click only shows the toast with the recharge-closed text.
 */
#include "Classes/pages/MMBRecharge.h"

#include "Classes/shell/WindowManager.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"

MMBRecharge* MMBRecharge::create(const char* image, const char* pressedImage) {
    auto* button = new MMBRecharge();
    return gx::gxAutoreleaseIfInit(button, button->init(image, pressedImage, nullptr));
}

void MMBRecharge::onEnter() {
    MainMenuButton::onEnter();
    centreOnButton();
    // Its dot is never shown and stays where the plain buttons have theirs.
    getRedDot()->setPosition(gx::GxPoint(20.0f, 72.0f));
}

void MMBRecharge::onExit() {
    // Cuts off whatever notifications the button observes, so none reaches it once it has left the
    // stage.
    gx::GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    MainMenuButton::onExit();
}

void MMBRecharge::onClicked() {
    WindowManager::getInstance()->showToast(WindowManager::kRechargeClosedText);
}
