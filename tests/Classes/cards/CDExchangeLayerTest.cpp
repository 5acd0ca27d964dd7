/*
 * Builds the exchange dialog over a chosen bag and reads back its cells, plate, icons, glow and
 * requests. The bag has to stand before the dialog is made, so dialogOf renews the BagManager
 * singleton first and each case counts its own materials alone. The layout helpers find parts by
 * picture and by cell index, while the press tests queue an answer on the fake server, press, and
 * wait. The touch lock count is the state shared between a press, its answer and the retry popup.
 */
#include "Classes/cards/CDExchangeLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/campaign/CLayerGetItemBattleGuide.h"
#include "Classes/ui/CItemAvatar.h"
#include "engine/base/GxInteger.h"
#include "tests/Classes/cards/CardTablesFixture.h"

namespace gx::test {
namespace {

constexpr gxColor3B kRed{255, 0, 0};
constexpr gxColor3B kGreen{0, 255, 0};

class CDExchangeLayerTest : public CardTablesFixture {
protected:
    // The dialog of the item over that bag, on the page.
    static CDExchangeLayer* dialogOf(int itemId, const std::string& bag) {
        // Destroying the singleton first keeps the counts of an earlier case out. The bag text is
        // "item,count" pairs joined by '#', so "5001,2#5002,1" holds two of 5001 and one of 5002.
        BagManager::destroyInstance();
        BagManager::getInstance()->init(bag);
        return place(CDExchangeLayer::create(itemId, -1000));
    }

    // The material plate under the cells, or "" without one.
    static std::string plateOf(CDExchangeLayer* dialog) {
        for (GxSprite* sprite : childrenOf<GxSprite>(dialog)) {
            for (const char* plate : {"wu_jiang_xin_xi_dao_ju_1.png", "wu_jiang_xin_xi_dao_ju_2.png"}) {
                if (shows(sprite, plate)) {
                    // The place is checked here, whichever plate matches, so callers need compare
                    // only the name.
                    EXPECT_TRUE(sprite->getPosition().equals(GxPoint(0.0f, 24.0f)));
                    return plate;
                }
            }
        }
        return "";
    }

    // The x of each cell shown.
    static std::vector<float> cellsOf(CDExchangeLayer* dialog) {
        std::vector<float> xs;
        for (int cell = 0; cell < CDExchangeLayer::kMaterialCells; ++cell) {
            // A cell the recipe does not fill has no owned label, so the result has one entry for
            // each filled cell. The label's own position is relative to its cell, hence the
            // parent's x and y.
            if (GxLabelTTF* owned = dialog->getOwnedLabel(cell)) {
                EXPECT_FLOAT_EQ(owned->getParent()->getPositionY(), -27.0f);
                xs.push_back(owned->getParent()->getPositionX());
            }
        }
        return xs;
    }
};

TEST_F(CDExchangeLayerTest, TheCellsStandByTheirNumberOverTheirPlate) {
    struct Case {
        int itemId;
        std::vector<float> cells;
        const char* plate;
        // The mark of the materials past three; null when none.
        const char* more;
    };
    // A single material stands in the left place, not the middle; two stand 60 either side of the
    // centre on the second plate. Five materials fill the three cells and leave 5 - 3 = 2 for the
    // "+2" mark.
    const Case cases[] = {
        {210011, {-88.0f}, "wu_jiang_xin_xi_dao_ju_1.png", nullptr},
        {210006, {-60.0f, 60.0f}, "wu_jiang_xin_xi_dao_ju_2.png", nullptr},
        {210012, {-88.0f, 0.0f, 88.0f}, "wu_jiang_xin_xi_dao_ju_1.png", nullptr},
        {210013, {-88.0f, 0.0f, 88.0f}, "wu_jiang_xin_xi_dao_ju_1.png", "+2"},
        // The empty recipe and the missing one.
        {210007, {}, "", nullptr},
        {210008, {}, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemId);
        CDExchangeLayer* dialog = dialogOf(c.itemId, "5001,9");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(cellsOf(dialog), c.cells);
        EXPECT_EQ(plateOf(dialog), c.plate);
        EXPECT_EQ(labelShowing(dialog, "+2") != nullptr, c.more != nullptr);
        GxLabelTTF* name = labelShowing(dialog, "装备" + std::to_string(c.itemId));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->getPosition().equals(GxPoint(0.0f, 161.0f)));
        // One icon only, the item's own: the materials' icons are children of their cells, not of
        // the dialog.
        const std::vector<CItemAvatar*> icons = childrenOf<CItemAvatar>(dialog);
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0]->getItemId(), c.itemId);
        EXPECT_TRUE(icons[0]->getPosition().equals(GxPoint(0.0f, 90.0f)));
        dialog->removeFromParentAndCleanup(true);
    }
}

TEST_F(CDExchangeLayerTest, EachCellShowsItsIconTheCountOwnedInItsColourAndTheCountNeeded) {
    struct Case {
        const char* bag;
        const char* owned;
        gxColor3B colour;
        bool glow;
    };
    // Item 210006 needs two of 5001 and one of 5002. With one 5001 the first count turns red and
    // the glow is absent, though 5002 is covered.
    const Case cases[] = {
        {"5001,2#5002,1", "2", kGreen, true},
        {"5001,1#5002,1", "1", kRed, false},
        // Five of two and one of one make one exchange, not two.
        {"5001,5#5002,1", "5", kGreen, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bag);
        CDExchangeLayer* dialog = dialogOf(210006, c.bag);
        ASSERT_NE(dialog, nullptr);
        GxLabelTTF* owned = dialog->getOwnedLabel(0);
        GxLabelTTF* needed = dialog->getNeededLabel(0);
        ASSERT_NE(owned, nullptr);
        ASSERT_NE(needed, nullptr);
        // One side is a std::string so that the characters are compared; two plain char pointers
        // would be compared by address.
        EXPECT_EQ(owned->getString(), std::string(c.owned));
        EXPECT_TRUE(sameColour(owned->getColor(), c.colour));
        EXPECT_TRUE(owned->getPosition().equals(GxPoint(-11.5f, -50.0f)));
        EXPECT_EQ(std::string(needed->getString()), "/2");
        // The needed count follows the width of the owned one: at a width of 20 it stands at 20 *
        // 0.5 - 11.5 = -1.5, and a longer number pushes it right.
        EXPECT_FLOAT_EQ(needed->getPositionX(), owned->getContentSize().width * 0.5f - 11.5f);
        // The second cell is coloured by its own material, so it stays green even in the case
        // where the first is red.
        EXPECT_TRUE(sameColour(dialog->getOwnedLabel(1)->getColor(), kGreen));
        EXPECT_EQ(std::string(dialog->getNeededLabel(1)->getString()), "/1");
        EXPECT_EQ(dialog->getOwnedLabel(2), nullptr);

        const std::vector<CItemAvatar*> icons = childrenOf<CItemAvatar>(owned->getParent());
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0]->getItemId(), 5001);
        EXPECT_FLOAT_EQ(icons[0]->getScale(), 0.71f);
        EXPECT_EQ(dialog->getGlow() != nullptr, c.glow);
        dialog->removeFromParentAndCleanup(true);
    }
}

TEST_F(CDExchangeLayerTest, ASentPressAsksOnceWithTheRecipeAndKeepsTouchesLocked) {
    CDExchangeLayer* dialog = dialogOf(210006, "5001,5#5002,1");
    ASSERT_NE(dialog, nullptr);
    // The button's priority is the dialog's less 100: -1000 - 100.
    EXPECT_EQ(dialog->getButton()->getTouchPriority(), -1100);
    // Queued before the press, so that the answer is ready when the request arrives.
    m_server.reply("User/Exchange", FakeGameReply::success("6#5001#2#0|6#5002#1#0|5#210006#1#0"));
    press(dialog->getButton());
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(requestsOf("User/Exchange"), 1u);
    const FakeGameRequest request = m_server.lastRequest("User/Exchange");
    EXPECT_EQ(request.params.at("id"), "1");
    EXPECT_EQ(request.params.at("count"), "1");
    EXPECT_TRUE(toasts().empty());
    // The side menu's result popup gives it back when it closes.
    step(1.0f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
}

TEST_F(CDExchangeLayerTest, ARefusedPressTellsAndFreesTouchesWithTheToast) {
    // Each is refused for its own reason: 210006 has one of the two 5001 it needs, 210007 has an
    // empty recipe, 210008 has none, and 210013 lacks a material hidden behind "+2". Materials
    // past the three cells therefore count, and an empty recipe is not taken as fulfilled.
    for (const int itemId : {210006, 210007, 210008, 210013}) {
        SCOPED_TRACE(itemId);
        // Enough of everything but the fifth material of recipe 6.
        CDExchangeLayer* dialog = dialogOf(itemId, "5001,1#5002,0#5003,1#310001,1");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getGlow(), nullptr);
        press(dialog->getButton());
        expectRefusal("素材不足");
        EXPECT_EQ(requestsOf("User/Exchange"), 0u);
        dialog->removeFromParentAndCleanup(true);
    }
}

TEST_F(CDExchangeLayerTest, AFailedRequestFreesThePresssLockOnceHoweverOftenItsRetryFails) {
    CDExchangeLayer* dialog = dialogOf(210006, "5001,2#5002,1");
    ASSERT_NE(dialog, nullptr);
    // Another's lock, which no failure may take.
    CommonUtils::lockTouches();
    // One failure for the press and one for the retry.
    m_server.script("User/Exchange", {FakeGameReply::httpError(500), FakeGameReply::httpError(500)});
    press(dialog->getButton());
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(popups().size(), 1u);
    // The press raised the count from 1 to 2, and its failure gave back one.
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    popups()[0]->onRetry();
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(popups().size(), 1u);
    // The retry's failure must free nothing more: a second release would bring the count to 0 and
    // take the lock made above.
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
}

TEST_F(CDExchangeLayerTest, AMaterialsTapOpensWhereItIsWon) {
    CDExchangeLayer* dialog = dialogOf(210006, "5001,1");
    ASSERT_NE(dialog, nullptr);
    // The second cell is 5002, which the bag lacks altogether.
    GxNode* cell = dialog->getOwnedLabel(1)->getParent();
    const std::vector<extension::GxControlButton*> buttons = childrenOf<extension::GxControlButton>(cell);
    ASSERT_EQ(buttons.size(), 1u);
    // The button carries the material's item id as its tag, the same id the guide shows below.
    EXPECT_EQ(buttons[0]->getTag(), 5002);
    EXPECT_EQ(buttons[0]->getTouchPriority(), -1100);
    EXPECT_TRUE(buttons[0]->getPreferredSize().equals(GxSize(64.0f, 64.0f)));
    press(buttons[0]);
    const WindowManager::WindowStack& windows = WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
    ASSERT_FALSE(windows.empty());
    // The newest window is at the back of the stack.
    auto* guide = dynamic_cast<CLayerGetItemBattleGuide*>(windows.back()->getLayer());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getItemId(), 5002);
}

TEST_F(CDExchangeLayerTest, AnItemNoTableHasGetsNoDialog) {
    // The factory answers null for an unknown item, so a caller has to test the result before
    // placing it.
    EXPECT_EQ(CDExchangeLayer::create(4242, -1000), nullptr);
}

}  // namespace
}  // namespace gx::test
