#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/localserver/AccountPeer.h"
#include "Classes/localserver/SocialPeer.h"
#include "Classes/shell/WindowManager.h"
#include "engine/files/GxFileUtils.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/editbox/GxEditBox.h"
#include "tests/Classes/data/AccountRecordFixture.h"
#include "tests/support/GxControlInput.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {

// The account window and the rename dialogs on the loading page's window stack, the account logged in from
// the sample login (named kName, never renamed, kGems gems) against a server with the demo replies, the
// social peer and the account peer over that login. Header only.
class AccountWindowFixture : public AccountRecordFixture<PopupFixture> {
protected:
    static constexpr const char* kName = "老将军";
    static constexpr int kGems = 300;

    void SetUp() override {
        AccountRecordFixture<PopupFixture>::SetUp();
        for (const char* folder : {"Uncompressed/", "Animation/"}) {
            GxFileUtils::sharedFileUtils()->addSearchPath(folder);
        }
        m_server.loadDemoReplies(std::string(GX_RES_DIR) + "/Server/");
        SocialPeer::install(m_server);
        const std::string login = loginWith({{1, kName}, {5, std::to_string(kGems)}, {34, "0"}});
        AccountPeer::install(m_server,
                             std::make_shared<AccountPeer>([login](const std::string&) { return login; }));
        ASSERT_TRUE(user()->parseUserInfo(login));
        ASSERT_TRUE(waitForAnswers());
        sounds();
    }

    void TearDown() override {
        // A window left open holds its actions, whose targets hold the manager that holds the window.
        while (!windows().empty()) {
            WindowManager::getInstance()->popWindow(nullptr);
        }
        AccountRecordFixture<PopupFixture>::TearDown();
    }

    static const WindowManager::WindowStack& windows() {
        return WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
    }
    template <class T>
    static T* top() {
        return windows().empty() ? nullptr : dynamic_cast<T*>(windows().back()->getLayer());
    }

    static void click(extension::GxControlButton* button) { pressButton(button); }

    static void typeInto(extension::GxEditBox* box, const std::string& text) { typeIntoBox(box, text); }

    // The names of the renames the server had, in the order sent.
    std::vector<std::string> renames() {
        EXPECT_TRUE(waitForAnswers());
        std::vector<std::string> names;
        for (const FakeGameRequest& request : sentRequests(AccountPeer::kRenameAction)) {
            names.push_back(request.params.at("name"));
        }
        return names;
    }
};

}  // namespace gx::test
