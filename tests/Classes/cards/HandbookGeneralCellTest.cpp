/*
 * Checks a general's cell in the handbook: what it draws for each state, and which touches count
 * as a click. A test first calls hold, which rebuilds the bag and the general's details, and then
 * place, which fills a cell from them and puts it on the page. The cell's action targets a Clicks
 * object, so its counter tells whether a touch was taken as a tap. Fingers use screen points, and
 * onCard turns a point of the cell into one.
 */
#include "Classes/cards/HandbookGeneralCell.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/ui/LegionCard.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxPoolManager.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/progress/GxProgressTimer.h"
#include "engine/sprites/GxSprite.h"
#include "tests/Classes/cards/HandbookFixture.h"
#include "tests/support/GxDesignSnapshot.h"

namespace gx::test {
namespace {

// Lower numbers are served first, so the cell sees a touch before the handler of priority 0 that
// watchBelow adds.
constexpr int kPriority = -1000;
const GxPoint kCellAt(100.0f, 100.0f);

// Counts the cell's clicks.
class Clicks : public GxObject {
public:
    void onClick(GxObject*) { ++runs; }
    int runs = 0;
};

class HandbookGeneralCellTest : public HandbookFixture {
protected:
    void SetUp() override {
        HandbookFixture::SetUp();
        // The test owns the one reference that new gives; the actions of the cells add their own.
        m_clicks = new Clicks();
    }
    void TearDown() override {
        HandbookFixture::TearDown();
        // Given up after the base has torn the page down, so that the cells go first and their
        // actions let go of a target that still exists.
        m_clicks->release();
    }

    // The cell at kCellAt on the current page, its clicks counted.
    HandbookGeneralCell* place(int generalId, int state) {
        HandbookGeneralCell* cell = HandbookGeneralCell::create(
            4, kPriority, GxCallFuncO::create(m_clicks, gxSelector(&Clicks::onClick), GxInteger::create(4)));
        cell->setGeneral(generalId, state);
        cell->setPosition(kCellAt);
        WindowManager::getInstance()->getCurrentSceneNode()->addChild(cell);
        return cell;
    }
    // A point of the card (it lies at (7, 7), 144 x 406 in the sample pack) in screen points.
    static GxPoint onCard(float x = 70.0f, float y = 200.0f) { return kCellAt + GxPoint(x, y); }

    Clicks* m_clicks = nullptr;
};

TEST_F(HandbookGeneralCellTest, EachStateDrawsItsBarAndText) {
    // The fill is held over needed in percent: 25 of 80 gives 31.25 and 5 of 20 gives 25. Where
    // there is no next rarity, or nothing is needed, there is nothing to divide by and the bar is
    // full. A summonable general shows a text in place of the count.
    const struct {
        const char* name;
        const char* bag;
        const char* details;
        int general;
        int state;
        const char* text;
        float fill;
        bool glow;
    } cases[] = {
        {"owned: fragments of the next rarity", "110001,1#310001,25", kDetails, 110001, 0, "25/80", 31.25f,
         false},
        {"owned at the top rarity", "110001,1#310001,25", "110001,10,0,1,0,1,0,0,0,0,0,6", 110001, 0, "25/--",
         100.0f, false},
        {"summonable", "310002,20", kDetails, 110002, 1, "可召唤", 100.0f, true},
        {"collecting", "310002,5", kDetails, 110002, 2, "5/20", 25.0f, false},
        {"nothing needed fills the bar", "", kDetails, 110009, 2, "0/0", 100.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hold(c.bag, c.details);
        HandbookGeneralCell* cell = place(c.general, c.state);
        EXPECT_TRUE(cell->getContentSize().equals(GxSize(158.0f, 420.0f)));
        EXPECT_EQ(cell->getState(), c.state);
        EXPECT_EQ(std::string(cell->getProgressLabel()->getString()), c.text);
        EXPECT_FLOAT_EQ(cell->getProgressFill()->getPercentage(), c.fill);
        // The glow exists only for a summonable general; in the other states the getter gives
        // null, not a hidden node.
        EXPECT_EQ(cell->getGlow() != nullptr, c.glow);
        EXPECT_TRUE(cell->getCard()->getPosition().equals(GxPoint(7.0f, 7.0f)));
        cell->removeFromParent();
    }
}

TEST_F(HandbookGeneralCellTest, TheGlowShowsBesideASummonableCardOnly) {
    hold("310002,20#310003,5");
    // Left of the card, which begins 7 points into the cell; then the card's bronze rule.
    const float besideX = kCellAt.x + 3.0f;
    // The point beside the card is thus (103, 300), in the strip of 7 points between the cell's
    // edge and the card, where only the glow can draw.
    const float midY = kCellAt.y + 200.0f;
    const gxColor4B black{0, 0, 0, 255};
    {
        GxDesignSnapshot shot(place(110002, HandbookGeneralCell::kSummonable));
        const gxColor4B glow = shot.at(besideX, midY);
        EXPECT_GT(glow.r, 150) << "the glow's rim";
        EXPECT_GT(glow.g, 120);
        // 4.5 points inside the card's left edge. Both states must show this colour, which proves
        // that the card was drawn and lies in its place even where the glow is absent.
        EXPECT_TRUE(shot.near(kCellAt.x + 11.5f, midY, gxColor4B{150, 96, 44, 255}, 8)) << "the card's rule";
    }
    GxDesignSnapshot shot(place(110003, HandbookGeneralCell::kCollecting));
    EXPECT_TRUE(shot.near(besideX, midY, black)) << "no glow";
    EXPECT_TRUE(shot.near(kCellAt.x + 11.5f, midY, gxColor4B{150, 96, 44, 255}, 8));
}

TEST_F(HandbookGeneralCellTest, TheRedDotFollowsTheSlotsOfAnOwnedGeneralOnly) {
    // His grade-0 slot 1 asks for 210002, which the bag holds; slots 0 and 2 are filled.
    hold("110001,1#210002,1#310002,20");
    EXPECT_TRUE(place(110001, HandbookGeneralCell::kOwned)->getRedDot()->isVisible());
    hold("110001,1");
    // The same owned general with the piece taken out of the bag, so the dot depends on more than
    // owning him.
    HandbookGeneralCell* nothing = place(110001, HandbookGeneralCell::kOwned);
    EXPECT_FALSE(nothing->getRedDot()->isVisible()) << "no piece held or makeable";
    hold("310002,20#210001,5#5001,9#5002,9");
    HandbookGeneralCell* unowned = place(110002, HandbookGeneralCell::kSummonable);
    EXPECT_FALSE(unowned->getRedDot()->isVisible()) << "the pieces are there but he is not owned";
    const GxSize card = unowned->getCard()->getContentSize();
    // The offset is taken from the card's size but counted in the cell's space, because the dot
    // hangs on the cell: a card of 144 x 406 puts it at (119, 381).
    EXPECT_TRUE(unowned->getRedDot()->getPosition().equals(GxPoint(card.width - 25.0f, card.height - 25.0f)));
    EXPECT_EQ(unowned->getRedDot()->getParent(), unowned);
}

TEST_F(HandbookGeneralCellTest, AHorizontalDragOfMoreThanFivePointsIsNoTap) {
    hold("310002,5");
    HandbookGeneralCell* cell = place(110002, HandbookGeneralCell::kCollecting);
    // Only the distance across counts, in both directions: from 70 to 75 is still a tap, to 76 or
    // back to 64 is not, while 330 points upwards do no harm. The touch must also end on the card,
    // whose top edge is at 413, so 415 misses it. Where it began does not matter for the click.
    const struct {
        const char* name;
        GxPoint from;
        GxPoint to;
        int runs;
    } cases[] = {
        {"a tap", onCard(), onCard(), 1},
        {"five points across", onCard(), onCard(75.0f), 1},
        {"six points across", onCard(), onCard(76.0f), 0},
        {"six points back", onCard(), onCard(64.0f), 0},
        {"a long vertical drag", onCard(70.0f, 50.0f), onCard(70.0f, 380.0f), 1},
        {"begun below the card, ended on it", kCellAt + GxPoint(70.0f, 3.0f), onCard(), 1},
        {"begun on the card, ended off it", onCard(), kCellAt + GxPoint(70.0f, 415.0f), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_clicks->runs = 0;
        m_fingers.drag(c.from, {c.to});
        EXPECT_EQ(m_clicks->runs, c.runs);
        // One cell serves all the cases, and it has to be back at full size even after a touch
        // that did not count.
        EXPECT_EQ(cell->getScale(), 1.0f);
    }
}

TEST_F(HandbookGeneralCellTest, TheCardShrinksOnlyUnderAFingerThatBeganOnIt) {
    hold("310002,5");
    HandbookGeneralCell* cell = place(110002, HandbookGeneralCell::kCollecting);
    m_fingers.down(onCard());
    EXPECT_EQ(cell->getScale(), 0.98f);
    m_fingers.up(onCard());
    EXPECT_EQ(cell->getScale(), 1.0f);
    // At x = 3 the finger is inside the cell but left of the card, which begins at 7, so the cell
    // hears the touch without shrinking.
    m_fingers.down(kCellAt + GxPoint(3.0f, 200.0f));
    EXPECT_EQ(cell->getScale(), 1.0f);
    m_fingers.up(kCellAt + GxPoint(3.0f, 200.0f));
    EXPECT_EQ(m_clicks->runs, 1) << "the first touch only";
}

TEST_F(HandbookGeneralCellTest, DuringATutorialStepADragShorterThanTheCardIsATap) {
    hold("310002,5");
    HandbookGeneralCell* cell = place(110002, HandbookGeneralCell::kCollecting);
    // During a tutorial step the card's width replaces the limit of five points. With a width of
    // 144 the drags end at 149 and 150, both short of the card's right edge at 151, so the
    // distance alone decides between them.
    const float width = cell->getCard()->getContentSize().width;
    // Not reset here, since the fixture's TearDown takes the guide layer away again.
    GameGuideManager::getInstance()->setGuideLayerShown(true);
    m_fingers.drag(onCard(5.0f), {onCard(5.0f + width)});
    EXPECT_EQ(m_clicks->runs, 1) << "as wide as the card";
    m_fingers.drag(onCard(5.0f), {onCard(6.0f + width)});
    EXPECT_EQ(m_clicks->runs, 1) << "a point more";
}

TEST_F(HandbookGeneralCellTest, TouchesGoOnToTheHandlersBehind) {
    hold("310002,5");
    watchBelow();
    place(110002, HandbookGeneralCell::kCollecting);
    m_fingers.tap(onCard());
    EXPECT_EQ(m_clicks->runs, 1);
    // Both counters rise by one for the same tap: the cell acts on the touch without swallowing
    // it.
    EXPECT_EQ(m_touchesBelow, 1);
}

TEST_F(HandbookGeneralCellTest, LeavingLetsTheActionGoAndTakesNoMoreTouches) {
    hold("310002,5");
    HandbookGeneralCell* cell = place(110002, HandbookGeneralCell::kCollecting);
    // Keeps the cell alive past its removal, which shows that leaving the page releases the
    // action, not the cell's destruction.
    cell->retain();
    cell->removeFromParent();
    // Objects made by create stay referenced by the autorelease pool until it is popped. Without
    // this the pool could still hold the action, and through it the target, and the count below
    // would be too high.
    GxPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(m_clicks->retainCount(), 1u) << "the action let go of its target";
    m_fingers.tap(onCard());
    EXPECT_EQ(m_clicks->runs, 0);
    cell->release();
}

}  // namespace
}  // namespace gx::test
