/*
 * Checks the strategy cell and the counsellor cell of the strategy page: which touches run their
 * action, which event moves their highlight, and how they look. The place template builds either
 * kind at the same corner, so cells of one test overlap and a test that taps must leave a single
 * one there. An IndexRecorder is the target of the actions and logs the index each run delivers.
 */
#include "Classes/cards/StrategyPageAvatar.h"

#include <gtest/gtest.h>

#include "Classes/base/GameListener.h"
#include "Classes/cards/CLayerCounselorAvatar.h"
#include "Classes/cards/CLayerStrategyAvatar.h"
#include "Classes/ui/CItemAvatar.h"
#include "engine/sprites/GxSprite.h"
#include "tests/Classes/cards/StrategyPageFixture.h"

namespace gx::test {
namespace {

// The cells stand with their corner at (100, 100) of the page.
const GxPoint kCorner(100.0f, 100.0f);

class StrategyPageAvatarTest : public StrategyPageFixture {
protected:
    void SetUp() override {
        StrategyPageFixture::SetUp();
        login("600001,1#700001,1");
        m_recorder = new IndexRecorder();
    }
    void TearDown() override {
        // Gives up the test's own reference only; a cell still on the page keeps the recorder
        // through its action until the base clears the page.
        m_recorder->release();
        StrategyPageFixture::TearDown();
    }

    template <class Cell>
    Cell* place(int id, bool selected) {
        // The action carries 7, so a log of exactly one 7 means that it ran once and with its own
        // index.
        Cell* cell = Cell::create(id, -500, selected, m_recorder->action(7));
        cell->setPosition(kCorner);
        WindowManager::getInstance()->getCurrentSceneNode()->addChild(cell);
        return cell;
    }

    IndexRecorder* m_recorder = nullptr;
};

TEST_F(StrategyPageAvatarTest, ATapRunsTheActionUnlessItWentMoreThanTenPointsSideways) {
    // A drag within the frame is judged by its sideways distance alone: 149 to 159 is 10 and runs,
    // 160 or 138 is 11 and does not. A tutorial step lets the 11 pass. Ending at a height of 260
    // is no tap although the finger never moved sideways, because it left the frame.
    struct Case {
        const char* what;
        GxPoint to;
        bool tutorialStep;
        bool runs;
    };
    // The strategy cell's centre is (149, 149) on the page; its frame 94 wide.
    const Case cases[] = {
        {"10 sideways", GxPoint(159.0f, 149.0f), false, true},
        {"11 sideways", GxPoint(160.0f, 149.0f), false, false},
        {"11 sideways back", GxPoint(138.0f, 149.0f), false, false},
        {"30 up, still on the frame", GxPoint(149.0f, 179.0f), false, true},
        {"11 sideways during a tutorial step", GxPoint(160.0f, 149.0f), true, true},
        {"lifted off the frame", GxPoint(149.0f, 260.0f), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLayerStrategyAvatar* cell = place<CLayerStrategyAvatar>(600001, false);
        GameGuideManager::getInstance()->setGuideLayerShown(c.tutorialStep);
        m_recorder->indexes.clear();
        m_fingers.drag(GxPoint(149.0f, 149.0f), {c.to});
        EXPECT_EQ(m_recorder->indexes, c.runs ? std::vector<int>{7} : std::vector<int>{});
        // Reset in each round, so that the wider limit of the tutorial case does not carry over to
        // the one after it.
        GameGuideManager::getInstance()->setGuideLayerShown(false);
        cell->removeFromParentAndCleanup(true);
    }
}

TEST_F(StrategyPageAvatarTest, TheHighlightFollowsItsOwnSelectionEventOnly) {
    // One cell starts selected and the other not, so a change in either direction can be seen.
    CLayerStrategyAvatar* strategy = place<CLayerStrategyAvatar>(600001, true);
    CLayerCounselorAvatar* counselor = place<CLayerCounselorAvatar>(700001, false);
    EXPECT_TRUE(strategy->getHighlight()->isVisible());
    EXPECT_FALSE(counselor->getHighlight()->isVisible());

    // The event carries the selected id as text. A cell compares it with its own: a match lights
    // the highlight and another id puts it out.
    GameListener::postEvent(10078, "700001");
    EXPECT_TRUE(counselor->getHighlight()->isVisible());
    EXPECT_TRUE(strategy->getHighlight()->isVisible()) << "a strategy cell never hears 10078";
    GameListener::postEvent(10077, "600002");
    EXPECT_FALSE(strategy->getHighlight()->isVisible()) << "another id";
    EXPECT_TRUE(counselor->getHighlight()->isVisible()) << "a counsellor cell never hears 10077";
    GameListener::postEvent(10077, "600001");
    EXPECT_TRUE(strategy->getHighlight()->isVisible());

    // Gone from the scene, a cell hears nothing and holds no action.
    strategy->removeFromParentAndCleanup(true);
    // No expectation follows, as the removed cell may no longer be read. The event just has to
    // pass without reaching it.
    GameListener::postEvent(10077, "600002");
}

TEST_F(StrategyPageAvatarTest, TheLookOfEachCellAndAnItemOfZero) {
    CLayerStrategyAvatar* strategy = place<CLayerStrategyAvatar>(600001, false);
    CLayerCounselorAvatar* counselor = place<CLayerCounselorAvatar>(700001, false);
    // An item of zero still builds a usable cell with its frame and highlight, and only the icon
    // is left out.
    CLayerStrategyAvatar* empty = place<CLayerStrategyAvatar>(0, true);

    EXPECT_TRUE(strategy->getFrame()->getPosition().equals(GxPoint(49.0f, 49.0f)));
    EXPECT_EQ(strategy->getFrame()->getOpacity(), 255);
    EXPECT_TRUE(shows(strategy->getFrame(), "ji_ce_pei_zhi_wu_ping_kuang.png"));
    EXPECT_TRUE(shows(strategy->getHighlight(), "ji_ce_pei_zhi_xuan_zhong.png"));
    ASSERT_EQ(childrenOf<CItemAvatar>(strategy).size(), 1u);
    EXPECT_EQ(childrenOf<CItemAvatar>(strategy)[0]->getItemId(), 600001);

    EXPECT_TRUE(counselor->getFrame()->getPosition().equals(GxPoint(47.0f, 47.0f)));
    // Opacity 0 and not a hidden node: the frame draws nothing but still marks where the cell can
    // be touched.
    EXPECT_EQ(counselor->getFrame()->getOpacity(), 0) << "an invisible hit area";

    EXPECT_TRUE(childrenOf<CItemAvatar>(empty).empty()) << "no icon";
    EXPECT_NE(empty->getFrame(), nullptr);
    EXPECT_TRUE(empty->getHighlight()->isVisible());

    // The counsellor's invisible frame still takes the tap: its centre is (147, 147).
    strategy->removeFromParentAndCleanup(true);
    // With the other two gone, only the counsellor cell lies under the finger. They carry the same
    // index 7, so one of them could otherwise have answered in its place.
    empty->removeFromParentAndCleanup(true);
    m_recorder->indexes.clear();
    m_fingers.tap(GxPoint(147.0f, 147.0f));
    EXPECT_EQ(m_recorder->indexes, std::vector<int>{7});
}

}  // namespace
}  // namespace gx::test
