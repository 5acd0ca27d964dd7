#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Classes/data/DB_User.h"
#include "Classes/localserver/SocialPeer.h"
#include "Classes/quests/TaskManager.h"
#include "Classes/shell/TimeManager.h"
#include "Classes/shell/WindowManager.h"
#include "engine/files/GxFileUtils.h"
#include "engine/nodes/GxLayer.h"
#include "tests/Classes/data/AccountRecordFixture.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {

// Main tasks of every type: 1001 ready (its stage is won in the sample login), 1002 an open stage not won,
// 1003 a stage the campaigns lack, 1012 a locked stage, 1004 an open elite stage; the others out of reach
// of the sample account. 1001's loot holds an item the item table lacks.
inline constexpr const char* kTaskMainRows =
    "<t><q quest_id=\"1001\" type=\"1\" next=\"1002\" info=\"10101\" name=\"first\" text=\"win 10101\" "
    "icon=\"0\" loot=\"10,500#1001,1\"/>"
    "<q quest_id=\"1002\" type=\"1\" info=\"10105\" name=\"second\" icon=\"item_5002_icon.png\" "
    "loot=\"10,1000\"/>"
    "<q quest_id=\"1003\" type=\"1\" info=\"99999\" loot=\"10,1\"/>"
    "<q quest_id=\"1004\" type=\"2\" info=\"20101\" loot=\"10,1\"/>"
    "<q quest_id=\"1005\" type=\"3\" info=\"99\" loot=\"10,1\"/>"
    "<q quest_id=\"1006\" type=\"4\" info=\"99\" loot=\"10,1\"/>"
    "<q quest_id=\"1007\" type=\"5\" info=\"99\" loot=\"10,1\"/>"
    "<q quest_id=\"1008\" type=\"6\" info=\"99\" loot=\"10,1\"/>"
    "<q quest_id=\"1009\" type=\"7\" info=\"99\" loot=\"10,1\"/>"
    "<q quest_id=\"1010\" type=\"8\" info=\"99,1\" loot=\"10,1\"/>"
    "<q quest_id=\"1011\" type=\"9\" info=\"99,0\" loot=\"10,1\"/>"
    "<q quest_id=\"1012\" type=\"1\" info=\"10106\" loot=\"10,1\"/></t>";
// Daily tasks of types 1 to 12 under the ids 1 to 12, none done at a count of 0; 2 is open from 12 to 14.
// 20 grants copper alone, 21 an item too, 22 entries short of their numbers; 23 is open from 8 to 9.
inline constexpr const char* kTaskDailyRows =
    "<t><q quest_id=\"1\" type=\"1\" info=\"60\" loot=\"10,1\"/>"
    "<q quest_id=\"2\" type=\"2\" starttime=\"12\" endtime=\"14\" info=\"1\" name=\"noon\" loot=\"30,30\"/>"
    "<q quest_id=\"3\" type=\"3\" info=\"5\" name=\"three\" loot=\"10,1\"/>"
    "<q quest_id=\"4\" type=\"4\" info=\"5\" loot=\"10,1\"/><q quest_id=\"5\" type=\"5\" info=\"5\" "
    "loot=\"10,1\"/>"
    "<q quest_id=\"6\" type=\"6\" info=\"5\" loot=\"10,1\"/><q quest_id=\"7\" type=\"7\" info=\"5\" "
    "loot=\"10,1\"/>"
    "<q quest_id=\"8\" type=\"8\" info=\"5\" loot=\"10,1\"/><q quest_id=\"9\" type=\"9\" info=\"5\" "
    "loot=\"10,1\"/>"
    "<q quest_id=\"10\" type=\"10\" info=\"5\" loot=\"10,1\"/>"
    "<q quest_id=\"11\" type=\"11\" info=\"5\" loot=\"10,1\"/>"
    "<q quest_id=\"12\" type=\"12\" info=\"5\" loot=\"10,1\"/>"
    "<q quest_id=\"20\" type=\"3\" info=\"1\" name=\"copper\" loot=\"10,700\"/>"
    "<q quest_id=\"21\" type=\"3\" info=\"1\" name=\"item\" loot=\"10,700#5001,2\"/>"
    "<q quest_id=\"22\" type=\"3\" info=\"1\" name=\"short\" loot=\"10,300#5001#,#20\"/></t>";

// The device's clock at login; the sample's server clock then reads 2024-03-10 10:30:15 (UTC+8), a Sunday.
inline constexpr double kTaskDeviceNow = 1710000000.0;

// The sample account logged in with task tables of the test's own and the task field given, on the
// loading page of a launched game against a fake server that answers the login's other requests.
class TaskFixture : public AccountRecordFixture<PopupFixture> {
protected:
    void SetUp() override {
        AccountRecordFixture::SetUp();
        m_clock.set(gxTimevalFromSeconds(kTaskDeviceNow));
        m_temp.write("tables/t_dayquest.xml", kTaskDailyRows);
        m_temp.write("tables/t_questlist.xml", kTaskMainRows);
        GxFileUtils::sharedFileUtils()->setSearchPaths(
            {m_temp.path() + "tables/", "Data/", "Uncompressed/", "Common/"});
        m_server.loadDemoReplies(std::string(GX_RES_DIR) + "/Server/");
        SocialPeer::install(m_server);
    }

    void login(const std::string& taskField) {
        ASSERT_TRUE(user()->parseUserInfo(loginWith({{27, taskField}})));
        ASSERT_TRUE(waitForAnswers());
    }

    static TaskManager* tasks() { return TaskManager::getInstance(); }
    static WindowManager* windows() { return WindowManager::getInstance(); }

    // The current page's top window, or null.
    static GxLayer* topWindow() {
        const WindowManager::WindowStack& stack = windows()->getWindows(windows()->getCurrentPage());
        return stack.empty() ? nullptr : stack.back()->getLayer();
    }
    template <class T>
    static T* topWindowAs() {
        return dynamic_cast<T*>(topWindow());
    }
    static size_t windowCount() { return windows()->getWindows(windows()->getCurrentPage()).size(); }

    void setServerNow(const TimeFormat& time) {
        user()->setServerOffset(m_clock.now().tv_sec - TimeManager::fromServerFields(time));
    }
};

}  // namespace gx::test
