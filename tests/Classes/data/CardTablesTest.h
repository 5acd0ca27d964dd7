#pragma once

#include <string>

#include "Classes/base/GlobalConfig.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/AccountLevelTable.h"
#include "Classes/data/AnalyticsAgent.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/NewBadgeFlags.h"
#include "Classes/data/OwnedTroopSet.h"
#include "Classes/data/TroopTable.h"
#include "Classes/data/VipLevelTable.h"
#include "engine/files/GxUserDefault.h"
#include "engine/platform/linux/GxDefaultsFile.h"
#include "engine/platform/linux/GxWritableFolder.h"
#include "tests/Classes/data/ConfigFilesTest.h"
#include "tests/support/GxTempDir.h"

// The general, troop and item tables over files a test writes, with a fresh owned-generals store, bag,
// owned troops, badges (in user defaults of the test's own) and account record for each test; the record
// tells the generals' information of its changes, as in the game.
class CardTablesTest : public ConfigFilesTest {
protected:
    void SetUp() override {
        ConfigFilesTest::SetUp();
        gx::GxWritableFolder::setPath(m_writable.path());
        gx::GxDefaultsFile::setPath("");
        gx::GxUserDefault::purgeSharedUserDefault();
        AnalyticsAgent::getInstance()->forgetRewards();
        GeneralInfoManager::connectAccount();
    }

    void TearDown() override {
        // Before the user defaults and the writable folder they may have used go.
        destroyAllConfigSingletons();
        AnalyticsAgent::getInstance()->forgetRewards();
        // The store writes its pending values on purge, so it goes while the folder still exists.
        gx::GxUserDefault::purgeSharedUserDefault();
        ConfigFilesTest::TearDown();
    }

    // A table file whose rows are the given elements ("<row a=\"1\"/>…").
    void writeTable(const std::string& name, const std::string& rows) const {
        write(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>" + rows + "</root>\n");
    }

    static GeneralStateStore* store() { return GeneralStateStore::getInstance(); }

private:
    gx::test::GxTempDir m_writable;
};
