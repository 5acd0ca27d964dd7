#pragma once

#include "Classes/pages/MainMenuButton.h"

// The events button of the town's top bar: opens the events window; its dot shows while an event task
// can be handed in, following the reminders.
class MMBGameEvent : public MainMenuButton {
public:
    static MMBGameEvent* create(const char* image, const char* pressedImage);

    void onEnter() override;
    void onExit() override;
    void onClicked() override;
    void refreshRedDot();
};
