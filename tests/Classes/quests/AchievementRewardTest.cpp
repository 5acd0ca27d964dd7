/*
 * Checks the merit reward dialog and its cells. The dialog takes an array holding the rows' text
 * and then the player's merit; rows are joined with "#", and each reads as a threshold, an item id
 * and a count parted by commas. A cell compares the merit with its threshold and shows the outcome
 * in its flag, its stamp and its plate picture, which have to agree.
 */
#include "Classes/quests/AchievementReward.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/quests/ItemCell.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "extensions/controls/GxControlButton.h"
#include "tests/Classes/quests/EventDialogFixture.h"

namespace gx::test {
namespace {

class AchievementRewardTest : public EventDialogFixture {
protected:
    // The order matters: the dialog expects the text at index 0 and the merit at index 1, and
    // refuses the pair when it is swapped.
    static GxArray* argsOf(const std::string& text, int merit) {
        GxArray* args = GxArray::create();
        args->addObject(GxString::create(text));
        args->addObject(GxInteger::create(merit));
        return args;
    }
};

TEST_F(AchievementRewardTest, AThresholdIsReachedFromItsOwnMeritOn) {
    struct Case {
        int merit;
        std::vector<bool> reached;
    };
    // Equality counts as reached: merit 500 reaches 100 and 500 but not 1000. Merit 0 reaches none
    // of the three, and 1000 reaches them all.
    const Case cases[] = {{500, {true, true, false}}, {0, {false, false, false}}, {1000, {true, true, true}}};
    for (const Case& c : cases) {
        auto* dialog = push<AchievementReward>(&AchievementReward::create,
                                               argsOf("100,5001,1#500,5002,2#1000,5003,1", c.merit));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getMerit(), c.merit);
        for (unsigned int i = 0; i < 3; ++i) {
            ItemCell* cell = rowAt<ItemCell>(dialog->getTableView(), i);
            ASSERT_NE(cell, nullptr) << c.merit << " " << i;
            EXPECT_EQ(cell->isReached(), c.reached[i]) << c.merit << " " << i;
            // The stamp is a child that exists only in a reached cell, so looking it up by tag is
            // enough.
            EXPECT_EQ(cell->getChildByTag(ItemCell::kStampTag) != nullptr, c.reached[i]);
            EXPECT_STREQ(cell->getPlatePicture(),
                         c.reached[i] ? "ahuo_dong_zhan_gong_bei_jing.png" : "xuan_guan_bei_jing.png");
        }
        dialog->onClose();
    }
}

TEST_F(AchievementRewardTest, TheThresholdShowsAsWrittenAndBadRowsShowNothing) {
    // The label keeps the zeros of "007", while the comparison uses the number: 3 is below 7, so
    // the cell is not reached.
    ItemCell* cell = ItemCell::create("007,5001,2", 3);
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(labelShowing(cell, "007"), nullptr);
    EXPECT_NE(labelShowing(cell, "需要累计战功："), nullptr);
    EXPECT_NE(cell->getIcon(), nullptr);
    EXPECT_FALSE(cell->isReached());
    // An unknown item still gives a cell, only without its icon; a row that lacks the count gives
    // no cell.
    ItemCell* unknown = ItemCell::create("10,999999,1", 3);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->getIcon(), nullptr) << "an item the table lacks";
    EXPECT_EQ(ItemCell::create("10,5001", 3), nullptr);
    EXPECT_EQ(ItemCell::create("", 3), nullptr);

    // With merit 50, row 0 (1000) is not reached and row 1 (10) is, which shows that the rows keep
    // the text's order.
    auto* dialog = push<AchievementReward>(&AchievementReward::create, argsOf("1000,5003,1#10,5001,1#", 50));
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getRows().size(), 3u);
    EXPECT_FALSE(rowAt<ItemCell>(dialog->getTableView(), 0)->isReached()) << "not sorted";
    EXPECT_TRUE(rowAt<ItemCell>(dialog->getTableView(), 1)->isReached());
    EXPECT_EQ(rowAt<ItemCell>(dialog->getTableView(), 2), nullptr) << "the empty field after the last \"#\"";
    EXPECT_FLOAT_EQ(dialog->getCloseButton()->getPositionY(), 239.0f);
    EXPECT_NE(labelShowing(dialog, "累计战功奖励"), nullptr);
}

TEST_F(AchievementRewardTest, OnlyTheTextAndTheMeritMakeTheDialog) {
    GxArray* swapped = GxArray::create();
    swapped->addObject(GxInteger::create(5));
    swapped->addObject(GxString::create("1,5001,1"));
    GxArray* short_ = GxArray::create();
    short_->addObject(GxString::create("1,5001,1"));
    // The casts give the list a single element type, which the loop needs to deduce it. The four
    // cases are null, a bare string, the pair swapped and an array without the merit.
    for (GxObject* args :
         {static_cast<GxObject*>(nullptr), static_cast<GxObject*>(GxString::create("1,5001,1")),
          static_cast<GxObject*>(swapped), static_cast<GxObject*>(short_)}) {
        EXPECT_EQ(AchievementReward::create(args, -100000), nullptr);
    }
}

}  // namespace
}  // namespace gx::test
