#pragma once

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <typeinfo>

#include "Classes/battle/NewBattleLayer.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CLayerLoading.h"
#include "Classes/ui/GameGuideLayer.h"
#include "engine/GxDirector.h"
#include "engine/base/GxArray.h"
#include "engine/nodes/GxNode.h"
#include "tests/support/GxScreenShot.h"

namespace gx::test {

// One picture of each screen a walk test reaches, for a person to look through after a run:
// <folder>/<test>/<nn>-<screen>.png, nn counting the screens in the order the test reached them. A test's
// folder is emptied when it starts, so what a run leaves is that run's. The pictures are drawn at the
// design size (GxScreenShot) when a step of the walk has settled, so two runs of the same build give the
// same pixels, and a change to the renderer that should change none can be checked against them
// (scripts/compare-screens.py).
class GameWalkScreens {
public:
    // The running test's pictures go under folder.
    void start(const std::string& folder) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::path(folder) / (test ? test->name() : "unnamed");
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
        m_kept.clear();
    }

    // Keeps what is shown now as the screen name, unless the test has kept a screen of that name.
    void keep(const std::string& name) {
        if (m_folder.empty() || name.empty() || !m_kept.insert(name).second) {
            return;
        }
        const unsigned int drawsBefore = g_uNumberOfDraws;
        const GxScreenShot shot;
        const unsigned int draws = g_uNumberOfDraws - drawsBefore;
        char number[8];
        std::snprintf(number, sizeof(number), "%02zu-", m_kept.size());
        std::error_code error;
        std::filesystem::create_directories(m_folder, error);
        const std::filesystem::path file = m_folder / (number + name + ".png");
        EXPECT_TRUE(shot.writePng(file.string())) << "could not keep the screen " << file;
        // The draw calls of the picture's frame, one line a screen, for a look at what each screen costs.
        std::ofstream((m_folder / "draws.txt").string(), std::ios::app)
            << number << name << " " << draws << "\n";
    }

    // Keeps what is shown now under the name of node's class: for a part of a screen that changes in
    // place (a section of a side menu, a window over the battle).
    void keepAs(const GxNode* node) {
        if (node) {
            keep(className(*node));
        }
    }

    // Keeps what is shown now under the name of what is on top (currentScreen).
    void keepCurrent() { keep(currentScreen()); }

    // The class of what the player sees on top: a pop-up over the page (not the busy overlay or the
    // tutorial's shade, which lie over other screens), else a window over the battle screen, else the top
    // window of the page, else the page.
    static std::string currentScreen() {
        GxNode* scene = GameScene::getInstance();
        GxNode* shown = nullptr;
        for (GxNode* child : GxArrayOf<GxNode>(scene->getChildren())) {
            if (child != GameScene::getInstance()->getContentNode() && child->isVisible() &&
                !dynamic_cast<CLayerLoading*>(child) && !dynamic_cast<GameGuideLayer*>(child)) {
                shown = child;
            }
        }
        WindowManager* windows = WindowManager::getInstance();
        NewBattleLayer* battle = windows->getCurrentPage() == GAME_SCENE_BATTLE
                                     ? battleScreenUnder(GameScene::getInstance()->getContentNode())
                                     : nullptr;
        if (!shown && battle) {
            if (GxNode* overlays = battle->getChildByTag(NewBattleLayer::kOverlayContainer)) {
                for (GxNode* overlay : GxArrayOf<GxNode>(overlays->getChildren())) {
                    if (overlay->isVisible()) {
                        shown = overlay;
                    }
                }
            }
        }
        if (!shown) {
            const WindowManager::WindowStack& stack = windows->getWindows(windows->getCurrentPage());
            if (!stack.empty()) {
                shown = stack.back()->getLayer();
            }
        }
        if (shown) {
            return className(*shown);
        }
        switch (windows->getCurrentPage()) {
            case GAME_SCENE_LOADING:
                return "loading-page";
            case GAME_SCENE_MAIN:
                return "town";
            case GAME_SCENE_BATTLE:
                return "battle";
            default:
                return {};
        }
    }

private:
    // Looked for, not asked of NewBattleLayer, which would make one.
    static NewBattleLayer* battleScreenUnder(GxNode* node) {
        if (!node) {
            return nullptr;
        }
        if (auto* battle = dynamic_cast<NewBattleLayer*>(node)) {
            return battle;
        }
        for (GxNode* child : GxArrayOf<GxNode>(node->getChildren())) {
            if (NewBattleLayer* battle = battleScreenUnder(child)) {
                return battle;
            }
        }
        return nullptr;
    }

    // The class's own name, without its namespaces.
    static std::string className(const GxNode& node) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled ? demangled : typeid(node).name();
        std::free(demangled);
        const size_t colons = name.rfind("::");
        return colons == std::string::npos ? name : name.substr(colons + 2);
    }

    std::filesystem::path m_folder;
    std::set<std::string> m_kept;
};

}  // namespace gx::test
