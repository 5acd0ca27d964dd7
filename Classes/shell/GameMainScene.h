#pragma once

#include "Classes/shell/GamePage.h"

// The main page, the town. Its windows and the tutorial's start are not brought up yet.
class GameMainScene : public GamePage {
public:
    static GameMainScene* create() { return createPage<GameMainScene>(); }

    // Starts the town music.
    void onEnter() override;
};
