#pragma once

#include "engine/base/GxObject.h"

// Takes the game from the start screen to its first page. Only the step into the loading page is here
// yet; the login data, the stamina tick and the time away come with the account record.
class GameManage : public gx::GxObject {
public:
    static GameManage* getInstance();

    // Shows the loading page, which carries the start screen.
    bool enterLoadingPage();
    void onEnterBackground() {}
    void onEnterForeground() {}

private:
    // The tutorial is on unless the user default "GuideOpen" turns it off.
    GameManage();
};
