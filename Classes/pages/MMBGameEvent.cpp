/*
 * A town button that opens the events window and redraws its dot from the reminders' event flag
 * while it is on stage.
 */
#include "Classes/pages/MMBGameEvent.h"

#include "Classes/pages/GameTips.h"
#include "Classes/shell/WindowManager.h"

MMBGameEvent* MMBGameEvent::create(const char* image, const char* pressedImage) {
    auto* button = new MMBGameEvent();
    return gx::gxAutoreleaseIfInit(button, button->init(image, pressedImage, nullptr));
}

void MMBGameEvent::onEnter() {
    MainMenuButton::onEnter();
    centreOnButton();
    // Needed at entry because the listener reports only later changes.
    refreshRedDot();
    GameTips::getInstance()->addListener(this, [this] { refreshRedDot(); });
}

void MMBGameEvent::onExit() {
    // Balances the registration in onEnter; the callback holds a bare pointer to this button, so
    // it must not stay registered.
    GameTips::forgetListener(this);
    MainMenuButton::onExit();
}

void MMBGameEvent::onClicked() {
    WindowManager::getInstance()->pushWindow(WindowManager::factoryOf(GameWindow::GameEvents), nullptr);
}

void MMBGameEvent::refreshRedDot() {
    setRedDotVisible(GameTips::getInstance()->getTipState(GameTips::kEventTask));
}
