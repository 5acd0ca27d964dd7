#pragma once

#include "Classes/shell/GameSceneName.h"
#include "engine/base/GxObject.h"
#include "engine/base/GxRetainRef.h"

namespace gx {
class GxNode;
}

class BattleScene;
class CLayerLoadingPage;
class GameMainScene;
class LoadingScene;

// Owns the three pages of the game scene, knows which one is current and switches between them: touches
// are locked, the loading picture covers the switch, the new page's resources are loaded and the page
// is swapped in. Main thread only.
class WindowManager : public gx::GxObject {
public:
    // Made on the first call, with the three pages and no current page.
    static WindowManager* getInstance();
    // Tests start each case from a fresh manager; the game keeps its one for the whole run.
    static void destroyInstance();

    // Switches to page (2 loading, 3 main, 4 battle); object is not used. The current page and any
    // other value are ignored. A switch asked for while another is under way waits for it to end: the
    // latest one asked for then runs.
    void switchTo(GAME_SCENE_NAME page, gx::GxObject* object);
    // The current page's node, where windows and toasts go; null before the first switch.
    gx::GxNode* getCurrentSceneNode() const;
    GAME_SCENE_NAME getCurrentPage() const { return m_currentPage; }
    // Between the start of a switch to the main or battle page and the new page being in place.
    bool isSwitching() const { return m_switching; }

    // Before the main or battle page is swapped in: the battle page's windows are popped, the main
    // page's keep only their recipes. No page holds windows yet.
    void clearWindows() {}

private:
    WindowManager();
    ~WindowManager() override;

    void loadAfterDelay(GAME_SCENE_NAME page);
    // The preload of the new page is done: the page goes in, and a switch that waited starts.
    void finishSwitch();

    GAME_SCENE_NAME m_currentPage = GAME_SCENE_NONE;
    bool m_switching = false;
    GAME_SCENE_NAME m_waitingPage = GAME_SCENE_NONE;
    // The CLayerLoadingPage over the switch under way.
    gx::GxRetainRef m_loadingPicture;
    LoadingScene* m_loadingScene = nullptr;
    GameMainScene* m_mainScene = nullptr;
    BattleScene* m_battleScene = nullptr;
};
