#pragma once

#include "Classes/pages/GamePage.h"

// The loading page: the start and update screen, shown once at start-up.
class LoadingScene : public GamePage {
public:
    static LoadingScene* create() { return createPage<LoadingScene>(); }

    // Starts the title music and puts up a new start screen.
    void onEnter() override;
};
