#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/campaign/CLayerBattleStrategySelect.h"
#include "Classes/campaign/CStrategyCell.h"
#include "Classes/data/CStrategyConfig.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "engine/base/GxInteger.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "tests/Classes/battle/StrategyBattleFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {

// The battle's strategy windows over a running battle: the player's counsellor 700001 (his own strategy
// 600002) with 600001 in his first slot unless a test says otherwise, windows opened as the game opens
// them, and taps on their parts by the parts' places on the screen. Header only.
class StrategyWindowFixture : public StrategyBattleFixture {
protected:
    void SetUp() override {
        StrategyBattleFixture::SetUp();
        setUpCounsellor("700001,600001,0", "700001");
    }

    static void setUpCounsellor(const std::string& setup, const std::string& counsellor) {
        CStrategyConfig::destroyInstance();
        CStrategyConfig::getInstance()->initStrategies(setup);
        CStrategyConfig::getInstance()->initCounselor(counsellor);
    }

    static WindowManager* windows() { return WindowManager::getInstance(); }
    // The battle page's top window's layer, or null.
    static GxLayer* topWindow() {
        const WindowManager::WindowStack& stack = windows()->getWindows(GAME_SCENE_BATTLE);
        return stack.empty() ? nullptr : stack.back()->getLayer();
    }
    static size_t windowCount() { return windows()->getWindows(GAME_SCENE_BATTLE).size(); }

    CLayerBattleStrategySelect* openList() {
        auto* list = dynamic_cast<CLayerBattleStrategySelect*>(
            windows()->pushWindow(WindowManager::factoryOf(GameWindow::BattleStrategySelect), nullptr));
        step(0.0f);
        return list;
    }
    // A target window opened as the list opens it, for the strategy.
    template <class Window>
    Window* openTarget(int strategyId) {
        auto* window =
            dynamic_cast<Window*>(windows()->pushWindow(&Window::create, GxInteger::create(strategyId)));
        step(0.0f);
        return window;
    }
    // The strategy's card, the row scrolled to show it; null when it is not listed.
    static CStrategyCell* cellOf(CLayerBattleStrategySelect* list, int strategyId) {
        extension::GxTableView* table = list->getTableView();
        const std::vector<int>& ids = list->getStrategyIds();
        const auto listed = std::find(ids.begin(), ids.end(), strategyId);
        if (listed == ids.end()) {
            return nullptr;
        }
        const float start = CLayerBattleStrategySelect::kCellWidth * static_cast<float>(listed - ids.begin());
        table->setContentOffset(GxPoint(std::max(-start, table->minContainerOffset().x), 0.0f));
        for (unsigned int i = 0; i < ids.size(); ++i) {
            if (extension::GxTableViewCell* cell = table->cellAtIndex(i)) {
                for (auto* child : GxArrayOf<GxNode>(cell->getChildren())) {
                    auto* card = dynamic_cast<CStrategyCell*>(child);
                    if (card && card->getStrategyId() == strategyId) {
                        return card;
                    }
                }
            }
        }
        return nullptr;
    }
    static GxPoint centreOf(GxNode* node) {
        const GxSize size = node->getContentSize();
        return node->convertToWorldSpace(GxPoint(size.width / 2.0f, size.height / 2.0f));
    }
    static GxPoint originOf(GxNode* node) { return node->convertToWorldSpace(GxPoint()); }
    void tapAt(const GxPoint& point) { m_fingers.tap(point); }
    void pressButton(extension::GxControlButton* button) {
        ASSERT_NE(button, nullptr);
        m_fingers.tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    }
    // The toasts shown now are as expected; then they go (touches come back with them).
    void expectToasts(const std::vector<std::string>& expected) {
        EXPECT_EQ(toasts(), expected);
        step(0.6f);
    }
    // Answers the confirmation over the list.
    void confirm() {
        auto* dialog = dynamic_cast<CLayerConfirmationDialog*>(topWindow());
        ASSERT_NE(dialog, nullptr);
        dialog->onConfirm();
    }

    GxFingers m_fingers;
};

}  // namespace gx::test
