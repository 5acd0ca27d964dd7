#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Classes/base/GlobalConfig.h"
#include "Classes/base/TextUtils.h"
#include "Classes/battle/PVEManager.h"
#include "Classes/battle/StrategyManager.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/CStrategyConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/OwnedTroopSet.h"
#include "Classes/data/TroopTable.h"
#include "Classes/data/VipLevelTable.h"
#include "Classes/pages/GameTips.h"
#include "Classes/quests/GameEventsManager.h"
#include "Classes/quests/TaskManager.h"
#include "Classes/social/FriendsManage.h"
#include "engine/files/GxFileUtils.h"
#include "tests/support/GxTempDir.h"

namespace gx::test {

// The account record and everything its login reaches, fresh for each test, over the sample pack's
// tables; Base is the game fixture the test needs (a director, or a director and a game server).
template <class Base>
class AccountRecordFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/"});
        forgetModel();
    }

    void TearDown() override {
        forgetModel();
        Base::TearDown();
    }

    static DB_User* user() { return DB_User::getInstance(); }

    // The sample login data (the demo account's, at a fixed server time).
    static std::string sampleLogin() {
        std::string text = gxReadFile(std::string(GX_FIXTURES_DIR) + "/login/GetInfo.txt");
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        return text;
    }

    // The sample login data with some fields (by index) replaced.
    static std::string loginWith(const std::vector<std::pair<int, std::string>>& fields) {
        std::vector<std::string> parts = splitString(sampleLogin(), "%");
        for (const auto& [index, text] : fields) {
            parts.at(index) = text;
        }
        std::string joined = parts[0];
        for (size_t i = 1; i < parts.size(); ++i) {
            joined += "%" + parts[i];
        }
        return joined;
    }

private:
    static void forgetModel() { destroyAllConfigSingletons(); }
};

}  // namespace gx::test
