/*
 * Checks the handbook's list of generals: which rows a bag yields and in what order, what a click
 * on each kind of row opens, and how the horizontal table scrolls. The bag is filled before the
 * list is opened, since the rows are worked out from it. A summon goes from click to question to
 * confirmation to request, while the scroll offset passes from one list to the next through an
 * object kept by WindowManager. The scroll tests replace the tables with forty generals and
 * compare reused columns with fresh ones, in pixels and in allocations.
 */
#include "Classes/cards/CLayerGeneralHandbookListSel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/campaign/CLayerGetItemBattleGuide.h"
#include "Classes/cards/CLayerTrainSecPage.h"
#include "Classes/cards/HandbookGeneralCell.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxFloat.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "engine/input/GxTouch.h"
#include "tests/Classes/cards/HandbookFixture.h"
#include "tests/support/GameLog.h"
#include "tests/support/GxAllocationCounter.h"
#include "tests/support/GxScreenShot.h"

namespace gx::test {
namespace {

// The list takes this plus 1 for its touches, and the page it opens takes 100 less than the list.
constexpr int kWindowPriority = -100000;

class CLayerGeneralHandbookListSelTest : public HandbookFixture {
protected:
    // A list as the handbook places it, entered.
    CLayerGeneralHandbookListSel* open() {
        CLayerGeneralHandbookListSel* list = CLayerGeneralHandbookListSel::create(kWindowPriority);
        list->setPosition(GxPoint(85.0f, 70.0f));
        // Adding the list to the running scene is what enters it. The list belongs to the scene
        // from then on, and a test that opens a second one removes the first.
        WindowManager::getInstance()->getCurrentSceneNode()->addChild(list);
        return list;
    }
    static void click(CLayerGeneralHandbookListSel* list, int row) {
        // The row goes straight to the handler, boxed as an object, so no touch has to hit the
        // column.
        list->onCellClicked(GxInteger::create(row));
    }

    // Must stay declared before m_events: members are built in the order of their declaration, and
    // m_events is given this log to write to.
    std::vector<std::string> m_log;
    GameLog m_events{std::vector<int>{CLayerGeneralHandbookListSel::kEventSummonSent},
                     std::vector<const char*>{}, m_log};
};

TEST_F(CLayerGeneralHandbookListSelTest, RowsPutTheSummonableFirstThenTheOwnedThenTheShort) {
    using Rows = std::vector<int>;
    // State 1 is summonable, 0 owned and 2 short of fragments, and the rows come in that order. In
    // "310002,5#310005,30" both items belong to 110002: 30 are enough and 5 are not, so the same
    // general appears first as 1 and then as 2. Owned generals are sorted by id, whatever their
    // order in the bag.
    const struct {
        const char* name;
        const char* bag;
        Rows ids;
        Rows states;
    } cases[] = {
        {"no fragments: the owned by id", "110002,1#110001,1", {110001, 110002}, {0, 0}},
        {"held as many as needed comes first", kMixedBag, {110002, 110001, 110003}, {1, 0, 2}},
        {"fragments of an owned general add no row",
         "110001,1#310001,25#110002,1#310002,99#310005,4",
         {110001, 110002},
         {0, 0}},
        {"two fragment items of one general give two rows", "310002,5#310005,30", {110002, 110002}, {1, 2}},
        {"a fragment of a general the table lacks", "310004,50", {}, {}},
        {"fragments counted 0", "310002,0", {}, {}},
        {"an empty bag", "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hold(c.bag);
        CLayerGeneralHandbookListSel* list = open();
        EXPECT_EQ(list->getGeneralIds(), c.ids);
        EXPECT_EQ(list->getStates(), c.states);
        EXPECT_EQ(list->numberOfCellsInTableView(list->getTableView()), c.ids.size());
        // Taken off before the next bag is held, so that only one list is on the scene at a time.
        list->removeFromParent();
    }
}

TEST_F(CLayerGeneralHandbookListSelTest, AHorizontalTableOfTallColumns) {
    hold(kMixedBag);
    CLayerGeneralHandbookListSel* list = open();
    extension::GxTableView* table = list->getTableView();
    EXPECT_TRUE(table->getViewSize().equals(GxSize(790.0f, 437.0f)));
    EXPECT_EQ(table->getDirection(), extension::kGxScrollViewDirectionHorizontal);
    EXPECT_TRUE(list->cellSizeForTable(table).equals(GxSize(170.0f, 435.0f)));
    EXPECT_EQ(list->getTouchPriority(), kWindowPriority + 1);
    // Three columns of 170 take 510 of the view's 790 points, so each row has a live cell to look
    // at.
    for (unsigned int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        HandbookGeneralCell* cell = list->getCell(row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getGeneralId(), list->getGeneralIds()[row]);
        EXPECT_EQ(cell->getState(), list->getStates()[row]);
    }
}

TEST_F(CLayerGeneralHandbookListSelTest, ASummonSendsTheCardsRecipeOnceAndTellsTheHandbook) {
    hold(kMixedBag);
    CLayerGeneralHandbookListSel* list = open();
    // Row 0 is 110002, the summonable one of the mixed bag. The click only asks; nothing is sent
    // until the confirmation.
    click(list, 0);
    auto* question = topWindowAs<CLayerConfirmationDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getMessage(), "已有足够曹操碎片，是否召唤");
    EXPECT_EQ(list->getSummonGeneralId(), 110002);
    m_server.reply("User/Exchange", FakeGameReply::success("6#310002#20#0|5#110002#1#0"));
    list->onSummonConfirmed();
    // The second confirmation must do nothing: one event is logged here and one request is counted
    // below.
    list->onSummonConfirmed();
    // Checked before the answer is awaited, so the event belongs to the sending and not to the
    // success.
    EXPECT_EQ(m_log, std::vector<std::string>{"event 10085: 0"});
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(requestsOf("User/Exchange"), 1u);
    const FakeGameRequest request = m_server.lastRequest("User/Exchange");
    // The id sent is the recipe's, not the general's 110002.
    EXPECT_EQ(request.params.at("id"), "7");
    EXPECT_EQ(request.params.at("count"), "1");
    // The bag started without this general, so the 1 comes from the answer's "5#110002#1#0".
    EXPECT_EQ(BagManager::getInstance()->getItemCount(110002), 1);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "the list takes no lock";
}

TEST_F(CLayerGeneralHandbookListSelTest, AGeneralWithoutARecipeIsNotSummoned) {
    hold("310003,20");
    CLayerGeneralHandbookListSel* list = open();
    // Enough fragments make the row summonable even without a recipe; the lack shows only at the
    // confirmation, which then neither logs the event nor sends a request.
    ASSERT_EQ(list->getStates(), std::vector<int>{HandbookGeneralCell::kSummonable});
    click(list, 0);
    list->onSummonConfirmed();
    EXPECT_EQ(toasts(), std::vector<std::string>{"召唤失败"});
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(requestsOf("User/Exchange"), 0u);
}

TEST_F(CLayerGeneralHandbookListSelTest, AnOwnedGeneralOpensHisPageAndTheOffsetIsSaved) {
    hold(kMixedBag);
    CLayerGeneralHandbookListSel* list = open();
    // Moved before the click, because the click is what stores the offset.
    list->getTableView()->setContentOffset(GxPoint(-120.0f, 0.0f));
    click(list, 1);
    auto* page = topWindowAs<CLayerTrainSecPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getGeneralId(), 110001);
    // -100000 + 1 - 100 = -100099.
    EXPECT_EQ(page->getTouchPriority(), kWindowPriority + 1 - 100) << "the hint is before the window's own";
    // The offset is kept as an array whose first element is a float; a list that opens later
    // expects this shape.
    auto* saved = dynamic_cast<GxArray*>(WindowManager::getInstance()->getObject(13));
    ASSERT_NE(saved, nullptr);
    auto* offset = dynamic_cast<GxFloat*>(saved->objectAtIndex(0));
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->getValue(), -120.0f);

    list->removeFromParent();
    EXPECT_EQ(open()->getTableView()->getContentOffset().x, -120.0f) << "the next list starts there";
}

TEST_F(CLayerGeneralHandbookListSelTest, ASavedOffsetOfAnotherClassIsIgnored) {
    hold(kMixedBag);
    // A string in the place of the array must leave the list at its start, although its text looks
    // like an offset.
    WindowManager::getInstance()->setObject(13, GxString::create("-120"));
    EXPECT_EQ(open()->getTableView()->getContentOffset().x, 0.0f);
}

TEST_F(CLayerGeneralHandbookListSelTest, AShortGeneralShowsWhereHisFragmentIsWon) {
    hold(kMixedBag);
    CLayerGeneralHandbookListSel* list = open();
    // Row 2 is the general still short of fragments, so the click leads to the guide and not to
    // the question.
    click(list, 2);
    EXPECT_NE(topWindowAs<CLayerGetItemBattleGuide>(), nullptr);
}

TEST_F(CLayerGeneralHandbookListSelTest, DuringATutorialStepTheListDoesNotScroll) {
    hold(kMixedBag);
    CLayerGeneralHandbookListSel* list = open();
    // A drag handed over as the handbook does, 200 points to the left; whether the table took it as one.
    const auto drag = [list](bool tutorial) {
        GameGuideManager::getInstance()->setGuideLayerShown(tutorial);
        auto* touch = new GxTouch();
        // The height is written as a distance of 300 from one edge of the 640 point screen; it
        // stays the same in both positions, so the drag is purely horizontal.
        touch->setTouchInfo(0, 600.0f, 640.0f - 300.0f);
        list->touchBegan(touch, nullptr);
        touch->setTouchInfo(0, 400.0f, 640.0f - 300.0f);
        list->touchMoved(touch, nullptr);
        // Read while the touch is still down, before the end of the touch can change the table's
        // state.
        const bool moved = list->getTableView()->isTouchMoved();
        list->touchEnded(touch, nullptr);
        // Balances the new above; the touch is not in anyone else's keeping.
        touch->release();
        return moved;
    };
    // The free drag goes first: it shows that 200 points are enough to count as a move, so the
    // refusal after it is due to the tutorial step.
    EXPECT_TRUE(drag(false));
    EXPECT_FALSE(drag(true));
}

// Forty owned generals of five names, nations and troop types, rarities 1 to 5 (a column's every part
// changes from one to the next), the first ten summonable from their fragments: enough columns to scroll
// through many times the view's width.
class HandbookScrollTest : public CLayerGeneralHandbookListSelTest {
protected:
    static constexpr int kGenerals = 40;

    void SetUp() override {
        CLayerGeneralHandbookListSelTest::SetUp();
        static const char* const kNames[] = {"关羽", "曹操", "诸葛孔明", "张飞", "赵云"};
        std::string items;
        std::string generals;
        std::string bag;
        // For i = 12 this gives general 110013 with fragment 310013, the third name, rarity 3,
        // types 11 and 21, and the bag entry "110013,1#310013,5#", as 12 % 7 = 5. Names repeat
        // every five and types every four, so the same pairing comes back only after twenty.
        for (int i = 0; i < kGenerals; ++i) {
            const std::string id = std::to_string(110001 + i);
            const std::string fragment = std::to_string(310001 + i);
            const std::string kind = std::to_string(i % 4);
            items += "<i itemID=\"" + id + "\" itemName=\"" + kNames[i % 5] + "\" itemType=\"11\"/>";
            items += "<i itemID=\"" + fragment + "\" itemType=\"18\" ItemValue=\"" + id + "\"/>";
            generals += "<g general_id=\"" + id + "\" general_name=\"" + kNames[i % 5] + "\" Rarity=\"" +
                        std::to_string(1 + i % 5) + "\" type2=\"" + std::to_string(11 + i % 4) +
                        "\" type3=\"" + std::to_string(21 + i % 4) + "\" frag=\"" + fragment +
                        "\" fragsNeedToSummon=\"30\" TroopList=\"120001\" Equip=\"210001\"/>";
            // The first ten hold exactly the 30 fragments needed and not the general. The others
            // own theirs, so their fragments add no row and the list has forty in all.
            bag += i < 10 ? fragment + ",30#" : id + ",1#" + fragment + "," + std::to_string(i % 7) + "#";
        }
        writeRows("t_iteminfo.xml", items);
        writeRows("t_general.xml", generals);
        // Tables already loaded would hide the files just written, so they are dropped before the
        // bag is filled.
        destroyAllConfigSingletons();
        hold(bag);
    }

    // The list moved to the offset in steps of less than a column, as a drag moves it.
    static void scrollTo(CLayerGeneralHandbookListSel* list, float x) {
        extension::GxTableView* table = list->getTableView();
        const float step = x < table->getContentOffset().x ? -150.0f : 150.0f;
        while (std::fabs(table->getContentOffset().x - x) > 1.0f) {
            const float next = table->getContentOffset().x + step;
            // The last step is cut to the target, or the loop would swing around it for ever. From
            // 0 to -400 the offsets are -150, -300 and -400.
            table->setContentOffset(GxPoint(step < 0.0f ? std::max(next, x) : std::min(next, x), 0.0f));
        }
    }
    // The leftmost offset: the last column at the view's right edge.
    static float endOf(CLayerGeneralHandbookListSel* list) {
        // Negative, as the content moves left: forty columns of 170 give 790 - 6800 = -6010.
        return list->getTableView()->getViewSize().width - list->getTableView()->getContentSize().width;
    }
};

TEST_F(HandbookScrollTest, ScrolledColumnsAreReusedAndDrawTheGeneralsAsFreshOnesDo) {
    CLayerGeneralHandbookListSel* list = open();
    HandbookGeneralCell* first = list->getCell(0);
    ASSERT_NE(first, nullptr);
    // Out to the end and back to a third of the way: every column on the way back was another's.
    scrollTo(list, endOf(list));
    const float third = endOf(list) / 3.0f;
    scrollTo(list, third);
    // The first picture has to be taken before the list is removed, and the second after the new
    // one has opened.
    const GxScreenShot reused;
    list->removeFromParent();
    // Storing the offset lets the new list open at the very place the first was scrolled to, with
    // columns that have not shown another general.
    WindowManager::getInstance()->setObject(CLayerGeneralHandbookListSel::kOffsetKey,
                                            makeArray(GxFloat::create(third)));
    open();
    const GxScreenShot fresh;
    // Without this, an empty picture would pass with no pixel compared.
    ASSERT_FALSE(reused.empty());
    int differing = 0;
    for (int y = 0; y < reused.height(); ++y) {
        for (int x = 0; x < reused.width(); ++x) {
            const gxColor4B a = reused.at(x, y);
            const gxColor4B b = fresh.at(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels of the reused columns unlike the fresh ones'";
}

TEST_F(HandbookScrollTest, ScrollingOverReusedColumnsAllocatesNothing) {
    if (!GxAllocationCounter::isAvailable()) {
        GTEST_SKIP() << "allocations are counted through the sanitizer runtime";
    }
    CLayerGeneralHandbookListSel* list = open();
    extension::GxTableView* table = list->getTableView();
    const float end = endOf(list);
    // A column a frame, out to the end and back, as a fling does.
    float x = 0.0f;
    float step = -CLayerGeneralHandbookListSel::kCellWidth;
    auto scrollFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            x += step;
            // A step past either end is cut to the end and the direction turns: -5950 - 170 =
            // -6120 becomes -6010, and the next step goes back.
            if (x < end || x > 0.0f) {
                step = -step;
                x = std::clamp(x, end, 0.0f);
            }
            table->setContentOffset(GxPoint(x, 0.0f));
            refresh();
        }
    };
    // Twice there and back: every column has shown every general and text it will show again, and the
    // renderer's runs have grown to what the cells' animations at any phase need.
    const int thereAndBack = 2 * (static_cast<int>(-end / CLayerGeneralHandbookListSel::kCellWidth) + 1);
    scrollFrames(2 * thereAndBack);
    // Filled before counting starts, so that its own growth is not counted. Rows out of view have
    // no cell and are passed over.
    std::vector<HandbookGeneralCell*> made;
    for (unsigned int row = 0; row < HandbookScrollTest::kGenerals; ++row) {
        if (HandbookGeneralCell* cell = list->getCell(row)) {
            made.push_back(cell);
        }
    }
    size_t scrolled = 0;
    {
        GxAllocationCounter counter;
        scrollFrames(thereAndBack);
        // Read inside the block, so that the check and its message, which may allocate, stay out
        // of the count.
        scrolled = counter.count();
    }
    EXPECT_EQ(scrolled, 0u) << "allocations in " << thereAndBack << " frames of scrolling";
    for (unsigned int row = 0; row < HandbookScrollTest::kGenerals; ++row) {
        if (HandbookGeneralCell* cell = list->getCell(row)) {
            // Compared by address: a column now on view must be one of those that existed before
            // the counted frames, even if it shows another general.
            EXPECT_NE(std::find(made.begin(), made.end(), cell), made.end())
                << "a column made for row " << row;
        }
    }
}

}  // namespace
}  // namespace gx::test
