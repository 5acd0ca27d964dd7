#pragma once

#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/files/GxFileUtils.h"
#include "extensions/controls/GxControlButton.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/GxTempDir.h"

namespace gx::test {

// Counts the runs of an action given to a card screen.
class RunCounter : public GxObject {
public:
    void onRun() { ++runs; }
    int runs = 0;
};

// The card screens and rules on the loading page of a launched game, against the fake server, over small
// tables of the test's own (found before the sample pack's):
// - general 110001 "关羽" (rarity 3, fragment 310001, 30 summon it), four troops 120001 to 120004, an
//   introduction of two lines, grade 0 listing six pieces (210001 to 210006), grade 1 two (210006 and
//   210007), grade 2 five (210008 first), grades 3 to 9 210001 to 210005; general 110002 "曹操" (fragment
//   310002, 20 summon him; grade 0 lists 210001); 110003 "诸葛孔明" (rarity 2, his card's too; nine
//   introduction lines, "一品之能" first and "九品之能" last); 110009 a general card the general table lacks;
// - fragments: 310003 of 110003 (whose card has no recipe), 310004 of 110004 (no such general), 310005 a
//   second fragment of 110002, whose card recipe 7 takes twenty 310002;
// - equipment 210001 to 210008 (attack the id's last digit, but 0 for 210002; defence 20, life 100):
//   210006 made by recipe 1 (two 5001 and one 5002), 210007 by the empty
//   recipe 2, 210008 names recipe 3, which does not exist;
// - equipment 210011 made by recipe 4 (one 5001), 210012 by recipe 5 (one each of 5001, 5002 and 5003),
//   210013 by recipe 6 (one each of 5001, 5002, 5003, 310001 and 310002); no grade lists them;
// - "fragsNeededToBreak" 10, 20, 40, 80, 160, 320, the highest player level 80.
// The account is at level 30 with 100000 copper.
class CardTablesFixture : public GameServerFixture {
protected:
    static constexpr int kGeneral = 110001;
    static constexpr int kOtherGeneral = 110002;
    // His login details: level 10, grade 0, slots 0 and 2 filled, bonuses 11, 12, 13, rarity 3.
    static constexpr const char* kDetails = "110001,10,0,1,0,1,0,0,11,12,13,3";

    void SetUp() override {
        GameServerFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(showLoadingPage());
        writeTables();
        GxFileUtils::sharedFileUtils()->setSearchPaths({m_tables.path(), "Data/", "Uncompressed/"});
        destroyAllConfigSingletons();
        DB_User* user = DB_User::getInstance();
        user->setMaxLevel(80);
        user->setLevel(30);
        user->setMoney(100000);
        m_counter = new RunCounter();
    }

    void TearDown() override {
        if (m_counter) {
            m_counter->release();
        }
        GameServerFixture::TearDown();
    }

    static bool sameColour(const gxColor3B& a, const gxColor3B& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }

    // Owns the general (and 110002's fragments) as a login with those details and that bag does, and
    // answers his record.
    static GeneralInfo* login(const std::string& details = kDetails,
                              const std::string& bag = "110001,1#310001,25#210001,2#210002,1#5001,3#5002,1") {
        GeneralStateStore::getInstance()->initFromItems(bag);
        BagManager::getInstance()->init(bag);
        GeneralStateStore::getInstance()->initDetails(details);
        GeneralInfoManager::getInstance()->loadFromUserInfo(details);
        return GeneralInfoManager::getInstance()->getInfo(kGeneral);
    }

    static GeneralInfoManager* manager() { return GeneralInfoManager::getInstance(); }

    // Shows the dialog on the current page with its origin at the design's centre, as the side menu places
    // it in its content; answers it.
    template <class Dialog>
    static Dialog* place(Dialog* dialog) {
        if (dialog) {
            dialog->setPosition(GxPoint(480.0f, 320.0f));
            WindowManager::getInstance()->getCurrentSceneNode()->addChild(dialog);
        }
        return dialog;
    }

    // A release inside the button.
    static void press(extension::GxControlButton* button) {
        button->sendActionsForControlEvents(extension::GxControlEventTouchUpInside);
    }

    // A refusal's toast shows the text and holds the one touch lock for 0.5 s of scheduler time.
    void expectRefusal(const std::string& text) {
        EXPECT_EQ(toasts(), std::vector<std::string>{text});
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 1) << "the toast's own";
        step(0.45f);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
        step(0.1f);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
        EXPECT_TRUE(toasts().empty());
    }

    // The requests of the action the server got.
    size_t requestsOf(const std::string& action) const { return m_server.requests(action).size(); }

    void writeTables() const {
        std::string equipment;
        for (const int id :
             {210001, 210002, 210003, 210004, 210005, 210006, 210007, 210008, 210011, 210012, 210013}) {
            const int recipe = id >= 210011 ? id - 210007 : id >= 210006 ? id - 210005 : 0;
            // 210002 adds no attack.
            const int attack = id == 210002 ? 0 : id - 210000;
            equipment += "<i itemID=\"" + std::to_string(id) + "\" itemName=\"装备" + std::to_string(id) +
                         "\" itemType=\"" + std::to_string((id - 210001) % 10) + "\" atk=\"" +
                         std::to_string(attack) + "\" def=\"20\" hp=\"100\" exchangeID=\"" +
                         std::to_string(recipe) + "\"/>";
        }
        writeRows("t_iteminfo.xml",
                  "<i itemID=\"110001\" itemName=\"关羽\" itemType=\"11\"/>"
                  "<i itemID=\"110002\" itemName=\"曹操\" itemType=\"11\" exchangeID=\"7\"/>"
                  "<i itemID=\"110003\" itemName=\"诸葛孔明\" itemType=\"11\" Rarity=\"2\"/>"
                  "<i itemID=\"110009\" itemName=\"无名\" itemType=\"11\"/>"
                  "<i itemID=\"310001\" itemName=\"关羽碎片\" itemType=\"18\" ItemValue=\"110001\"/>"
                  "<i itemID=\"310002\" itemName=\"曹操碎片\" itemType=\"18\" ItemValue=\"110002\"/>"
                  "<i itemID=\"310003\" itemName=\"孔明碎片\" itemType=\"18\" ItemValue=\"110003\"/>"
                  "<i itemID=\"310004\" itemName=\"无名碎片\" itemType=\"18\" ItemValue=\"110004\"/>"
                  "<i itemID=\"310005\" itemName=\"曹操残片\" itemType=\"18\" ItemValue=\"110002\"/>"
                  "<i itemID=\"5001\" itemName=\"粮草\" itemType=\"13\"/>"
                  "<i itemID=\"5002\" itemName=\"招募令\" itemType=\"13\"/>"
                  "<i itemID=\"5003\" itemName=\"铁矿\" itemType=\"13\"/>" +
                      equipment);
        const std::string fiveOf = "210001,210002,210003,210004,210005";
        std::string grades = fiveOf + ",210006#210006,210007#210008,210001,210002,210003,210004";
        for (int grade = 3; grade <= 9; ++grade) {
            grades += "#" + fiveOf;
        }
        writeRows(
            "t_general.xml",
            "<g general_id=\"110001\" general_name=\"关羽\" hp=\"1000\" atk=\"100\" def=\"50\" Rarity=\"3\" "
            "frag=\"310001\" fragsNeedToSummon=\"30\" text=\"武圣|初阶#1|次阶#0\" "
            "TroopList=\"120001,120002,120003,120004\" Equip=\"" +
                grades +
                "\" skill_list=\"1,1001,5000|2,1014,1000\"/>"
                "<g general_id=\"110002\" general_name=\"曹操\" hp=\"900\" atk=\"90\" def=\"60\" "
                "Rarity=\"2\" frag=\"310002\" fragsNeedToSummon=\"20\" TroopList=\"120001\" "
                "Equip=\"210001\"/>"
                "<g general_id=\"110003\" general_name=\"诸葛孔明\" hp=\"800\" atk=\"80\" def=\"40\" "
                "Rarity=\"2\" frag=\"310003\" fragsNeedToSummon=\"20\" TroopList=\"120001\" Equip=\"210001\" "
                "text=\"卧龙|一品之能#0|二#0|三#0|四#0|五#0|六#0|七#0|八#0|九品之能#1\"/>");
        std::string troops;
        for (int id = 120001; id <= 120004; ++id) {
            troops += "<t troop_id=\"" + std::to_string(id) + "\" hp=\"300\" atk=\"" +
                      std::to_string(id - 119990) + "\" def=\"20\"/>";
        }
        writeRows("t_troops.xml", troops);
        writeRows(
            "t_exchange.xml",
            "<e exchange_id=\"1\" item1=\"5001,2\" item2=\"5002,1\" item3=\"0\" item4=\"0\" item5=\"0\" "
            "team=\"1\" get_item=\"210006\"/>"
            "<e exchange_id=\"2\" item1=\"0\" item2=\"0\" item3=\"0\" item4=\"0\" item5=\"0\" team=\"1\" "
            "get_item=\"210007\"/>"
            "<e exchange_id=\"4\" item1=\"5001,1\" item2=\"0\" item3=\"0\" item4=\"0\" item5=\"0\" "
            "team=\"1\" "
            "get_item=\"210011\"/>"
            "<e exchange_id=\"5\" item1=\"5001,1\" item2=\"5002,1\" item3=\"5003,1\" item4=\"0\" item5=\"0\" "
            "team=\"1\" get_item=\"210012\"/>"
            "<e exchange_id=\"6\" item1=\"5001,1\" item2=\"5002,1\" item3=\"5003,1\" item4=\"310001,1\" "
            "item5=\"310002,1\" team=\"1\" get_item=\"210013\"/>"
            "<e exchange_id=\"7\" item1=\"310002,20\" item2=\"0\" item3=\"0\" item4=\"0\" item5=\"0\" "
            "team=\"2\" get_item=\"110002\"/>");
        writeRows("globalConfig.xml",
                  "<item key=\"fragsNeededToBreak\" value=\"10,20,40,80,160,320\"/>"
                  "<item key=\"maxPlayerLevel\" value=\"80\"/>");
    }

    void writeRows(const std::string& name, const std::string& rows) const {
        m_tables.write(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<table>" + rows + "</table>\n");
    }

    GxTempDir m_tables;
    // Counts the runs of the actions a test gives.
    RunCounter* m_counter = nullptr;
};

}  // namespace gx::test
