/*
 * Pins selected entries of the shared constant tables, so that a shifted row or a lost default
 * shows up as a failing text or number.
 */
#include "Classes/shell/GameConstants.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GameConstantsTest, TablesAnswerTheEmptyTextForKeysTheyLack) {
    for (int nation : {0, 4, 5, 6}) {
        // The comparison also fails on a null pointer, so a key without an entry must give a real
        // empty string.
        EXPECT_STREQ(NATION_FRAME[nation], "") << "no coloured border for nation " << nation;
    }
    EXPECT_STREQ(NATION_FRAME[1], "color_type_24.png");
    EXPECT_STREQ(NATION_NAME[7], "群雄");
    EXPECT_STREQ(NATION_NAME[8], "");
    for (int type = 1; type <= 10; ++type) {
        EXPECT_STREQ(TROOP_TYPE_NAME[type], "") << type;
    }
    EXPECT_STREQ(TROOP_TYPE_NAME[14], "特种兵");
    // Indexes 0 and 1 give the same numeral.
    EXPECT_STREQ(NUMERAL_TEXT[0], "一");
    EXPECT_STREQ(NUMERAL_TEXT[1], "一");
    EXPECT_STREQ(NUMERAL_TEXT[11], "");
}

TEST(GameConstantsTest, ScreenAndBattleValues) {
    EXPECT_EQ(DESIGN_CENTER.x, 480.0f);
    EXPECT_EQ(DESIGN_CENTER.y, 320.0f);
    // Dividing the sizes counts the elements of the array.
    EXPECT_EQ(sizeof(GUIDE_TRIGGERS) / sizeof(GUIDE_TRIGGERS[0]), 13u);
    EXPECT_STREQ(SKELETON_EVENT_NAMES[8], "jiatexiao");
    EXPECT_STREQ(UNIT_ANIMATIONS[1].name, "daiji");
    EXPECT_TRUE(UNIT_ANIMATIONS[1].loops);
    EXPECT_FALSE(UNIT_ANIMATIONS[4].loops);
}

// The endpoints are process-wide: the cases run in one order, from no address to an address.

}  // namespace
