#pragma once

#include <string>

#include "Classes/base/GlobalConfig.h"
#include "Classes/data/ItemTable.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/ResourceManager.h"
#include "Classes/shell/WindowManager.h"
#include "engine/GxScheduler.h"
#include "engine/files/GxFileUtils.h"
#include "tests/support/GameFixture.h"

namespace gx::test {

// The game's scene running over the sample pack with the game's search paths (a downloaded update first),
// for the shared interface's widgets and windows.
class InterfaceFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths(
            {writable() + "Update/", "Data", "Animation", "Uncompressed"});
        director()->runWithScene(GameScene::getInstance());
        refresh(2);
    }

    // The loading page, as a launched game has it, where windows go.
    void showLoadingPage() {
        ResourceManager::getInstance()->setSynchronous(true);
        ASSERT_TRUE(ResourceManager::getInstance()->preload(GAME_SCENE_FIRST_LOAD, nullptr, {}));
        WindowManager::getInstance()->switchTo(GAME_SCENE_LOADING, nullptr);
    }
    static size_t windowsOnLoadingPage() {
        return WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING).size();
    }

    // Scheduler time, in steps of at most a frame.
    void step(float seconds) {
        director()->getScheduler()->update(0.0f);
        while (seconds > 1e-6f) {
            const float dt = seconds < 1.0f / 30.0f ? seconds : 1.0f / 30.0f;
            director()->getScheduler()->update(dt);
            seconds -= dt;
        }
    }

    // Replaces the item table by these rows, as a downloaded update would.
    void useItems(const std::string& rows) {
        m_temp.write("writable/Update/t_iteminfo.xml", "<items>" + rows + "</items>");
        ItemTable::destroyInstance();
    }
    // The same for the global settings.
    void useConfig(const std::string& rows) {
        m_temp.write("writable/Update/globalConfig.xml", "<config>" + rows + "</config>");
        GlobalConfig::destroyInstance();
    }
};

}  // namespace gx::test
