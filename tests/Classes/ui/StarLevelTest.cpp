/*
 * Builds star rows for chosen levels and compares them with expected lists of picture and x. A
 * level fills six slots per tier: 1 to 6 use picture 5, 7 to 12 picture 4, and so on down to
 * picture 1 at 30. StarLevelNode lays its row out from x = 0 and fills it up with sockets, while
 * StarLevel centres its stars around 0. Both go through the same helper, which turns the child
 * sprites back into comparable values.
 */
#include "Classes/ui/StarLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ui/StarLevelNode.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

// One star of a row: its picture (1 to 5 for the tiers' stars, 0 for the empty socket) and its x.
struct Star {
    int picture;
    float x;
    // Exact float comparison works here because the expected positions are whole numbers, which a
    // float holds exactly.
    bool operator==(const Star& other) const { return picture == other.picture && x == other.x; }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Star;
// without it a failed comparison would print raw bytes.
void PrintTo(const Star& star, std::ostream* os) {
    *os << "{" << star.picture << " at " << star.x << "}";
}

using Stars = std::vector<Star>;

class StarLevelTest : public PopupFixture {
protected:
    static int pictureOf(GxSprite* star) {
        GxSpriteFrameCache* frames = GxSpriteFrameCache::sharedSpriteFrameCache();
        if (star->isFrameDisplayed(frames->spriteFrameByName("wu_jiang_xin_xing_xing_di.png"))) {
            return 0;
        }
        for (int tier = 1; tier <= 5; ++tier) {
            const std::string name = "huo_d_zhu_xing_" + std::to_string(tier) + ".png";
            if (star->isFrameDisplayed(frames->spriteFrameByName(name.c_str()))) {
                return tier;
            }
        }
        // No expected row contains -1, so an unrecognised picture fails the comparison.
        return -1;
    }
    static Stars starsOf(GxNode* row, float scale) {
        Stars stars;
        // The lists are compared in order, so the children must come from left to right.
        for (GxSprite* star : childrenOf<GxSprite>(row)) {
            EXPECT_FLOAT_EQ(star->getScale(), scale);
            EXPECT_FLOAT_EQ(star->getPosition().y, 0.0f);
            stars.push_back({pictureOf(star), star->getPosition().x});
        }
        return stars;
    }
};

struct RowCase {
    int level;
    Stars node;     // StarLevelNode, spacing 20
    Stars centred;  // StarLevel, spacing 30
};

TEST_F(StarLevelTest, EachTierShowsItsStarsOverThePreviousTiers) {
    const RowCase cases[] = {
        {0, {{0, 0}, {0, 20}, {0, 40}, {0, 60}, {0, 80}, {0, 100}}, {}},
        {3, {{5, 0}, {5, 20}, {5, 40}, {0, 60}, {0, 80}, {0, 100}}, {{5, -30}, {5, 0}, {5, 30}}},
        {6,
         {{5, 0}, {5, 20}, {5, 40}, {5, 60}, {5, 80}, {5, 100}},
         {{5, -75}, {5, -45}, {5, -15}, {5, 15}, {5, 45}, {5, 75}}},
        {7,
         {{4, 0}, {5, 20}, {5, 40}, {5, 60}, {5, 80}, {5, 100}},
         {{4, -75}, {5, -45}, {5, -15}, {5, 15}, {5, 45}, {5, 75}}},
        {12,
         {{4, 0}, {4, 20}, {4, 40}, {4, 60}, {4, 80}, {4, 100}},
         {{4, -75}, {4, -45}, {4, -15}, {4, 15}, {4, 45}, {4, 75}}},
        {13,
         {{3, 0}, {4, 20}, {4, 40}, {4, 60}, {4, 80}, {4, 100}},
         {{3, -75}, {4, -45}, {4, -15}, {4, 15}, {4, 45}, {4, 75}}},
        {30,
         {{1, 0}, {1, 20}, {1, 40}, {1, 60}, {1, 80}, {1, 100}},
         {{1, -75}, {1, -45}, {1, -15}, {1, 15}, {1, 45}, {1, 75}}},
    };
    // Level 13 is two full tiers plus one: slot 0 shows picture 3 and the other five keep picture
    // 4. Centred, six stars at spacing 30 start at -(6 - 1) * 30 / 2 = -75.
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(starsOf(CommonControls::StarLevelNode::create(c.level, 20), 1.0f), c.node);
        EXPECT_EQ(starsOf(CommonControls::StarLevel::create(c.level, 30), 0.85f), c.centred);
    }
}

TEST_F(StarLevelTest, LevelsBeyondTheTiersCountAsTheNearest) {
    EXPECT_EQ(starsOf(CommonControls::StarLevelNode::create(-4, 20), 1.0f),
              starsOf(CommonControls::StarLevelNode::create(0, 20), 1.0f));
    EXPECT_EQ(starsOf(CommonControls::StarLevel::create(99, 30), 0.85f),
              starsOf(CommonControls::StarLevel::create(30, 30), 0.85f));
}

TEST_F(StarLevelTest, EmptySlotsCanBeLeftOut) {
    CommonControls::StarLevel* row = CommonControls::StarLevel::create(0, 30);
    // Level 0 gave a row without stars, so those counted below come from this call. Level 14 is 2
    // into the third tier, and with false the four slots still showing the previous tier are
    // dropped, leaving two stars at -15 and 15.
    ASSERT_TRUE(row->init(14, 30, false));
    EXPECT_EQ(starsOf(row, 0.85f), (Stars{{3, -15}, {3, 15}})) << "the filled stars, centred";
}

}  // namespace
}  // namespace gx::test
