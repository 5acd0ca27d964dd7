#pragma once

#include <string>

#include "Classes/base/GlobalConfig.h"
#include "Classes/data/ItemTable.h"
#include "Classes/shell/GameScene.h"
#include "engine/files/GxFileUtils.h"
#include "tests/support/GameFixture.h"

namespace gx::test {

// The game's scene running over the sample pack with the game's search paths (a downloaded update first),
// for the item icons, their tooltip and the windows that show them.
class ItemAvatarFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths(
            {writable() + "Update/", "Data", "Animation", "Uncompressed"});
        director()->runWithScene(GameScene::getInstance());
        refresh(2);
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
