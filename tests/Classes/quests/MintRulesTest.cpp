/*
 * Checks the gem price and the copper yield of a mint against tables of worked values, up to the
 * largest int arguments.
 */
#include "Classes/quests/MintRules.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(MintRulesTest, EachTierOfTheDaysMintsCostsMore) {
    // The counts come in pairs around each step, such as 5 for 10 gems and 6 for 20. The entry for
    // 5000 shows that the price stays at 200 after the last step.
    const struct {
        int k;
        int gems;
    } cases[] = {{1, 10},   {5, 10},    {6, 20},    {20, 20},   {21, 40},   {50, 40},   {51, 60},
                 {100, 60}, {101, 100}, {150, 100}, {151, 150}, {200, 150}, {201, 200}, {5000, 200}};
    for (const auto& c : cases) {
        EXPECT_EQ(mintCost(c.k), c.gems) << c.k;
    }
}

// The last three are those the formula's double form gets one short.
TEST(MintRulesTest, CopperIsCountedExactlyInIntegers) {
    const struct {
        int k;
        int level;
        int copper;
    } cases[] = {{1, 20, 11211},  {100, 20, 22200}, {13, 20, 12543},
                 {36, 10, 14314}, {172, 5, 27897},  {1, 1, 10150}};
    for (const auto& c : cases) {
        EXPECT_EQ(mintCopper(c.k, c.level), c.copper) << c.k << ", " << c.level;
    }
    EXPECT_EQ(mintCopper(INT_MAX, INT_MAX), INT_MAX) << "held at the largest int";
}

}  // namespace
