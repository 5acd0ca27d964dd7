/*
 * Checks the box of the event entrance, which stacks an introduction with time lines and rules
 * above three panels: 0 for merit, 1 for rank and 2 for the hardest stage. A test sets the
 * standing, the event or the rank list through the fixture and the user data, and then builds a
 * box, which works out its rewards and layout as it is created. The last test presses the buttons
 * and compares the requests they post.
 */
#include "Classes/quests/CLayerEventEntranceGridBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/StarLevelNode.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "tests/Classes/quests/EventEntranceFixture.h"
#include "tests/support/GxTimeZone.h"

namespace gx::test {
namespace {

using Ids = std::vector<int>;
using Texts = std::vector<std::string>;

class CLayerEventEntranceGridBoxTest : public EventEntranceFixture {
protected:
    // Uses EXPECT because a fatal assertion returns without a value and so cannot stand in a
    // function that returns one.
    CLayerEventEntranceGridBox* build() {
        CLayerEventEntranceGridBox* box = CLayerEventEntranceGridBox::create(-1000);
        EXPECT_NE(box, nullptr);
        return box;
    }
    static Ids iconIds(CLayerEventEntranceGridBox* box, int section) {
        Ids ids;
        for (GxNode* icon : box->getIcons(section)) {
            ids.push_back(static_cast<CItemAvatar*>(icon)->getItemId());
        }
        return ids;
    }
    // The bitmap-font value of a reward panel.
    static std::string valueOf(CLayerEventEntranceGridBox* box, int section) {
        // The text is returned only if the panel has exactly one such label. Otherwise the result
        // names the count, such as "(0 values)", so a failed comparison tells what was found.
        const auto values = childrenOf<GxLabelBMFont>(box->getSectionNode(section));
        return values.size() == 1 ? values[0]->getString() : "(" + std::to_string(values.size()) + " values)";
    }
};

TEST_F(CLayerEventEntranceGridBoxTest, TheNextMeritRewardIsTheFirstThresholdAboveTheMerit) {
    struct Case {
        int merit;
        int threshold;
        Ids ids;
    };
    // The threshold must lie strictly above the merit: 99 still aims at 100, but 100 already aims
    // at 200. From 200 on nothing is left, so the threshold is 0 and there are no icons.
    const Case cases[] = {{0, 100, {5001}},   {99, 100, {5001}}, {100, 200, {5002}},
                          {199, 200, {5002}}, {200, 0, {}},      {5000, 0, {}}};
    for (const Case& c : cases) {
        setStanding(c.merit, 0);
        CLayerEventEntranceGridBox* box = build();
        EXPECT_EQ(box->getMyMerit(), c.merit);
        EXPECT_EQ(box->getNextMeritThreshold(), c.threshold) << c.merit;
        EXPECT_EQ(box->getNextMeritRewardIds(), c.ids) << c.merit;
        EXPECT_EQ(iconIds(box, 0), c.ids) << c.merit;
        EXPECT_EQ(valueOf(box, 0), std::to_string(c.merit));
        GxNode* panel = box->getSectionNode(0);
        EXPECT_NE(labelShowing(panel, "需要战功："), nullptr);
        // The label is there even when no threshold is left, and then reads "0".
        GxLabelTTF* needed = labelShowing(panel, std::to_string(c.threshold));
        ASSERT_NE(needed, nullptr) << c.merit;
        EXPECT_FLOAT_EQ(needed->getPositionX(), 330.0f);
    }
    // Merit 0 makes sure that there is a next reward and thus an icon to look at. Its priority is
    // 100 below the -1000 given to the box, and its count label stays empty.
    setStanding(0, 0);
    CItemAvatar* icon = static_cast<CItemAvatar*>(build()->getIcons(0).at(0));
    EXPECT_FLOAT_EQ(icon->getPositionX(), 218.0f);
    EXPECT_FLOAT_EQ(icon->getPositionY(), 127.0f);
    EXPECT_EQ(icon->getPriority(), -1100);
    EXPECT_EQ(std::string(icon->getCountLabel()->getString()), "");
}

TEST_F(CLayerEventEntranceGridBoxTest, TheRankTakesTheFirstTierWhoseBoundReachesIt) {
    struct Case {
        int rank;
        std::string shown;
        Ids ids;
    };
    // The tiers end at 3, 10 and 50, and a rank takes the first bound not below it: 3 is still in
    // the first tier, 4 falls to the one ending at 10, and 51 is past them all. Rank 0 means no
    // rank and shows 无 instead of a number.
    const Case cases[] = {{0, "无", {}},
                          {1, "1", {5003, 5002}},
                          {3, "3", {5003, 5002}},
                          {4, "4", {5002, 5001}},
                          {10, "10", {5002, 5001}},
                          {11, "11", {5001}},
                          {50, "50", {5001}},
                          {51, "51", {}}};
    for (const Case& c : cases) {
        setStanding(500, c.rank);
        CLayerEventEntranceGridBox* box = build();
        EXPECT_EQ(box->getMyRank(), c.rank);
        EXPECT_EQ(valueOf(box, 1), c.shown) << c.rank;
        EXPECT_EQ(box->getRankRewardIds(), c.ids) << c.rank;
        EXPECT_EQ(iconIds(box, 1), c.ids) << c.rank;
    }
    // Rank 11 has a single reward, and its icon stands at x 270.
    setStanding(500, 11);
    const auto icons = build()->getIcons(1);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_FLOAT_EQ(icons[0]->getPositionX(), 270.0f);
}

TEST_F(CLayerEventEntranceGridBoxTest, TheHardestStageIsTheFirstOfEqualPower) {
    CLayerEventEntranceGridBox* box = build();
    // Only a greater power replaces the stage found so far, so of equals the first in the list
    // stays.
    EXPECT_EQ(box->getTopBattleId(), 95002) << "95003 is as hard but comes later; 95009 is missing";
    EXPECT_EQ(box->getTopDifficulty(), 5);
    EXPECT_EQ(iconIds(box, 2), (Ids{5002, 5003}));
    EXPECT_FLOAT_EQ(box->getIcons(2)[1]->getPositionX(), 177.0f + 95.0f);
    auto* stars = dynamic_cast<CommonControls::StarLevelNode*>(box->getStars());
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->getParent(), box->getSectionNode(2));
    EXPECT_FLOAT_EQ(stars->getPositionX(), 402.0f);
}

TEST_F(CLayerEventEntranceGridBoxTest, TheIntroductionGrowsTheContentAndTheRewardPanelsStayPut) {
    std::vector<float> heights;
    // "&#10;" is the XML reference for a line feed; a plain line break inside an attribute would
    // be read as a space.
    for (const std::string& introduce :
         {std::string(""), std::string("一行"),
          std::string("一&#10;二&#10;三&#10;四&#10;五&#10;六&#10;七&#10;八")}) {
        useEvent(introduce);
        CLayerEventEntranceGridBox* box = build();
        const float t = box->getIntroLabel()->getContentSize().height;
        heights.push_back(t);
        const int h = box->getIntroHeight();
        // The cast drops the fraction of the label's height. With a label 40 high, the
        // introduction is 1170 and the whole box 2142.
        EXPECT_EQ(h, static_cast<int>(t + 1130.0f));
        EXPECT_EQ(box->getBoxHeight(), h + 972);
        EXPECT_FLOAT_EQ(box->getContentSize().height, static_cast<float>(h + 972));
        EXPECT_FLOAT_EQ(box->getContentSize().width, 815.0f);
        EXPECT_FLOAT_EQ(box->getIntroNode()->getPositionY(), 960.0f);
        // The panels stand at 640, 320 and 0, counted from the bottom, so a longer introduction
        // adds height above them and never moves them.
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(box->getSectionNode(i)->getPositionY(), 640.0f - 320.0f * i) << introduce;
        }
        // Only the introduction's label climbs as the text grows. For the lines below it the
        // height t cancels out: the start line is at t + 1130 - 137 - t - 35, about 958 for a text
        // of any length, and the end line is 35 lower.
        EXPECT_FLOAT_EQ(box->getIntroLabel()->getPositionY(), static_cast<float>(h - 102));
        EXPECT_FLOAT_EQ(box->getStartLine()->getPositionY(), static_cast<float>(h - 137) - t - 35.0f);
        EXPECT_FLOAT_EQ(box->getEndLine()->getPositionY(), static_cast<float>(h - 137) - t - 70.0f);
        // The time lines start below the introduction shown.
        EXPECT_LE(box->getStartLine()->getPositionY() + 35.0f, box->getIntroLabel()->getPositionY() - t);
        const auto& rules = box->getRuleLabels();
        ASSERT_EQ(rules.size(), 14u);
        EXPECT_STREQ(rules[0]->getString(), "追击战规则:");
        // The same cancelling holds for the rules: the first stays near 853, the sixth near 503
        // and the last near 118.
        EXPECT_FLOAT_EQ(rules[0]->getPositionY(), static_cast<float>(h - 277) - t);
        EXPECT_FLOAT_EQ(rules[5]->getPositionY(), static_cast<float>(h - 487) - t - 140.0f);
        EXPECT_FLOAT_EQ(rules[13]->getPositionY(), static_cast<float>(h - 627) - t - 385.0f);
        EXPECT_EQ(rules[13]->getColor().r, 0);
        EXPECT_EQ(rules[12]->getColor().r, 255);
    }
    // Eight lines must be strictly taller than one, but an empty label may be as tall as a single
    // line.
    EXPECT_LT(heights[1], heights[2]) << "eight lines stand taller than one";
    EXPECT_LE(heights[0], heights[1]);
}

TEST_F(CLayerEventEntranceGridBoxTest, TheTimeLinesUseTheServersWeekdayAndAShortMomentLeavesItsLineEmpty) {
    // The zone is pinned so that the result does not depend on the machine; the weekday still has
    // to be the one of the written date, and 3 July 2014 was a Thursday.
    GxTimeZone pinned("America/New_York");
    CLayerEventEntranceGridBox* box = build();
    // The hour is padded with a space and the minute with a zero, hence the two spaces before 9:05
    // and 0:00.
    EXPECT_STREQ(box->getStartLine()->getString(), "2014/7/3 (周四)  9:05开始");
    EXPECT_STREQ(box->getEndLine()->getString(), "2014/7/10 (周四) 14:30结束");
    // The start has four fields instead of five, so its line stays empty. The end is read on its
    // own and still shows.
    useEvent("", "2014/7/3/9", "2014/7/10/0/0");
    box = build();
    EXPECT_STREQ(box->getStartLine()->getString(), "");
    EXPECT_STREQ(box->getEndLine()->getString(), "2014/7/10 (周四)  0:00结束");
}

TEST_F(CLayerEventEntranceGridBoxTest, AnEventWithoutItsRowShowsEmptyPanelsWhoseButtonsStillPost) {
    // Merit and rank come from the user's standing and still show without an event row; the
    // threshold, the icons, the difficulty and the times come from the event and end up as 0 or
    // empty.
    setStanding(150, 5);
    DB_User::getInstance()->setCurEventInfo("1#99#0");
    CLayerEventEntranceGridBox* box = build();
    EXPECT_EQ(valueOf(box, 0), "150");
    EXPECT_NE(labelShowing(box->getSectionNode(0), "0"), nullptr);
    EXPECT_EQ(valueOf(box, 1), "5");
    EXPECT_EQ(box->getTopDifficulty(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(box->getIcons(i).empty()) << i;
    }
    EXPECT_STREQ(box->getStartLine()->getString(), "");
    Requests requests;
    box->onShowMeritRewards();
    box->onShowRankRewards();
    box->onShowDifficulties();
    // The list requests keep their number and "%" with nothing after it, while the request for the
    // difficulties never has a list.
    EXPECT_EQ(requests.seen, (Texts{"0%", "2%", "3"}));
}

TEST_F(CLayerEventEntranceGridBoxTest, EachButtonPostsItsRequestWithTheClickSound) {
    DB_User::getInstance()->setCurEventRankList("1,甲,900,1,1,20");
    CLayerEventEntranceGridBox* box = build();
    director()->getRunningScene()->addChild(box);
    // The rank list changes after the box is built. The request below carries 950, not 900, so the
    // button reads the list when it is pressed.
    DB_User::getInstance()->setCurEventRankList("1,甲,950,1,1,20#2,乙,10,1,2,9");
    // Reading the sounds also empties the record, so this drops what was played so far and each
    // press below sees only its own click.
    sounds();
    Requests requests;
    struct Press {
        int button;
        const char* title;
        std::string request;
    };
    // Button and request numbers differ: button 2 posts request 1, and button 1 posts request 2.
    // The lists are sent as written, including the bare "5" and "7" that hold no reward.
    const Press presses[] = {
        {0, "查看全部", "0%5#100,5001,1#200,5002,1"},
        {2, "排行榜", "1%1,甲,950,1,1,20#2,乙,10,1,2,9"},
        {1, "查看全部", "2%3^5003,1$5002,1#7#10^5002,2$5001,1#50^5001,1"},
        {3, "查看难度", "3"},
    };
    for (const Press& p : presses) {
        GxNode* button = box->getButton(p.button);
        ASSERT_NE(button, nullptr);
        EXPECT_NE(labelShowing(button, p.title), nullptr);
        // The button's panel brought to the bottom of the screen.
        box->setPositionY(-button->getParent()->getPositionY());
        requests.seen.clear();
        // With the panel at the bottom, the button's position within it is also its point on the
        // screen.
        m_fingers.tap(GxPoint(button->getPositionX(), button->getPositionY()));
        EXPECT_EQ(requests.seen, Texts{p.request}) << p.title;
        EXPECT_EQ(sounds(), Texts{"click_normal"}) << p.title;
    }
    // The box was added to the running scene to receive touches, so it is taken out again at the
    // end.
    box->removeFromParent();
}

}  // namespace
}  // namespace gx::test
