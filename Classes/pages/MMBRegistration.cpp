/*
 * Ties a top bar button to the sign-in rewards: while on stage it counts them on entry and again
 * whenever the reminders call back, and a click opens the window directly.
 */
#include "Classes/pages/MMBRegistration.h"

#include "Classes/data/DB_User.h"
#include "Classes/pages/GameTips.h"
#include "Classes/quests/EveryDay.h"
#include "Classes/shell/WindowManager.h"

MMBRegistration* MMBRegistration::create(const char* image, const char* pressedImage) {
    auto* button = new MMBRegistration();
    // The action is null because onClicked is overridden here and does not look for one.
    return gx::gxAutoreleaseIfInit(button, button->init(image, pressedImage, nullptr));
}

void MMBRegistration::onEnter() {
    MainMenuButton::onEnter();
    centreOnButton();
    GameTips::getInstance()->addListener(this, [this] { refreshRedDot(); });
    refreshRedDot();
}

void MMBRegistration::onExit() {
    GameTips::forgetListener(this);
    MainMenuButton::onExit();
}

void MMBRegistration::onClicked() {
    WindowManager::getInstance()->pushWindow(WindowManager::factoryOf(GameWindow::EverydaySignIn), nullptr);
}

void MMBRegistration::refreshRedDot() {
    setRedDotVisible(DB_User::getInstance()->getEveryDay()->getAvailableRewardCount() >= 1);
}
