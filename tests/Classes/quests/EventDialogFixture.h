#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Classes/data/BattleStageTable.h"
#include "Classes/data/EventBattlefieldTable.h"
#include "Classes/shell/WindowManager.h"
#include "engine/files/GxFileUtils.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "tests/Classes/ui/InterfaceFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {

// The pursuit event's dialogs on the loading page's window stack, over the sample pack (its bitmap fonts
// and the town's sheet too). Header only.
class EventDialogFixture : public InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        GxFileUtils::sharedFileUtils()->addSearchPath("FNT");
        GxSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Main_UI/PVR_Main_UI_1.plist");
        ASSERT_NO_FATAL_FAILURE(showLoadingPage());
    }

    void TearDown() override {
        while (!windows().empty()) {
            WindowManager::getInstance()->popWindow(nullptr);
        }
        InterfaceFixture::TearDown();
    }

    static const WindowManager::WindowStack& windows() {
        return WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
    }
    template <class T>
    static T* push(WindowFactory factory, GxObject* args) {
        return dynamic_cast<T*>(WindowManager::getInstance()->pushWindow(factory, args));
    }

    // The row node the table shows at index, or null for an empty cell (or none shown).
    template <class Row>
    static Row* rowAt(extension::GxTableView* table, unsigned int index) {
        extension::GxTableViewCell* cell = table->cellAtIndex(index);
        if (!cell || !cell->getChildren() || cell->getChildren()->count() == 0) {
            return nullptr;
        }
        return dynamic_cast<Row*>(cell->getChildren()->objectAtIndex(0));
    }

    // Replaces the stage and event tables by these rows, as a downloaded update would.
    void useEvents(const std::string& stages, const std::string& events) {
        m_temp.write("writable/Update/t_battleinfo.xml", "<battles>" + stages + "</battles>");
        m_temp.write("writable/Update/t_eventbattlefield.xml", "<events>" + events + "</events>");
        BattleStageTable::destroyInstance();
        EventBattlefieldTable::destroyInstance();
    }

    GxFingers m_fingers;
};

}  // namespace gx::test
