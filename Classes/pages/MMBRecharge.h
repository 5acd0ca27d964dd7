#pragma once

#include "Classes/pages/MainMenuButton.h"

// The recharge button of the town's top bar: recharging is not offered here, which a toast says. It has
// no dot.
class MMBRecharge : public MainMenuButton {
public:
    static MMBRecharge* create(const char* image, const char* pressedImage);

    void onEnter() override;
    void onExit() override;
    void onClicked() override;
};
