/*
 * Drives bgAreaCell with simulated fingers and checks what a tap, a drag, a removal from the stage
 * and the two information panels leave behind. placeCell() puts a cell on the running scene with
 * an action aimed at the shared m_counter, so a tap that is handed on shows up as a higher count.
 * The touch tests read that count together with the scale of the cell's picture, while the panel
 * tests search the picture's children for labels and icons. Cells must leave the scene before the
 * fixture goes, because the counter they report to is its member.
 */
#include "Classes/quests/bgAreaCell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ui/CItemAvatar.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/sprites/GxSprite.h"
#include "tests/Classes/quests/EventDialogFixture.h"
#include "tests/support/GxTouchCounter.h"

namespace gx::test {
namespace {

// Counts the taps a cell hands on.
class TapCounter : public GxObject {
public:
    void onTap(GxObject*) { ++taps; }
    int taps = 0;
};

class bgAreaCellTest : public EventDialogFixture {
protected:
    // The cells go first, while m_counter and the scene still exist. m_cells holds bare pointers,
    // so a cell that a test takes off the scene must be kept alive or put back before this loop
    // runs.
    void TearDown() override {
        for (bgAreaCell* cell : m_cells) {
            cell->removeFromParent();
        }
        EventDialogFixture::TearDown();
    }

    // A cell on the running scene with its lower left corner at (100, 100), tapping into m_counter.
    bgAreaCell* placeCell(const char* picture = "huo_d_zhu_fang_chang_1.png", bool withAction = true) {
        // Without an action the cell gets a null pointer, which the test of the silent cell uses.
        bgAreaCell* cell = bgAreaCell::create(
            picture, -500,
            withAction ? GxCallFuncO::create(&m_counter, gxSelector(&TapCounter::onTap), nullptr) : nullptr);
        // With the corner here, a touch at (200, 200) is 100 points inside both edges and one at
        // (200, 95) is 5 points below the picture.
        cell->setPosition(GxPoint(100.0f, 100.0f));
        director()->getRunningScene()->addChild(cell);
        m_cells.push_back(cell);
        return cell;
    }

    // The bitmap-font texts on the cell's picture.
    static std::vector<std::string> numbersOn(bgAreaCell* cell) {
        std::vector<std::string> texts;
        // The filter takes bitmap-font labels alone, so the panels' ordinary text labels do not
        // turn up in the result.
        for (GxLabelBMFont* number : childrenOf<GxLabelBMFont>(cell->getBackground())) {
            texts.push_back(number->getString());
        }
        return texts;
    }

    TapCounter m_counter;
    std::vector<bgAreaCell*> m_cells;
};

TEST_F(bgAreaCellTest, TheCellIsItsPictureAndTakesTouchesJustBeforeItsBase) {
    bgAreaCell* cell = placeCell();
    // Measured from a fresh sprite of the same picture, so the test holds no size that a new
    // picture would make wrong.
    const GxSize size = GxSprite::create("huo_d_zhu_fang_chang_1.png")->getContentSize();
    EXPECT_EQ(cell->getContentSize().width, size.width);
    EXPECT_EQ(cell->getContentSize().height, size.height);
    EXPECT_EQ(cell->getBackground()->getPosition().x, size.width / 2.0f);
    // placeCell() passes -500, and the cell listens one step earlier, at -501.
    EXPECT_EQ(cell->getTouchPriority(), -501);
    EXPECT_EQ(cell->getKind(), bgAreaCell::kEmpty);
    EXPECT_EQ(cell->getCountdownLabel(), nullptr);
}

TEST_F(bgAreaCellTest, ATapRunsTheActionUnlessItDriftsSideways) {
    bgAreaCell* cell = placeCell();
    const GxPoint on(200.0f, 200.0f);
    const GxPoint below(200.0f, 95.0f);
    struct Case {
        const char* what;
        GxPoint from;
        std::vector<GxPoint> through;
        bool pressed;  // the picture shrinks while the finger is down
        int taps;
    };
    // Sideways drift of 10 points still counts as a tap and 11 does not. Going to x 189 and back
    // to 200 ends with no offset, yet gives no tap, so the drift on the way must be remembered and
    // not just the end point. Vertical movement is free while the finger ends on the picture: y
    // 160 is inside, y 98 is below the edge at 100. A touch may also begin outside, without the
    // pressed look, and still tap when it ends inside.
    const std::vector<Case> cases = {
        {"on the picture", on, {}, true, 1},
        {"starting beside it", below, {GxPoint(205.0f, 150.0f)}, false, 1},
        {"10 points sideways", on, {GxPoint(210.0f, 200.0f)}, true, 1},
        {"11 points sideways", on, {GxPoint(211.0f, 200.0f)}, true, 0},
        {"11 points back and forth", on, {GxPoint(189.0f, 200.0f), on}, true, 0},
        {"40 points down", on, {GxPoint(200.0f, 160.0f)}, true, 1},
        {"ending beside it", on, {GxPoint(205.0f, 98.0f)}, true, 0},
    };
    for (const Case& c : cases) {
        // One cell serves all the cases, so the count restarts here, and drift left over from one
        // case would spoil the next.
        m_counter.taps = 0;
        m_fingers.down(c.from);
        EXPECT_FLOAT_EQ(cell->getBackground()->getScale(), c.pressed ? 0.98f : 1.0f) << c.what;
        GxPoint last = c.from;
        for (const GxPoint& p : c.through) {
            m_fingers.move(p);
            last = p;
        }
        // The finger lifts where its last move ended, so the end point of a case is the last entry
        // of its path, or the start if the path is empty.
        m_fingers.up(last);
        EXPECT_EQ(m_counter.taps, c.taps) << c.what;
        EXPECT_FLOAT_EQ(cell->getBackground()->getScale(), 1.0f) << c.what;
    }
}

TEST_F(bgAreaCellTest, TheCellNeverSwallowsAndKeepsItsActionAcrossExits) {
    bgAreaCell* cell = placeCell();
    {
        // At -400 this counter is served after the cell at -501, so it would hear nothing if the
        // cell swallowed the touch.
        const GxTouchCounter below(-400);
        m_fingers.tap(GxPoint(200.0f, 200.0f));
        EXPECT_EQ(below.began(), 1) << "the list under the card hears the same touch";
        EXPECT_EQ(m_counter.taps, 1);
    }

    // The extra reference keeps the cell alive between leaving the scene and returning to it. It
    // is given back only after addChild() has made the scene hold the cell again.
    cell->retain();
    // Passing false skips the clean-up, which would drop the action, as the end of this test
    // shows.
    cell->removeFromParentAndCleanup(false);
    m_fingers.tap(GxPoint(200.0f, 200.0f));
    EXPECT_EQ(m_counter.taps, 1) << "off stage it hears nothing";
    director()->getRunningScene()->addChild(cell);
    cell->release();
    m_fingers.tap(GxPoint(200.0f, 200.0f));
    EXPECT_EQ(m_counter.taps, 2) << "back on stage with the same action";

    bgAreaCell* silent = placeCell("huo_d_zhu_fang_chang_2.png", false);
    // Moved away from the first cell so that the tap at (600, 200) meets this one alone, again 100
    // points inside its corner.
    silent->setPosition(GxPoint(500.0f, 100.0f));
    m_fingers.tap(GxPoint(600.0f, 200.0f));
    EXPECT_EQ(m_counter.taps, 2);
    EXPECT_FLOAT_EQ(silent->getBackground()->getScale(), 1.0f);

    cell->cleanup();
    EXPECT_EQ(cell->getAction(), nullptr) << "the clean-up lets the card's action go";
}

TEST_F(bgAreaCellTest, TheCreditPanelTellsWhatTheNextRewardStillNeeds) {
    bgAreaCell* cell = placeCell();
    // With 120 credits and the next reward at 200, the panel has to show 200 - 120 = 80 as
    // missing.
    cell->showCreditInfo(120, 0, 200, true);
    EXPECT_EQ(cell->getKind(), bgAreaCell::kCredit);
    EXPECT_EQ(numbersOn(cell), std::vector<std::string>{"120"});
    EXPECT_NE(labelShowing(cell, "离下个奖励:"), nullptr);
    GxLabelTTF* still = labelShowing(cell, "还差");
    GxLabelTTF* missing = labelShowing(cell, "80");
    ASSERT_NE(still, nullptr);
    ASSERT_NE(missing, nullptr);
    // The number follows the words before it: its x is a fixed 123 plus their measured width.
    EXPECT_FLOAT_EQ(missing->getPositionX(), 123.0f + still->getContentSize().width);
    EXPECT_EQ(missing->getColor().r, 252);
    EXPECT_TRUE(childrenOf<CItemAvatar>(cell->getBackground()).empty()) << "item 0 has no icon";

    bgAreaCell* withIcon = placeCell();
    withIcon->showCreditInfo(120, 5001, 200, true);
    ASSERT_EQ(childrenOf<CItemAvatar>(withIcon->getBackground()).size(), 1u);
    CItemAvatar* icon = childrenOf<CItemAvatar>(withIcon->getBackground())[0];
    EXPECT_EQ(icon->getItemId(), 5001);
    EXPECT_FLOAT_EQ(icon->getScale(), 0.7f);
    // The icon stands for the reward itself, so its count label stays blank.
    EXPECT_EQ(std::string(icon->getCountLabel()->getString()), "");

    bgAreaCell* best = placeCell();
    // With false as the last argument the panel shows the closing message, and item 5001 gets no
    // icon although an id is passed.
    best->showCreditInfo(900, 5001, 0, false);
    EXPECT_NE(labelShowing(best, "最好的奖励已经"), nullptr);
    EXPECT_NE(labelShowing(best, "被你拿走了!"), nullptr);
    EXPECT_EQ(labelShowing(best, "还差"), nullptr);
    EXPECT_TRUE(childrenOf<CItemAvatar>(best->getBackground()).empty());
}

TEST_F(bgAreaCellTest, TheRankPanelTellsThePlacesToABetterTier) {
    struct Case {
        int rank;
        std::string number;
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    };
    // The second argument of showRankInfo() is 3 throughout. Rank 5 is therefore 5 - 3 = 2 places
    // short, rank 1 has nobody left to beat, and rank 0 means no rank and shows a dash.
    const Case cases[] = {
        {0, "-", {"你尚未获得任何名次"}, {"还差", "主公威武"}},
        {1, "1", {"主公威武", "已经战胜了所有对手!"}, {"还差", "你尚未获得任何名次"}},
        {5, "5", {"还差", "2", "名", "获得更好的奖励!"}, {"主公威武", "你尚未获得任何名次"}},
    };
    for (const Case& c : cases) {
        bgAreaCell* cell = placeCell("huo_d_zhu_fang_chang_2.png");
        cell->showRankInfo(c.rank, 3);
        EXPECT_EQ(cell->getKind(), bgAreaCell::kRank);
        EXPECT_EQ(numbersOn(cell), std::vector<std::string>{c.number}) << c.rank;
        EXPECT_NE(labelShowing(cell, "剩余时间:"), nullptr);
        ASSERT_NE(cell->getCountdownLabel(), nullptr);
        // The panel creates the countdown label empty, and its text is set from outside through
        // getCountdownLabel().
        EXPECT_EQ(std::string(cell->getCountdownLabel()->getString()), "");
        for (const std::string& line : c.lines) {
            EXPECT_NE(labelShowing(cell, line), nullptr) << c.rank << " " << line;
        }
        for (const std::string& line : c.absent) {
            EXPECT_EQ(labelShowing(cell, line), nullptr) << c.rank << " " << line;
        }
        cell->getCountdownLabel()->setString("18:39:30");
        EXPECT_NE(labelShowing(cell, "18:39:30"), nullptr);
        // The countdown starts after the caption's words (centred in its box) and ends inside the panel.
        GxLabelTTF* caption = labelShowing(cell, "剩余时间:");
        // The caption's box can be wider than its text, so the words are measured in a label
        // without a box. Half that width added to the caption's centre gives their right end.
        const float words =
            GxLabelTTF::create("剩余时间:", caption->getFontName(), 18.0f)->getContentSize().width;
        const GxRect countdown = cell->getCountdownLabel()->boundingBox();
        EXPECT_LT(caption->getPositionX() + words / 2.0f, countdown.getMinX()) << c.rank;
        EXPECT_LT(countdown.getMaxX(), GxSprite::create("huo_d_zhu_fang_chang_2.png")->getContentSize().width)
            << c.rank;
    }
    // The last case is rank 5, so the last cell placed is the one with the three-part line.
    bgAreaCell* fifth = m_cells.back();
    GxLabelTTF* still = labelShowing(fifth, "还差");
    GxLabelTTF* places = labelShowing(fifth, "2");
    GxLabelTTF* unit = labelShowing(fifth, "名");
    // The parts are chained: the number starts at 73 plus the width of the first words, and the
    // unit starts where the number ends.
    EXPECT_FLOAT_EQ(places->getPositionX(), 73.0f + still->getContentSize().width);
    EXPECT_FLOAT_EQ(unit->getPositionX(), places->getPositionX() + places->getContentSize().width);
}

}  // namespace
}  // namespace gx::test
