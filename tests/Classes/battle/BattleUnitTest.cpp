/*
 * Checks the handles by which the battle screen gives out its units: a place number with the
 * figure and state bar standing there. The fixture loads a battle but places no unit, so a test
 * calls placeUnit itself and then asks getUnit for the same place. Tests with an army first select
 * a formation, then put the army into the battle data, and only then place unit -1. The pure rules
 * for draw order and for points on the screen are called directly, without placing anything.
 */
#include "Classes/battle/BattleUnit.h"

#include <gtest/gtest.h>

#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/battle/NewBattleUnitStateBar.h"
#include "Classes/data/CFormationConfig.h"
#include "tests/Classes/battle/BattleUnitFixture.h"

namespace gx::test {
namespace {

using BattleUnitTest = BattleUnitFixture;

// Place 1 has an enemy in the loaded battle, yet it answers empty because placeUnit was not called
// for it. 9999 is the empty handle's own position, so asking for it must find nothing either.
TEST_F(BattleUnitTest, AnEmptyPlaceAnswersTheEmptyHandle) {
    for (int position : {5, 1, 9999}) {
        const BattleUnit unit = screen()->getUnit(position);
        EXPECT_EQ(unit.getPosition(), 9999) << position;
        EXPECT_EQ(unit.getSprite(), nullptr);
        EXPECT_EQ(unit.getStateBar(), nullptr);
    }
}

// Figures wait off stage, lower places drawn in front, the army behind all; each has its bar above them
// (the fixture's wave is the stage's last, so the middle is its boss).
TEST_F(BattleUnitTest, UnitsStandOffStageInTheirDrawOrder) {
    CFormationConfig::getInstance()->setFormations("110001,0,0,0");
    CFormationConfig::getInstance()->selectFormation(0);
    NewBattleDataProbe::placeArmy(NewBattleData::getInstance(), 500);
    struct Case {
        int position;
        int z;
        GxPoint point;
        int kind;
    };
    // An enemy's z is its place plus one, which leaves 0 for the army: place 2 at height 180 gets
    // z 3 and covers place 0 at height 365 with z 1.
    const Case cases[] = {{0, 1, GxPoint(1060.0f, 365.0f), BattleUnitInfo::kEnemy},
                          {1, 2, GxPoint(1060.0f, 280.0f), BattleUnitInfo::kBoss},
                          {2, 3, GxPoint(1060.0f, 180.0f), BattleUnitInfo::kEnemy},
                          {-1, 0, GxPoint(-100.0f, 280.0f), BattleUnitInfo::kArmy}};
    for (const Case& c : cases) {
        const BattleUnit placed = screen()->placeUnit(c.position);
        // Asked for again, so that the checks cover the handle the screen keeps and not just the
        // one placeUnit returned.
        const BattleUnit unit = screen()->getUnit(c.position);
        EXPECT_EQ(unit.getPosition(), c.position);
        ASSERT_NE(unit.getSprite(), nullptr) << c.position;
        EXPECT_EQ(unit.getSprite(), placed.getSprite());
        EXPECT_EQ(unit.getSprite()->getParent(), screen()->getLayer(NewBattleLayer::kUnitContainer));
        EXPECT_EQ(unit.getSprite()->getZOrder(), c.z) << c.position;
        EXPECT_TRUE(unit.getSprite()->getPosition().equals(c.point)) << c.position;
        EXPECT_EQ(unit.getSprite()->getBattlePosition(), c.position);
        ASSERT_NE(unit.getStateBar(), nullptr);
        EXPECT_EQ(unit.getStateBar()->getParent(), screen()->getLayer(NewBattleLayer::kReactionContainer));
        // Three below the largest int, the same for each place, so bars do not follow the draw
        // order of their figures.
        EXPECT_EQ(unit.getStateBar()->getZOrder(), 2147483644);
        EXPECT_EQ(unit.getStateBar()->getKind(), c.kind);
    }
    struct Order {
        int position;
        int kind;
        int z;
    };
    // The kind decides along with the place: -1 gives 2 for kind 3 but 0 for kind 1. For kind 3
    // the order does not run with the place, as -3, -2 and -1 give 3, 1 and 2.
    for (const Order& o : {Order{-3, 3, 3}, Order{-2, 3, 1}, Order{-1, 3, 2}, Order{-1, 1, 0}, Order{2, 1, 0},
                           Order{7, 3, 0}}) {
        EXPECT_EQ(BattleUnit::drawOrder(o.position, o.kind), o.z) << o.position << " kind " << o.kind;
    }
    // Leaving the screen forgets the handles.
    screen()->removeFromParent();
    EXPECT_EQ(screen()->getUnit(0).getPosition(), 9999);
}

// An army whose lead general has no figure keeps an empty place: no bar without a figure.
TEST_F(BattleUnitTest, NoFigureNoBar) {
    CFormationConfig::getInstance()->setFormations("110099,0,0,0");
    CFormationConfig::getInstance()->selectFormation(0);
    NewBattleDataProbe::placeArmy(NewBattleData::getInstance(), 500);
    const unsigned int bars = screen()->getLayer(NewBattleLayer::kReactionContainer)->getChildrenCount();
    const BattleUnit army = screen()->placeUnit(-1);
    // The handle keeps its place even without a figure, unlike the empty handle, which would say
    // 9999.
    EXPECT_EQ(army.getPosition(), -1);
    EXPECT_EQ(army.getSprite(), nullptr);
    EXPECT_EQ(army.getStateBar(), nullptr);
    EXPECT_EQ(screen()->getLayer(NewBattleLayer::kReactionContainer)->getChildrenCount(), bars);
    EXPECT_EQ(screen()->getUnit(-1).getSprite(), nullptr);
}

// The given point is added to the place's own: for -3, (-100, 180) plus (5, 6) makes (-95, 186).
// Where no point is known, the given one comes back unchanged.
TEST_F(BattleUnitTest, OnlyTheOffStagePointsAreKnownSoFar) {
    EXPECT_TRUE(NewBattleLayer::unitPosition(-3, 0, GxPoint(5.0f, 6.0f)).equals(GxPoint(-95.0f, 186.0f)));
    EXPECT_TRUE(NewBattleLayer::unitPosition(9999, 0, GxPoint(5.0f, 6.0f)).equals(GxPoint(5.0f, 6.0f)));
    EXPECT_TRUE(NewBattleLayer::unitPosition(0, 7, GxPoint(1.0f, 2.0f)).equals(GxPoint(1.0f, 2.0f)));
}

}  // namespace
}  // namespace gx::test
