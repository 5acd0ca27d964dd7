#pragma once

#include "Classes/pages/MainMenuButton.h"

// The daily sign-in button of the town's top bar: opens the sign-in window; its dot shows while a sign-in
// reward can be claimed today, following the reminders.
class MMBRegistration : public MainMenuButton {
public:
    static MMBRegistration* create(const char* image, const char* pressedImage);

    void onEnter() override;
    void onExit() override;
    void onClicked() override;
    void refreshRedDot();
};
