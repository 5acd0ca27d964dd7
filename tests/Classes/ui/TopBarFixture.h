#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/net/WebEvent.h"
#include "Classes/pages/GameTips.h"
#include "Classes/quests/GameEventsManager.h"
#include "Classes/quests/TaskManager.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/CMail.h"
#include "Classes/social/CMailboxs.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/files/GxFileUtils.h"
#include "engine/nodes/GxNode.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {

// For the main page's widgets: the game scene with its loading page current (windows and toasts go
// there), a fake server for the requests the reminders make (its replies wait for the test), the main page's
// sheets, and an account whose server clock stands at a known moment with its stamina recovered just now.
// Widgets are added to the page with add().
class TopBarFixture : public GameServerFixture {
protected:
    // 18:00:00 on the server's clock (UTC+8) of 1 June 2020.
    static constexpr int64_t kServerNow = 1591005600;

    void SetUp() override {
        GameServerFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths({tables(), "Data/", "FNT/", "Uncompressed/"});
        for (const char* sheet : {"Main_UI/PVR_Main_UI_0.plist", "Main_UI/PVR_Main_UI_1.plist"}) {
            GxSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
        }
        windows()->switchTo(GAME_SCENE_LOADING, nullptr);
        ASSERT_NE(windows()->getCurrentSceneNode(), nullptr);
        DB_User* account = user();
        account->setServerOffset(static_cast<int64_t>(m_clock.seconds()) - kServerNow);
        account->setMaxPower(100);
        account->setLastPowerRecoveryTime(account->getServerSeconds());
        account->setPower(60);
        // The reminders' mailbox asks for mail as it is made, under the loading overlay: an empty box.
        m_server.script("User/GetMail", {FakeGameReply::success("")});
        CMailboxs::getInstance();
        ASSERT_TRUE(waitForAnswers());
    }

    void TearDown() override {
        // A window left open holds its actions, whose targets hold the manager that holds the window.
        while (windowCount() > 0) {
            windows()->popWindow(nullptr);
        }
        GameServerFixture::TearDown();
    }

    static WindowManager* windows() { return WindowManager::getInstance(); }
    static DB_User* user() { return DB_User::getInstance(); }
    std::string tables() const { return m_temp.path() + "tables/"; }

    template <class T>
    T* add(T* widget, const GxPoint& at) {
        widget->setPosition(at);
        windows()->getCurrentSceneNode()->addChild(widget);
        return widget;
    }
    // The top window of the loading page, or null.
    static GxLayer* topWindow() {
        const WindowManager::WindowStack& stack = windows()->getWindows(GAME_SCENE_LOADING);
        return stack.empty() ? nullptr : stack.back()->getLayer();
    }
    static size_t windowCount() { return windows()->getWindows(GAME_SCENE_LOADING).size(); }
    // The centre of a sprite in design points.
    static GxPoint centreOf(GxNode* node) {
        const GxSize size = node->getContentSize();
        return node->convertToWorldSpace(GxPoint(size.width / 2, size.height / 2));
    }
    // Turns the reminder of the kind on or off through the manager it asks, computes the reminders again
    // and tells their listeners.
    static void remind(int kind, bool on) {
        switch (kind) {
            case GameTips::kEventTask:
                // Event 1 of the sample's tables with its task 101 counted to 5, or with none listed.
                GameEventsManager::getInstance()->parseEventInfo(on ? "1;101,5;" : "");
                break;
            case GameTips::kTask:
                // Daily task 3 of the sample's tables counted to its three times, or not yet.
                TaskManager::getInstance()->init(on ? ";3,3" : ";3,0");
                break;
            case GameTips::kGeneralStep:
                // A general's fragments, enough to summon him or not, of a general not owned.
                BagManager::getInstance()->init(on ? "310002,40,0" : "310002,1,0");
                break;
            case GameTips::kMail:
                if (on) {
                    // A mail of an id not yet listed comes in new.
                    static int nextMail = 1;
                    GameListener::postEvent(kWebEventMailList,
                                            std::to_string(nextMail++) + "#标题#正文#0#0#1#");
                } else {
                    std::vector<CMail*> mails;
                    CMailboxs::getInstance()->getMails(mails);
                    for (CMail* mail : mails) {
                        CMailboxs::getInstance()->markRead(mail->getId());
                    }
                }
                break;
            default:
                break;
        }
        GameTips::getInstance()->init();
        // The mailbox's notice handler also tells the listeners, as every notice of the reminders does.
        GameTips::getInstance()->onMailboxRemind(nullptr);
    }
    void advance(float seconds, float step = 0.05f) {
        for (float passed = 0.0f; passed < seconds - 0.001f; passed += step) {
            director()->getScheduler()->update(step);
        }
    }

    GxFingers m_fingers;
};

}  // namespace gx::test
