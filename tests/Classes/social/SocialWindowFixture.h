#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/shell/WindowManager.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "Classes/ui/ButtonNormal.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/files/GxFileUtils.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/editbox/GxEditBox.h"
#include "tests/Classes/social/SocialFixture.h"
#include "tests/support/GxControlInput.h"

namespace gx::test {

// The social windows on the loading page's window stack, against the social peer's world. Header only.
class SocialWindowFixture : public SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        // The game's tables and pictures, where the game looks for them.
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Animation/", "Uncompressed/"});
    }

    // Caches the players' profiles through the event path.
    void cachePlayers(const std::vector<int>& ids) {
        std::vector<OtherPlayerInfo*> unused;
        COtherPlayer::getInstance()->requestPlayers(ids, unused, 0);
        ASSERT_TRUE(waitForAnswers());
        for (const int id : ids) {
            ASSERT_NE(COtherPlayer::getInstance()->findPlayer(id), nullptr) << id;
        }
    }

    static const WindowManager::WindowStack& windows() {
        WindowManager* manager = WindowManager::getInstance();
        return manager->getWindows(manager->getCurrentPage());
    }
    static GxLayer* topLayer() { return windows().empty() ? nullptr : windows().back()->getLayer(); }
    template <class T>
    static T* top() {
        return dynamic_cast<T*>(topLayer());
    }

    static bool sameColour(const gxColor3B& a, const gxColor3B& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }

    static void click(CommonControls::ButtonNormal* button) {
        ASSERT_NE(button, nullptr);
        button->getButton()->sendActionsForControlEvents(extension::GxControlEventTouchUpInside);
    }
    static void click(extension::GxControlButton* button) { pressButton(button); }

    static void typeInto(extension::GxEditBox* box, const std::string& text) { typeIntoBox(box, text); }
};

}  // namespace gx::test
