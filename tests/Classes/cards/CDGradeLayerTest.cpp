/*
 * Checks the promotion dialog against a general's record that generalAt edits in place. The record
 * is set before the dialog is created, because heading, next grade and bonus line are built from
 * it then. The glow is re-read later, when "RefreshTrainButton" is posted. Grade 9 is the top:
 * below it the press needs every slot worn, at it the press is refused, and above it nothing
 * happens.
 */
#include "Classes/cards/CDGradeLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/GxNotificationCenter.h"
#include "tests/Classes/cards/CardTablesFixture.h"

namespace gx::test {
namespace {

class CDGradeLayerTest : public CardTablesFixture {
protected:
    // His record at the grade, with lineCount introduction lines "第0阶", "第1阶", …, every slot worn or
    // the first empty.
    static GeneralInfo* generalAt(int grade, size_t lineCount, bool allWorn) {
        GeneralInfo* info = login();
        info->grade = grade;
        // The login's own lines go first, so that the line at index n is exactly "第n阶".
        info->introLines.clear();
        for (size_t line = 0; line < lineCount; ++line) {
            info->introLines.push_back({"第" + std::to_string(line) + "阶", false});
        }
        for (GeneralEquipInfo& equip : info->equips) {
            equip.equipped = true;
        }
        // Written after the loop has filled every slot, so false leaves one gap, the least that
        // makes the equipment incomplete.
        info->equips[0].equipped = allWorn;
        return info;
    }
};

TEST_F(CDGradeLayerTest, TheHeadingTheNextGradeItsLineAndTheGlowByGrade) {
    struct Case {
        int grade;
        size_t lines;
        bool allWorn;
        const char* heading;
        const char* nextGrade;
        const char* line;
        bool glow;
    };
    // The next grade's name counts down as the grade rises: 9 - 0 gives "九品", 9 - 5 gives "四品", 9
    // - 8 gives "一品". The line shown is the one at the grade's index, so grade 9 with nine lines
    // (0 to 8) and grade 5 with two have none. The glow needs a grade below 9 and every slot worn.
    const Case cases[] = {
        {0, 10, true, "提升官职至 ", "九品", "第0阶", true},
        {8, 10, false, "提升官职至 ", "一品", "第8阶", false},
        {8, 10, true, "提升官职至 ", "一品", "第8阶", true},
        {9, 10, true, "已达到最高官位", nullptr, "第9阶", false},
        {9, 9, true, "已达到最高官位", nullptr, nullptr, false},
        {5, 2, true, "提升官职至 ", "四品", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.grade) + " with " + std::to_string(c.lines) + " lines");
        generalAt(c.grade, c.lines, c.allWorn);
        CDGradeLayer* dialog = place(CDGradeLayer::create(kGeneral, -1000));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getHeading()->getString(), std::string(c.heading));
        EXPECT_TRUE(dialog->getHeading()->getPosition().equals(GxPoint(-120.0f, 140.0f)));
        if (c.nextGrade) {
            ASSERT_NE(dialog->getNextGradeLabel(), nullptr);
            EXPECT_EQ(dialog->getNextGradeLabel()->getString(), std::string(c.nextGrade));
        } else {
            EXPECT_EQ(dialog->getNextGradeLabel(), nullptr);
        }
        if (c.line) {
            ASSERT_NE(dialog->getBonusLabel(), nullptr);
            EXPECT_EQ(dialog->getBonusLabel()->getString(), std::string(c.line));
            // Below the heading under it, or at the top grade lower down.
            const GxPoint where = c.grade < 9 ? GxPoint(-120.0f, 135.0f) : GxPoint(-120.0f, 50.0f);
            EXPECT_TRUE(dialog->getBonusLabel()->getPosition().equals(where));
        } else {
            EXPECT_EQ(dialog->getBonusLabel(), nullptr);
        }
        EXPECT_NE(labelShowing(dialog, "升官后身上装备会消失，但装备属性会附加给武将"), nullptr);
        // The glow node exists in every case and only its visibility changes, so it is safe to
        // read at the top grade as well.
        ASSERT_NE(dialog->getGlow(), nullptr);
        EXPECT_EQ(dialog->getGlow()->isVisible(), c.glow);
        dialog->removeFromParentAndCleanup(true);
    }
}

TEST_F(CDGradeLayerTest, ThePressRefusesWithTheRulesToastsOrSendsThePromotion) {
    struct Case {
        int grade;
        bool allWorn;
        const char* refusal;
        bool sent;
    };
    // At grade 8 the slots decide. At grade 9 the refusal comes with all slots worn, so it rests
    // on the grade alone.
    const Case cases[] = {
        {8, true, nullptr, true},
        {8, false, "目前装备不完全不能升官", false},
        {9, true, "已经满级不能继续升官", false},
        // Past the top grade nothing is asked, not even the rules.
        {10, false, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        generalAt(c.grade, 10, c.allWorn);
        CDGradeLayer* dialog = place(CDGradeLayer::create(kGeneral, -1000));
        ASSERT_NE(dialog, nullptr);
        // The server's tally runs on through the cases, so each one compares with the count it
        // started from.
        const size_t before = requestsOf("User/general_lvup");
        m_server.reply("User/general_lvup", FakeGameReply::success(""));
        press(dialog->getButton());
        ASSERT_TRUE(waitForAnswers());
        if (c.refusal) {
            expectRefusal(c.refusal);
        } else {
            EXPECT_TRUE(toasts().empty());
        }
        EXPECT_EQ(requestsOf("User/general_lvup"), before + (c.sent ? 1 : 0));
        dialog->removeFromParentAndCleanup(true);
    }
}

TEST_F(CDGradeLayerTest, TheGlowFollowsRefreshTrainButton) {
    GeneralInfo* info = generalAt(3, 10, false);
    CDGradeLayer* dialog = place(CDGradeLayer::create(kGeneral, -1000));
    ASSERT_NE(dialog, nullptr);
    ASSERT_FALSE(dialog->getGlow()->isVisible());
    // The record alone changes here; the dialog learns of it from the notification. The glow is
    // checked with no frame in between, so it must be re-read while the post is being handled.
    info->equips[0].equipped = true;
    GxNotificationCenter::sharedNotificationCenter()->postNotification("RefreshTrainButton");
    EXPECT_TRUE(dialog->getGlow()->isVisible());
}

TEST_F(CDGradeLayerTest, AGeneralWithoutRecordHasNoDialog) {
    // No login has run in this test, so the general has no record and the factory gives null.
    EXPECT_EQ(CDGradeLayer::create(kGeneral, -1000), nullptr);
}

}  // namespace
}  // namespace gx::test
