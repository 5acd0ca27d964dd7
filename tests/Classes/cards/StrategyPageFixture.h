#pragma once

#include <string>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CStrategyConfig.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/WindowManager.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxInteger.h"
#include "engine/files/GxFileUtils.h"
#include "extensions/controls/GxControlButton.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {

// The counsellor page and its cells on the loading page of a launched game, against the fake server,
// over an item table of the test's own (found before the sample pack's):
// - strategies 600001 "火计" (category 1, value 20), 600002 "连环计" (2, 40), 600003 "暗度陈仓" (3, 25),
//   600004 "偷梁换柱" (category 3 and no value), each with a description before its first "#";
// - counsellors 700001 "诸葛亮" (his own strategy 600001; slots of category 1, 3, locked, any),
//   700002 "司马懿" (his own 600002; slots of category 2 and any), 700003 "周瑜" (his first number names
//   no strategy card; one slot of category 4), 700004 "庞统" (no ItemValue).
class StrategyPageFixture : public GameServerFixture {
protected:
    static constexpr const char* kItems =
        "<i itemID=\"600001\" itemName=\"火计\" itemType=\"14\" image=\"item_600001\" "
        "itemText=\"烧毁敌阵#火#火\" ItemValue=\"1,20\"/>"
        "<i itemID=\"600002\" itemName=\"连环计\" itemType=\"14\" image=\"item_600002\" "
        "itemText=\"锁住敌军#连#连\" ItemValue=\"2,40\"/>"
        "<i itemID=\"600003\" itemName=\"暗度陈仓\" itemType=\"14\" image=\"item_600003\" "
        "itemText=\"奇兵入阵#暗#暗\" ItemValue=\"3,25\"/>"
        "<i itemID=\"600004\" itemName=\"偷梁换柱\" itemType=\"14\" image=\"item_600004\" "
        "itemText=\"改换牌面#偷#偷\" ItemValue=\"3\"/>"
        "<i itemID=\"700001\" itemName=\"诸葛亮\" itemType=\"19\" image=\"counsellor_700001\" "
        "ItemValue=\"600001,1,3,-1,0\"/>"
        "<i itemID=\"700002\" itemName=\"司马懿\" itemType=\"19\" image=\"counsellor_700002\" "
        "ItemValue=\"600002,2,0\"/>"
        "<i itemID=\"700003\" itemName=\"周瑜\" itemType=\"19\" image=\"counsellor_700001\" "
        "ItemValue=\"2,4\"/>"
        "<i itemID=\"700004\" itemName=\"庞统\" itemType=\"19\" image=\"counsellor_700002\"/>";

    void SetUp() override {
        GameServerFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(showLoadingPage());
        m_temp.write("writable/Update/t_iteminfo.xml", std::string("<items>") + kItems + "</items>");
        GxFileUtils::sharedFileUtils()->setSearchPaths(
            {writable() + "Update/", "Data", "Animation", "Uncompressed"});
        destroyAllConfigSingletons();
        // The page's tutorial group is not the subject here.
        GameGuideManager::setEnabled(false);
    }

    void TearDown() override {
        GameGuideManager::setEnabled(true);
        GameServerFixture::TearDown();
    }

    // The login's bag and strategy setup ("700001,600001,0" with counsellor 700001 by default).
    static void login(const std::string& bag, const std::string& setups = "700001,600001,0,0,0",
                      const std::string& counselor = "700001") {
        BagManager::getInstance()->init(bag);
        CStrategyConfig::getInstance()->initStrategies(setups);
        CStrategyConfig::getInstance()->initCounselor(counselor);
    }

    static void press(extension::GxControlButton* button) {
        ASSERT_NE(button, nullptr);
        button->sendActionsForControlEvents(extension::GxControlEventTouchUpInside);
    }

    GxFingers m_fingers;
};

// Records the indexes its action is called with.
class IndexRecorder : public GxObject {
public:
    void hit(GxObject* index) {
        auto* boxed = dynamic_cast<GxInteger*>(index);
        indexes.push_back(boxed ? boxed->getValue() : -1);
    }
    GxCallFuncO* action(int index) {
        return GxCallFuncO::create(this, gxSelector(&IndexRecorder::hit), GxInteger::create(index));
    }
    std::vector<int> indexes;
};

}  // namespace gx::test
