#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/battle/PVEManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/quests/CLayerEventMainPageGridBox.h"
#include "Classes/shell/TimeManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "engine/files/GxFileUtils.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/controls/GxControlButton.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {

// Events of the test's own: 3 with the sample pack's stages 90101 and 90102 and a stage the stage table
// lacks, from Wednesday 2024/7/3 9:05 to Wednesday 2024/7/10 14:00 of the server's clock, favouring Wei
// (frame 21), a kingdom 9 without a name and Wu (frame 23); 4 without stages.
inline constexpr const char* kEvents =
    "<t><event ID=\"3\" Name=\"x\" battleList=\"90101,90102,99999\" EnemyPic=\"0\" "
    "Time_Open=\"2024/7/3/9/5\" "
    "Time_End=\"2024/7/10/14/0\" CreditLoot=\"200,5001,2#500,5002,2#1000,5003,1\" "
    "number_Loot=\"1^5003,1#3^5002,1#10^5001,2#50^5001,1\" weaknesses=\"21,1#22,9#23,3\" introduce=\"i\" "
    "title=\"t\" EventBossPic=\"zhangjiao\"/>"
    "<event ID=\"4\" Name=\"y\" battleList=\"\" EnemyPic=\"0\" Time_Open=\"2024/7/3/14/0\" "
    "Time_End=\"2024/7/10/14/0\" CreditLoot=\"200,5001,2\" number_Loot=\"10^5001,1\" weaknesses=\"0\" "
    "introduce=\"i\" title=\"t\" EventBossPic=\"zhangjiao\"/></t>";

// The card on the loading page of a launched game, against the fake server: the player at VIP 2 in event
// 3 with merit 450 and rank 12, stage 90101 won (90102 open), today's three attempts used.
class EventCardFixture : public PopupFixture {
protected:
    using Texts = std::vector<std::string>;

    void SetUp() override {
        PopupFixture::SetUp();
        m_temp.write("tables/t_eventbattlefield.xml", kEvents);
        // The test's own tables first.
        GxFileUtils* files = GxFileUtils::sharedFileUtils();
        std::vector<std::string> paths = files->getSearchPaths();
        paths.insert(paths.begin(), m_temp.path() + "tables/");
        paths.push_back("FNT/");
        files->setSearchPaths(paths);
        PVEManager::getInstance()->init("10101,90101");
        setAccount(3, 2, 0, 1000);
        setEvent(3, 450, 12);
        setServerClock(at(2024, 7, 7, 10, 20, 30));
    }

    static void setAccount(int used, int vipLevel, int bought, int gems) {
        DB_User* user = DB_User::getInstance();
        user->setWeekBattleCount(used);
        user->setVipLevel(vipLevel);
        user->setWeekBattleBuyCount(bought);
        user->setGem(gems);
    }
    static void setEvent(int id, int merit, int rank) {
        DB_User* user = DB_User::getInstance();
        user->setCurEventInfo("1#" + std::to_string(id) + "#20");
        user->setCurEventPoints(merit);
        user->setCurEventMyRank(rank);
        user->setCurEventRankList("1,甲,10,110001,1,30");
    }
    static int64_t at(int year, int month, int day, int hour, int minute, int second) {
        return TimeManager::fromServerFields(TimeFormat{year, month, day, hour, minute, second});
    }
    void setServerClock(int64_t serverTime) {
        DB_User::getInstance()->setServerOffset(static_cast<int64_t>(m_clock.seconds()) - serverTime);
    }

    // A card of its own on the page, as the page's scroll view holds it.
    CLayerEventMainPageGridBox* open() {
        CLayerEventMainPageGridBox* card = CLayerEventMainPageGridBox::create(kPriority);
        if (card) {
            WindowManager::getInstance()->getCurrentSceneNode()->addChild(card);
        }
        return card;
    }
    static GxLayer* topWindow() {
        const WindowManager::WindowStack& windows =
            WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
        return windows.empty() ? nullptr : windows.back()->getLayer();
    }
    static CLayerConfirmationDialog* question() {
        return dynamic_cast<CLayerConfirmationDialog*>(topWindow());
    }
    static void fight(CLayerEventMainPageGridBox* card, int row) {
        card->onFight(card->getFightButton(row), 0);
    }
    static Texts attemptTexts(CLayerEventMainPageGridBox* card) {
        Texts texts;
        for (GxLabelTTF* label : card->getAttemptLabels()) {
            texts.emplace_back(label->getString());
        }
        return texts;
    }
    static std::string textOf(GxLabelTTF* label) { return label ? label->getString() : "(none)"; }
    static Texts lineOf(const std::vector<GxLabelTTF*>& labels) {
        Texts texts;
        for (GxLabelTTF* label : labels) {
            texts.push_back(textOf(label));
        }
        return texts;
    }

    static constexpr int kPriority = -200000;
};

}  // namespace gx::test
