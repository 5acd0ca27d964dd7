/*
 * Builds ranking rows from comma-separated player text and checks what each row shows, then feeds
 * '#'-joined players to the dialog and checks which rows it keeps and in what order. Row checks go
 * straight through HeroItemCell::create, while dialog checks push a HeroAchievement that takes the
 * whole text as one GxString. Both get their players from playerOf, which varies the rank and
 * merit and leaves the other fields fixed.
 */
#include "Classes/quests/HeroAchievement.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/quests/HeroItemCell.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "engine/labels/GxLabelBMFont.h"
#include "extensions/controls/GxControlButton.h"
#include "tests/Classes/quests/EventDialogFixture.h"

namespace gx::test {
namespace {

class HeroAchievementTest : public EventDialogFixture {
protected:
    // playerOf(4, "007") gives "7,老将,007,110001,4,20": the first field comes back as the row id
    // and the fifth as the rank. The merit is a string so that leading zeros reach the row
    // unchanged.
    static std::string playerOf(int rank, const std::string& merit = "100") {
        return "7,老将," + merit + ",110001," + intToString(rank) + ",20";
    }
};

TEST_F(HeroAchievementTest, RanksChooseTheirFontAndScale) {
    struct Case {
        int rank;
        const char* font;
        float scale;
    };
    // The ranks sit on both sides of each switch: the font changes between 9 and 10, and the scale
    // drops at 100 and again at 1000. Rank 0 must take the other font at full size, so a bare
    // "below 10" test would not be enough.
    const Case cases[] = {
        {1, HeroItemCell::kTopRanksFont, 1.0f},       {5, HeroItemCell::kTopRanksFont, 1.0f},
        {9, HeroItemCell::kTopRanksFont, 1.0f},       {10, HeroItemCell::kOtherRanksFont, 1.0f},
        {100, HeroItemCell::kOtherRanksFont, 0.9f},   {999, HeroItemCell::kOtherRanksFont, 0.9f},
        {1000, HeroItemCell::kOtherRanksFont, 0.77f}, {0, HeroItemCell::kOtherRanksFont, 1.0f},
    };
    for (const Case& c : cases) {
        HeroItemCell* cell = HeroItemCell::create(playerOf(c.rank));
        ASSERT_NE(cell, nullptr) << c.rank;
        ASSERT_NE(cell->getRankLabel(), nullptr) << c.rank;
        EXPECT_STREQ(cell->getRankLabel()->getFntFile(), c.font) << c.rank;
        EXPECT_FLOAT_EQ(cell->getRankLabel()->getScale(), c.scale) << c.rank;
        EXPECT_STREQ(cell->getRankLabel()->getString(), intToString(c.rank).c_str());
        EXPECT_STREQ(cell->getPortraitFramePicture(),
                     c.rank == 1 ? "hao_you_lei_tou_xiang_1.png" : "huo_dong_pai_hang_tou_xiang_2");
        EXPECT_EQ(cell->getRowId(), 7);
    }
}

TEST_F(HeroAchievementTest, TheServersTextsShowAsWrittenAndShortRowsAreLeftOut) {
    HeroItemCell* cell = HeroItemCell::create(playerOf(4, "007"));
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(labelShowing(cell, "007"), nullptr);
    EXPECT_NE(labelShowing(cell, "老将"), nullptr);
    EXPECT_NE(labelShowing(cell, "20"), nullptr);
    EXPECT_NE(labelShowing(cell, "本日战功："), nullptr);
    EXPECT_EQ(HeroItemCell::create("7,老将,100,110001,4"), nullptr) << "five fields";
    EXPECT_EQ(HeroItemCell::create(""), nullptr);
}

TEST_F(HeroAchievementTest, TheRowsAreTheNonEmptyPlayersInTheServersOrder) {
    struct Case {
        std::string text;
        size_t rows;
    };
    // Empty pieces around a separator give no row: "#" alone yields 0, and a '#' after two players
    // still yields 2.
    const Case cases[] = {
        {"", 0},
        {"#", 0},
        {playerOf(3) + "#" + playerOf(1) + "#", 2},
        {"#" + playerOf(2), 1},
    };
    for (const Case& c : cases) {
        auto* dialog = push<HeroAchievement>(&HeroAchievement::create, GxString::create(c.text));
        ASSERT_NE(dialog, nullptr) << c.text;
        EXPECT_EQ(dialog->getRows().size(), c.rows) << c.text;
        EXPECT_EQ(dialog->numberOfCellsInTableView(dialog->getTableView()), c.rows);
        dialog->onClose();
    }
    auto* dialog =
        push<HeroAchievement>(&HeroAchievement::create, GxString::create(playerOf(3) + "#" + playerOf(1)));
    HeroItemCell* top = rowAt<HeroItemCell>(dialog->getTableView(), 0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getRank(), 3) << "the row's rank, not its place";
    EXPECT_FLOAT_EQ(dialog->getCloseButton()->getPositionY(), 239.0f);
    EXPECT_NE(labelShowing(dialog, "本日排行"), nullptr);
    // An argument that is not a string must give null instead of a dialog without rows.
    EXPECT_EQ(HeroAchievement::create(GxInteger::create(1), -100000), nullptr);
}

}  // namespace
}  // namespace gx::test
