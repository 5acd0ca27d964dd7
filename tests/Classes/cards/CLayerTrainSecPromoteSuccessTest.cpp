/*
 * Opens the promotion popup for a general at several grades and checks the rank text, the line
 * describing the effect and the title picture. Every case logs in with its own record, because the
 * popup is given just the general's id and finds the grade there.
 */
#include "Classes/cards/CLayerTrainSecPromoteSuccess.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/base/TextUtils.h"
#include "tests/Classes/cards/CardTablesFixture.h"

namespace gx::test {
namespace {

class CLayerTrainSecPromoteSuccessTest : public CardTablesFixture {};

TEST_F(CLayerTrainSecPromoteSuccessTest, TheRankOfTheGradeAndItsLine) {
    struct Case {
        int grade;
        const char* reached;
        // Null: no line.
        const char* line;
    };
    // Ranks count down as grades go up: grade 1 is the ninth rank, 九品, and grade 9 the first, 一品.
    // Grades 0 and 10 lie outside, so the rank's number stays empty and no line appears.
    const Case cases[] = {
        {1, "已升至 九品", "一品之能"},
        {9, "已升至 一品", "九品之能"},
        {0, "已升至 品", nullptr},
        {10, "已升至 品", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        // The grade is the third value of the record.
        login("110003,10," + intToString(c.grade) + ",0,0,0,0,0,0,0,0,2", "110003,1");
        auto* popup = dynamic_cast<TrainResultPopup*>(WindowManager::getInstance()->pushWindow(
            &CLayerTrainSecPromoteSuccess::create, GxInteger::create(110003)));
        ASSERT_NE(popup, nullptr);
        GxNode* content = popup->getContent();
        GxLabelTTF* reached = labelShowing(content, c.reached);
        ASSERT_NE(reached, nullptr);
        EXPECT_TRUE(reached->getPosition().equals(GxPoint(30.0f, 71.0f)));
        EXPECT_NE(labelShowing(content, "获得被动效果"), nullptr);
        EXPECT_NE(labelShowing(content, "诸葛孔明"), nullptr);
        // The line must appear exactly twice, both times at x 15, so the labels are counted
        // instead of looking for a first match.
        int lines = 0;
        for (GxLabelTTF* label : labelsUnder(content)) {
            if (c.line && std::string(label->getString()) == c.line) {
                ++lines;
                EXPECT_FLOAT_EQ(label->getPositionX(), 15.0f);
            }
        }
        EXPECT_EQ(lines, c.line ? 2 : 0);
        if (!c.line) {
            EXPECT_EQ(labelShowing(content, "一品之能"), nullptr);
            EXPECT_EQ(labelShowing(content, "九品之能"), nullptr);
        }
        EXPECT_TRUE(shows(popup->getTitle(), "wu_jiang_xin_guan_wei_ti_sheng.png"));
        WindowManager::getInstance()->popWindow(nullptr);
    }
}

}  // namespace
}  // namespace gx::test
