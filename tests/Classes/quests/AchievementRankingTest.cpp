/*
 * Checks the dialog of rank rewards and the cells that draw its rows. A row reads as a rank, "^"
 * and rewards parted by "$", each reward an item id and a count parted by a comma; the dialog's
 * text joins such rows with "#". The first two tests build cells straight from a row's text, and
 * the later ones open the dialog through the fixture and reach the cells through its table.
 */
#include "Classes/quests/AchievementRanking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/quests/RankingItemCell.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "extensions/controls/GxControlButton.h"
#include "tests/Classes/quests/EventDialogFixture.h"

namespace gx::test {
namespace {

class AchievementRankingTest : public EventDialogFixture {};

TEST_F(AchievementRankingTest, EachTierHasTheRanksPicturesAndCaption) {
    struct Case {
        const char* row;
        int rank;
        const char* frame;
        const char* badge;
        const char* caption;
    };
    // Only ranks 1 to 3 have pictures of their own here; 10, 0 and -2 share one frame and the
    // fourth badge. The caption prints the number read, not the text, so "x" reads as 0 and shows
    // 第0名奖励.
    const Case cases[] = {
        {"1^5001,1", 1, "huo_dong_pai_ming_bei_1.png", "huo_dong_pai_ming_xiao_1.png", "第1名奖励"},
        {"2^5001,1", 2, "huo_dong_pai_ming_bei_2.png", "huo_dong_pai_ming_xiao_2.png", "第2名奖励"},
        {"3^5001,1", 3, "huo_dong_pai_ming_bei_3.png", "huo_dong_pai_ming_xiao_3.png", "第3名奖励"},
        {"10^5001,1", 10, "xuan_guan_bei_jing.png", "huo_dong_pai_ming_xiao_4.png", "第10名奖励"},
        {"0^5001,1", 0, "xuan_guan_bei_jing.png", "huo_dong_pai_ming_xiao_4.png", "第0名奖励"},
        {"-2^5001,1", -2, "xuan_guan_bei_jing.png", "huo_dong_pai_ming_xiao_4.png", "第-2名奖励"},
        {"x^5001,1", 0, "xuan_guan_bei_jing.png", "huo_dong_pai_ming_xiao_4.png", "第0名奖励"},
    };
    for (const Case& c : cases) {
        RankingItemCell* cell = RankingItemCell::create(c.row);
        ASSERT_NE(cell, nullptr) << c.row;
        EXPECT_EQ(cell->getRank(), c.rank) << c.row;
        EXPECT_EQ(cell->getFramePicture(), c.frame) << c.row;
        EXPECT_EQ(cell->getBadgePicture(), c.badge) << c.row;
        EXPECT_NE(labelShowing(cell, c.caption), nullptr) << c.row;
    }
}

TEST_F(AchievementRankingTest, RewardsGoFromX395ByHundredsAndMalformedOnesAreLeftOut) {
    RankingItemCell* three = RankingItemCell::create("1^5001,1$5002,2$5003,3");
    ASSERT_NE(three, nullptr);
    ASSERT_EQ(three->getIcons().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The icons stand at x 395, 495 and 595, all at the same height.
        EXPECT_FLOAT_EQ(three->getIcons()[i]->getPositionX(), 395.0f + 100.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(three->getIcons()[i]->getPositionY(), 52.5f);
    }
    // "5001" has no count and 999999 is no known item, so both drop out and 5002 moves up to x 395
    // instead of 595: places go by icons kept, not by entries read.
    RankingItemCell* odd = RankingItemCell::create("5^5001$999999,1$5002,4");
    ASSERT_NE(odd, nullptr);
    ASSERT_EQ(odd->getIcons().size(), 1u) << "no \",\", and an item the table lacks";
    EXPECT_FLOAT_EQ(odd->getIcons()[0]->getPositionX(), 395.0f);
    // Without "^" there is no cell at all, whereas a bad reward costs only its own icon.
    EXPECT_EQ(RankingItemCell::create("7"), nullptr) << "no \"^\"";
    EXPECT_EQ(RankingItemCell::create(""), nullptr);
}

TEST_F(AchievementRankingTest, RowsKeepTheTextsOrderAndEmptyFieldsGiveEmptyCells) {
    struct Case {
        const char* text;
        std::vector<bool> shown;
    };
    // Empty fields count as rows: "" gives one, "a##b" three, and the "#" at the end adds a third
    // to the last text. A row without "^" is counted but has no cell.
    const Case cases[] = {
        {"", {false}},
        {"a##b", {false, false, false}},
        {"3^5001,1#1^5002,1#", {true, true, false}},
    };
    for (const Case& c : cases) {
        auto* dialog = push<AchievementRanking>(&AchievementRanking::create, GxString::create(c.text));
        ASSERT_NE(dialog, nullptr) << c.text;
        ASSERT_EQ(dialog->numberOfCellsInTableView(dialog->getTableView()), c.shown.size()) << c.text;
        for (unsigned int i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(rowAt<RankingItemCell>(dialog->getTableView(), i) != nullptr, c.shown[i])
                << c.text << i;
        }
        // Each case closes its dialog, so the next one starts with no window open.
        dialog->onClose();
        EXPECT_TRUE(windows().empty());
    }
    auto* dialog =
        push<AchievementRanking>(&AchievementRanking::create, GxString::create("3^5001,1#1^5002,1"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(rowAt<RankingItemCell>(dialog->getTableView(), 0)->getRank(), 3) << "not sorted";
    EXPECT_FLOAT_EQ(dialog->getCloseButton()->getPositionX(), 383.0f);
    EXPECT_FLOAT_EQ(dialog->getCloseButton()->getPositionY(), 302.0f);
    EXPECT_NE(labelShowing(dialog, "战功排行奖励"), nullptr);
}

TEST_F(AchievementRankingTest, OnlyATextMakesTheDialog) {
    // The first argument must be a string object; null, an integer and an array each give no
    // dialog.
    EXPECT_EQ(AchievementRanking::create(nullptr, -100000), nullptr);
    EXPECT_EQ(AchievementRanking::create(GxInteger::create(3), -100000), nullptr);
    EXPECT_EQ(AchievementRanking::create(GxArray::create(), -100000), nullptr);
}

}  // namespace
}  // namespace gx::test
