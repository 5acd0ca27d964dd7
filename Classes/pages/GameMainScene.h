#pragma once

#include "Classes/pages/GamePage.h"

// The main page, the town.
class GameMainScene : public GamePage {
public:
    static GameMainScene* create() { return createPage<GameMainScene>(); }

    // Starts the town music.
    void onEnter() override;
    // Opens the town's main window, or brings back the windows the page kept through a battle, then
    // starts what the tutorial has next.
    void onEnterTransitionDidFinish() override;

private:
    void startTutorial();
};
