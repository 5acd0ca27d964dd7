#include "Classes/battle/CLayerPokerTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/battle/CPoker.h"
#include "Classes/ui/CPokerView.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/sprites/GxSprite.h"
#include "tests/Classes/battle/BattleCardFixture.h"

namespace gx::test {
namespace {

using CLayerPokerTableTest = BattleCardFixture;

// The table's background is unseen until its fade-in has run, while the cards put on it show at once, in
// the holder at (7, 4).
TEST_F(CLayerPokerTableTest, TheBackgroundWaitsForItsFadeTheCardsDoNot) {
    CLayerPokerTable* table = CLayerPokerTable::create();
    ASSERT_NE(table, nullptr);
    m_scene->addChild(table);
    GxSprite* background = table->getBackground();
    EXPECT_EQ(background->getOpacity(), 0);
    EXPECT_TRUE(background->getAnchorPoint().equals(GxPoint(0.0f, 0.0f)));
    EXPECT_EQ(background->getZOrder(), -1);
    EXPECT_TRUE(table->getCardHolder()->getPosition().equals(GxPoint(7.0f, 4.0f)));
    refresh();
    // Below the table's top edge the screen keeps its clear colour until the fade.
    const gxColor4B before = readPixel(pixelX(480.0f), pixelY(60.0f));
    background->runAction(GxFadeIn::create(0.5f));
    step(0.1f, 6);
    refresh();
    const gxColor4B after = readPixel(pixelX(480.0f), pixelY(60.0f));
    EXPECT_EQ(background->getOpacity(), 255);
    EXPECT_NE(before.r, after.r) << "the table shows after its fade" << savePng();

    CPoker* first = card(0, "110001,110001,7,0", false);
    CPoker* second = card(1, "120002,110001,3,0", false);
    table->addCards({});
    EXPECT_EQ(table->getCardHolder()->getChildrenCount(), 0u) << "an empty list changes nothing";
    table->addCards({first, second});
    ASSERT_EQ(table->getCardHolder()->getChildrenCount(), 2u);
    EXPECT_EQ(table->getCardHolder()->getChildren()->objectAtIndex(0), first) << "in list order";
    EXPECT_EQ(table->getCardHolder()->getChildren()->objectAtIndex(1), second);
    EXPECT_EQ(first->getView()->getPortrait()->getOpacity(), 255) << "cards show at once";
}

}  // namespace
}  // namespace gx::test
