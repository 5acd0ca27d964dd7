#pragma once

#include <string>

#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/TroopTable.h"
#include "tests/Classes/data/ConfigFilesTest.h"

// The general, troop and item tables over files a test writes, with a fresh owned-generals store, bag
// and account record for each test.
class CardTablesTest : public ConfigFilesTest {
protected:
    void TearDown() override {
        GeneralTable::destroyInstance();
        TroopTable::destroyInstance();
        ItemTable::destroyInstance();
        GeneralStateStore::destroyInstance();
        BagManager::destroyInstance();
        DB_User::destroyInstance();
        ConfigFilesTest::TearDown();
    }

    // A table file whose rows are the given elements ("<row a=\"1\"/>…").
    void writeTable(const std::string& name, const std::string& rows) const {
        write(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>" + rows + "</root>\n");
    }

    static GeneralStateStore* store() { return GeneralStateStore::getInstance(); }
};
