/*
 * Checks that draw(n) stays within 1 to n with the built-in source and with an installed one.
 */
#include "Classes/base/GameRandom.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class GameRandomTest : public ::testing::Test {
protected:
    // The source is static, so one left installed would feed later tests.
    void TearDown() override { GameRandom::setSource(nullptr); }
};

TEST_F(GameRandomTest, DrawsEveryNumberFromOneToN) {
    std::set<int> drawn;
    // With 300 draws, missing one of three numbers by chance is practically impossible.
    for (int i = 0; i < 300; ++i) {
        const int r = GameRandom::draw(3);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 3);
        drawn.insert(r);
    }
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_EQ(GameRandom::draw(1), 1);
}

TEST_F(GameRandomTest, AnEmptyRangeDrawsNothing) {
    int asked = 0;
    // Counts its calls, to show that an empty range never asks the source.
    GameRandom::setSource([&asked](int) { return ++asked; });
    EXPECT_EQ(GameRandom::draw(0), 0);
    EXPECT_EQ(GameRandom::draw(-4), 0);
    EXPECT_EQ(asked, 0);
}

TEST_F(GameRandomTest, AnInstalledSourceIsHeldToTheRange) {
    // Gives 6 for a range of 3, which is cut to 3; the -1 below is raised to 1.
    GameRandom::setSource([](int n) { return n * 2; });
    EXPECT_EQ(GameRandom::draw(3), 3);
    GameRandom::setSource([](int) { return -1; });
    EXPECT_EQ(GameRandom::draw(3), 1);
    GameRandom::setSource(nullptr);
    EXPECT_EQ(GameRandom::draw(1), 1);
}

}  // namespace
