/*
 * Drives the strip of position cards in the legion editor: what each card shows, which window a
 * tap opens, and how the scroll distance is saved and restored. The strip reads the selected
 * legion from CFormationConfig, so a test selects the legion before it creates the strip. A tap
 * writes to shared state, namely the position's entry in GeneralLockStore and the saved list
 * offset, and then opens the general selector for that position.
 */
#include "Classes/battle/CLayerLegionListSelect.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Classes/battle/CLayerGeneralSelector.h"
#include "Classes/battle/GeneralLockStore.h"
#include "Classes/battle/LegionGeneralCell.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "tests/Classes/battle/LegionScreenFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

constexpr int kEditorPriority = -100000;

class CLayerLegionListSelectTest : public LegionScreenFixture {
protected:
    // The strip as the legion editor places it, on the page.
    CLayerLegionListSelect* show() {
        CLayerLegionListSelect* strip = CLayerLegionListSelect::create(kEditorPriority);
        strip->setPosition(GxPoint(70.0f, 30.0f));
        // The strip goes onto the page's node and is not pushed as a window, so topWindow() stays
        // null until a tap opens the selector.
        windows()->getCurrentSceneNode()->addChild(strip);
        refresh();
        return strip;
    }

    static LegionGeneralCell* card(CLayerLegionListSelect* strip, unsigned int row) {
        extension::GxTableViewCell* cell = strip->getTableView()->cellAtIndex(row);
        // A row out of view has no cell, so the result can be null.
        return cell ? childrenOf<LegionGeneralCell>(cell).at(0) : nullptr;
    }

    static GxPoint buttonOf(LegionGeneralCell* card) {
        return card->convertToWorldSpace(LegionGeneralCell::buttonCentre());
    }
};

// A general id of 0 stands for an empty position. The mark needs both row 0 and a general in it.
TEST_F(CLayerLegionListSelectTest, TwoStoredPositionsGiveFiveCardsWithTheLeaderMarkOnTheFirstOnly) {
    selectLegion("101,0,0,0$102,0,0,0");
    CLayerLegionListSelect* strip = show();
    EXPECT_EQ(strip->numberOfCellsInTableView(strip->getTableView()), 5u);
    // The stored text holds two positions; the current legion is filled up to five with zeros,
    // which is why the table counts five cells.
    EXPECT_EQ(CFormationConfig::getInstance()->getCurrentFormation()->toString(),
              "101,0,0,0$102,0,0,0$0,0,0,0$0,0,0,0$0,0,0,0")
        << "the current legion is padded";
    struct Expected {
        int general;
        bool leader;
    };
    const Expected expected[] = {{101, true}, {102, false}, {0, false}, {0, false}};
    for (unsigned int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        LegionGeneralCell* shown = card(strip, row);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->isEmpty(), expected[row].general == 0);
        EXPECT_EQ(shown->getGeneralId(), expected[row].general);
        EXPECT_EQ(shown->hasLeaderMark(), expected[row].leader);
        EXPECT_EQ(shown->getButtonTitle(), "更换");
    }
    // Takes the first strip off the page so that the next one does not share it.
    strip->removeFromParent();

    selectLegion("0,0,0,0$105,0,0,0");
    strip = show();
    EXPECT_FALSE(card(strip, 0)->hasLeaderMark());
    EXPECT_FALSE(card(strip, 1)->hasLeaderMark())
        << "the lead general stands later, but only row 0 is marked";
}

TEST_F(CLayerLegionListSelectTest, ATapMarksThePositionSavesTheScrollAndOpensTheSelector) {
    selectLegion("101,0,0,0$102,0,0,0");
    CLayerLegionListSelect* strip = show();
    GxFingers fingers;
    fingers.tap(buttonOf(card(strip, 1)));
    auto* selector = dynamic_cast<CLayerGeneralSelector*>(topWindow());
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getPositionIndex(), 1);
    // The lock entry has the index of the position, not the id of the general standing there.
    EXPECT_EQ(GeneralLockStore::getInstance()->getLock(1), 2);
    EXPECT_EQ(CFormationConfig::getInstance()->getListOffset(), 0.0);
    windows()->popWindow(nullptr);

    // An empty card opens the selector wherever it is tapped; the scroll distance goes with it.
    strip->getTableView()->setContentOffset(GxPoint(-40.0f, 0.0f));
    // Looked up after the scroll, because the table may have laid out its cells anew.
    LegionGeneralCell* empty = card(strip, 3);
    ASSERT_TRUE(empty->isEmpty());
    fingers.tap(empty->convertToWorldSpace(GxPoint(30.0f, 300.0f)));
    selector = dynamic_cast<CLayerGeneralSelector*>(topWindow());
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getPositionIndex(), 3);
    EXPECT_EQ(selector->getSlotCode(), 0) << "the general slot's code";
    EXPECT_EQ(GeneralLockStore::getInstance()->getLock(3), 2);
    // The table's offset runs negative as the strip moves left, while the saved distance is
    // positive: -40 is stored as 40.
    EXPECT_EQ(CFormationConfig::getInstance()->getListOffset(), 40.0);
}

TEST_F(CLayerLegionListSelectTest, TheSavedDistanceIsRestoredHeldToTheStrip) {
    selectLegion("101,0,0,0");
    struct Case {
        double saved;
        float x;
    };
    // The saved distance is negated, loses its fraction and is held between 0 and 790: 316.7 gives
    // -316. The value 1e300 fits neither a float nor an int, so the bounds must apply before any
    // narrowing. NaN fails every comparison, so it needs care of its own to end at 0.
    const Case cases[] = {
        {0.0, 0.0f},
        {316.7, -316.0f},
        {1e300, -790.0f},
        {-5.0, 0.0f},
        {std::numeric_limits<double>::quiet_NaN(), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        CFormationConfig::getInstance()->setListOffset(c.saved);
        CLayerLegionListSelect* strip = show();
        refresh(2);
        EXPECT_EQ(strip->getTableView()->getContentOffset().x, c.x);
        // Each case needs a new strip, since the saved distance is taken over when a strip is set
        // up.
        strip->removeFromParent();
    }
}

// The same finger path runs twice on one strip, with and without the guide layer, so the
// difference in outcome comes from that flag alone.
TEST_F(CLayerLegionListSelectTest, ATutorialStepHoldsTheDraggingButNotTheTaps) {
    selectLegion("101,0,0,0$102,0,0,0$103,0,0,0$104,0,0,0$105,0,0,0$106,0,0,0");
    CLayerLegionListSelect* strip = show();
    // Set when the strip already exists and cleared again further down, so the strip has to follow
    // the flag while it lives and not only at creation.
    GameGuideManager::getInstance()->setGuideLayerShown(true);
    GxFingers fingers;
    // This point still serves for the second drag, because the first one leaves the strip
    // unscrolled.
    const GxPoint start = buttonOf(card(strip, 2));
    // On the test window's few pixels a drag proves itself only after a hundred points or so.
    const std::initializer_list<GxPoint> sideways = {GxPoint(start.x - 60.0f, start.y),
                                                     GxPoint(start.x - 120.0f, start.y),
                                                     GxPoint(start.x - 180.0f, start.y)};
    fingers.drag(start, sideways);
    EXPECT_EQ(strip->getTableView()->getContentOffset().x, 0.0f) << "no scroll";
    ASSERT_NE(dynamic_cast<CLayerGeneralSelector*>(topWindow()), nullptr) << "the card's tap still counts";
    // The first drag ended as a tap and opened the selector, which would otherwise cover the strip
    // in the second run.
    windows()->popWindow(nullptr);

    GameGuideManager::getInstance()->setGuideLayerShown(false);
    fingers.drag(start, sideways);
    EXPECT_LT(strip->getTableView()->getContentOffset().x, 0.0f) << "the strip scrolls";
    EXPECT_EQ(topWindow(), nullptr) << "a drag is no tap";
}

}  // namespace
}  // namespace gx::test
