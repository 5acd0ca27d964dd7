/*
 * Checks how the avatar animation table reads its rows: the plain attributes, the two-value cells
 * for offset and scale, and the filter on the skeleton name. Each test writes animation.xml first
 * and then looks rows up through the animation helper, which reads the singleton table. TearDown
 * destroys that table, so the next test reads its own file.
 */
#include "Classes/data/AvatarAnimationTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Classes/data/ConfigFilesTest.h"

namespace {

class AvatarAnimationTableTest : public ConfigFilesTest {
protected:
    void TearDown() override {
        AvatarAnimationTable::destroyInstance();
        ConfigFilesTest::TearDown();
    }

    static const AvatarAnimationRecord& animation(int id) {
        // A missing row is reported as a failure, and the test then carries on with this default
        // record instead of a null pointer. It is static because a reference to it is returned.
        static const AvatarAnimationRecord none;
        const AvatarAnimationRecord* record = AvatarAnimationTable::getInstance()->find(id);
        EXPECT_NE(record, nullptr) << "animation " << id;
        return record ? *record : none;
    }
};

TEST_F(AvatarAnimationTableTest, ARowKeepsEveryAttributeAndARepeatedIdTakesTheLaterRow) {
    writeRows("animation.xml",
              R"(<a animationID="3001" AvatarName="huangjin_lishi" move="1.5" positionFix="10,-20"
                                     scaleFix="0.8,1.2"/>
                                  <a animationID="3002" AvatarName="earlier" move="2" positionFix="1,1"/>
                                  <a animationID="3002" AvatarName="later" move="x"/>)");
    const AvatarAnimationRecord& a = animation(3001);
    EXPECT_EQ(a.getId(), 3001);
    EXPECT_EQ(a.getAvatarName(), "huangjin_lishi");
    EXPECT_EQ(a.getMove(), 1.5f);
    // A walk over 480 points at move 1.5 lasts 480 / 960 x 1.5 seconds.
    EXPECT_FLOAT_EQ(480.0f / 960.0f * a.getMove(), 0.75f);
    EXPECT_EQ(a.getPositionFix().x, 10.0f);
    EXPECT_EQ(a.getPositionFix().y, -20.0f);
    EXPECT_EQ(a.getScaleFix().x, 0.8f);
    EXPECT_EQ(a.getScaleFix().y, 1.2f);

    // The later row replaces the earlier one as a whole. It has no positionFix, so the offset is
    // back at 0 and not the 1,1 of the earlier row.
    const AvatarAnimationRecord& later = animation(3002);
    EXPECT_EQ(later.getAvatarName(), "later");
    EXPECT_EQ(later.getMove(), 0.0f) << "no number: the field stays at 0";
    EXPECT_EQ(later.getPositionFix().x, 0.0f);
}

TEST_F(AvatarAnimationTableTest, OffsetsAndScalesCountOnlyWithExactlyTwoValues) {
    struct Case {
        const char* cell;
        float positionX, positionY;
        float scaleX, scaleY;
    };
    // Each cell is used for both attributes, because they are read differently. Offsets are whole
    // numbers and scales are decimals, so "0.8,1.2" is 0,1 as an offset, and "-1.5e1" is -1 as an
    // offset but -15 as a scale. Empty pieces between commas are dropped before counting, and a
    // cell without exactly two values gives the defaults, 0,0 and 1,1.
    const std::vector<Case> cases = {
        {"10,-20", 10, -20, 10, -20},
        {",10,-20,", 10, -20, 10, -20},
        {",,10,,-20,,", 10, -20, 10, -20},
        {"0.8,1.2", 0, 1, 0.8f, 1.2f},
        {"10", 0, 0, 1, 1},
        {"0.8", 0, 0, 1, 1},
        {"10,20,30", 0, 0, 1, 1},
        {",,", 0, 0, 1, 1},
        {"", 0, 0, 1, 1},
        {" 7px,x", 7, 0, 7, 0},
        {"-1.5e1,2", -1, 2, -15, 2},
    };
    std::string rows;
    for (size_t i = 0; i < cases.size(); ++i) {
        rows += "<a animationID=\"" + std::to_string(i + 1) + "\" positionFix=\"" + cases[i].cell +
                "\" scaleFix=\"" + cases[i].cell + "\"/>\n";
    }
    // The last row has an id only, to compare a missing attribute with a cell that does not count.
    // Both end at the same defaults.
    rows += "<a animationID=\"" + std::to_string(cases.size() + 1) + "\"/>";
    writeRows("animation.xml", rows);
    for (size_t i = 0; i < cases.size(); ++i) {
        const AvatarAnimationRecord& a = animation(static_cast<int>(i + 1));
        EXPECT_EQ(a.getPositionFix().x, cases[i].positionX) << cases[i].cell;
        EXPECT_EQ(a.getPositionFix().y, cases[i].positionY) << cases[i].cell;
        EXPECT_EQ(a.getScaleFix().x, cases[i].scaleX) << cases[i].cell;
        EXPECT_EQ(a.getScaleFix().y, cases[i].scaleY) << cases[i].cell;
    }
    const AvatarAnimationRecord& absent = animation(static_cast<int>(cases.size() + 1));
    EXPECT_EQ(absent.getPositionFix().x, 0.0f);
    EXPECT_EQ(absent.getPositionFix().y, 0.0f);
    EXPECT_EQ(absent.getScaleFix().x, 1.0f);
    EXPECT_EQ(absent.getScaleFix().y, 1.0f);
    EXPECT_EQ(absent.getMove(), 0.0f);
    EXPECT_EQ(absent.getAvatarName(), "");
}

TEST_F(AvatarAnimationTableTest, ASkeletonNameThatIsNotAResourceNameIsEmptied) {
    // The names try a path that climbs upwards, an absolute path and a backslash. Only the name is
    // emptied: the rows stay in the table, or the lookup below would fail.
    writeRows("animation.xml", R"(<a animationID="1" AvatarName="../../../etc/passwd"/>
                                  <a animationID="2" AvatarName="/abs"/><a animationID="3" AvatarName="a\b"/>)");
    for (int id : {1, 2, 3}) {
        EXPECT_EQ(animation(id).getAvatarName(), "") << id;
    }
}

}  // namespace
