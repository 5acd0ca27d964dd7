/*
 * Runs the campaign manager on a small set of tables and checks which stages and campaigns are
 * open, won or new. SetUp writes the tables, init takes the won stages as a comma-separated list
 * and computes the records, and markCompleted then adds wins one at a time. The manager and the
 * global configuration are singletons, so tests that need untouched records destroy the manager
 * before calling init again. The snapshot and flags helpers turn records into short strings, so
 * one comparison covers many fields.
 */
#include "Classes/battle/PVEManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/GlobalConfig.h"
#include "tests/Classes/data/ConfigFilesTest.h"

namespace {

using Ints = std::vector<int>;

// Campaigns:  1: 11, 12, 13, elite 51;   2: 21, 22, elite 22, 52;   3: 31 (no elite);
//             4: 41 and 99 (the stage table lacks it), elite 61;   5: no stage at all.
// Stage 22 is in both lists of campaign 2, a normal stage; 61 is a normal stage listed only as elite.
// Won stages open: 11 -> 12 -> 13, 51 -> 21 -> 22 -> 31, 52. 10000 is the first battle, 90 a week battle.
class PVEManagerTest : public ConfigFilesTest {
protected:
    void SetUp() override {
        ConfigFilesTest::SetUp();
        writeRows("t_battlefieldInfo.xml", campaign(1, "11,12,13", "51") + campaign(2, "21,22", "22,52") +
                                               campaign(3, "31", "") + campaign(4, "41,99", "61") +
                                               campaign(5, "", ""));
        // The arguments are id, type, the stage that must be won before, and the stages that
        // follow. A previous stage of 0 means that no win is needed, as for 11, 41 and 61; a 0
        // among the following stages names none. Type 5 marks the elite stages 51 and 52.
        writeRows("t_battleinfo.xml",
                  stage(11, 1, 0, "12") + stage(12, 1, 11, "13,51,0") + stage(13, 1, 12, "21") +
                      stage(51, 5, 12, "0") + stage(21, 1, 13, "22") + stage(22, 1, 21, "31,52") +
                      stage(52, 5, 22, "0") + stage(31, 1, 22, "0") + stage(41, 1, 0, "0") +
                      stage(61, 1, 0, "0") + stage(10000, 1, 0, "11") + stage(90, 2, 0, "0"));
        // 91 has no row in the stage table, which shows that event lists are handed out without
        // looking their stages up.
        writeRows("t_eventbattlefield.xml", "<e ID=\"1\" battleList=\"90,91\"/>");
        // No campaign has id 0, so by default none is opened for testing.
        setTestCampaigns("0");
    }

    void setTestCampaigns(const std::string& ids) {
        writeRows("globalConfig.xml", "<item key=\"testCampaigns\" value=\"" + ids + "\"/>");
        // Writing the file alone changes nothing in memory; the configuration has to be loaded
        // again before the manager can see the new ids.
        GlobalConfig::getInstance()->load();
    }

    // Asked for at each use, because some tests destroy the instance halfway and a kept pointer
    // would outlive it.
    static PVEManager* pve() { return PVEManager::getInstance(); }

    // Every field of the manager and its records, to show that nothing changed.
    static std::string snapshot() {
        // Starts with the new campaign id and its flag, as "0-" or "2+", then the won stages. Each
        // campaign follows as "|id:" with its stages as stage/campaign/index and letters:
        // "51/1/0e" is stage 51, first in the elite list of campaign 1 and closed.
        std::string text =
            std::to_string(pve()->getNewCampaignId()) + (pve()->getNewCampaignFlag() ? "+" : "-");
        for (const int id : pve()->getCompletedStages()) {
            text += " " + std::to_string(id);
        }
        // Normal campaigns come first and elite ones second, so a campaign with both lists appears
        // twice in the text.
        for (const auto* campaigns : {&pve()->getNormalCampaigns(), &pve()->getEliteCampaigns()}) {
            for (const auto& [id, stages] : *campaigns) {
                text += "|" + std::to_string(id) + ":";
                for (const StageState& s : stages) {
                    text += " " + std::to_string(s.stageId) + "/" + std::to_string(s.campaignId) + "/" +
                            std::to_string(s.index) + (s.open ? "o" : "") + (s.newlyOpened ? "n" : "") +
                            (s.completed ? "c" : "") + (s.newlyCompleted ? "j" : "") + (s.elite ? "e" : "");
                }
            }
        }
        return text;
    }

    // The flags of a stage's record: o open, n newly opened, c completed, j newly completed; "none".
    static std::string flags(int stageId) {
        const StageState* s = pve()->findStageState(stageId);
        // Keeps a stage without a record apart from a closed one, whose flags are "".
        if (!s) {
            return "none";
        }
        return std::string(s->open ? "o" : "") + (s->newlyOpened ? "n" : "") + (s->completed ? "c" : "") +
               (s->newlyCompleted ? "j" : "");
    }

    static Ints openCampaigns() {
        Ints open;
        // Goes one past the last campaign in the table, so an unknown id is asked for as well.
        for (int id = 1; id <= 6; ++id) {
            if (pve()->isCampaignOpen(id)) {
                open.push_back(id);
            }
        }
        return open;
    }

private:
    static std::string campaign(int id, const std::string& normal, const std::string& elite) {
        return "<c ID=\"" + std::to_string(id) + "\" battleList=\"" + normal + "\" eliteBattleList=\"" +
               elite + "\"/>";
    }
    // The list of following stages goes into the attribute as given, so a test row can hold
    // several ids or a 0.
    static std::string stage(int id, int type, int last, const std::string& next) {
        return "<s battleID=\"" + std::to_string(id) + "\" BattleType=\"" + std::to_string(type) +
               "\" lastBattle=\"" + std::to_string(last) + "\" nextBattle=\"" + next + "\"/>";
    }
};

TEST_F(PVEManagerTest, RecordsAreBuiltPerCampaignListFromTheTables) {
    pve()->init("");
    // Campaign 5 has no stages and so no entry at all, and 3 is missing from the elite part. Stage
    // 22 has two records, at index 1 of the normal list and index 0 of the elite list.
    EXPECT_EQ(snapshot(),
              "0-|1: 11/1/0o 12/1/1 13/1/2|2: 21/2/0 22/2/1|3: 31/3/0|4: 41/4/0o 99/4/1"
              "|1: 51/1/0e|2: 22/2/0e 52/2/1e|4: 61/4/0oe")
        << "open without an earlier win; 99 closed; no record for the 0 of an empty list";
}

TEST_F(PVEManagerTest, InitEdgeCases) {
    // Each case gives the list passed to init, the parsed stages, the flags of four stages of
    // campaign 1, and the campaigns that are open.
    struct Case {
        const char* completed;
        Ints stages;
        const char* flags11;
        const char* flags12;
        const char* flags13;
        const char* flags51;
        Ints open;
    };
    // A part that is not a number reads as 0 and duplicates stay, so "x,13,13" becomes 0, 13, 13,
    // while "" gives no entries. Campaign 4 stays closed throughout, although its stage 41 is open
    // from the start: an open first stage does not open its campaign.
    const Case cases[] = {
        {"", {}, "o", "", "", "", {1}},
        // The trailing "," adds a 0 that matches nothing.
        {"11,", {11, 0}, "oc", "o", "", "", {1}},
        // 12 opens 13 and the elite 51.
        {"11,12", {11, 12}, "oc", "oc", "o", "o", {1}},
        // Campaign 2 opens once the last stage of 1 is won, even with the earlier ones not.
        {"13", {13}, "o", "", "oc", "", {1, 2}},
        {"x,13,13", {0, 13, 13}, "o", "", "oc", "", {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completed);
        // A second init would reuse the records of the case before; a new instance builds them
        // afresh.
        PVEManager::destroyInstance();
        pve()->init(c.completed);
        EXPECT_EQ(pve()->getCompletedStages(), c.stages);
        EXPECT_EQ(flags(11), c.flags11);
        EXPECT_EQ(flags(12), c.flags12);
        EXPECT_EQ(flags(13), c.flags13);
        EXPECT_EQ(flags(51), c.flags51);
        EXPECT_EQ(openCampaigns(), c.open);
        // Init announces no new campaign, not even for "13", which opens campaign 2.
        EXPECT_EQ(pve()->getNewCampaignId(), 0);
        EXPECT_FALSE(pve()->getNewCampaignFlag());
    }
}

TEST_F(PVEManagerTest, TestCampaignsAreReadAtEachCall) {
    pve()->init("");
    // Set after init and without another one. The ids add to the campaigns already open, and 5
    // opens although it has no stages.
    setTestCampaigns("3,5");
    EXPECT_EQ(openCampaigns(), (Ints{1, 3, 5}));
    setTestCampaigns("");
    EXPECT_EQ(openCampaigns(), (Ints{1}));
}

TEST_F(PVEManagerTest, WinsOpenTheNextStagesOnceAndOnlyANormalFirstStageOpensACampaign) {
    pve()->init("11");
    pve()->markCompleted(12);
    // No "n" here: init had already opened 12 through the win of 11.
    EXPECT_EQ(flags(12), "ocj");
    EXPECT_EQ(flags(13), "on");
    EXPECT_EQ(flags(51), "on") << "an elite stage opened";
    EXPECT_TRUE(pve()->hasNewlyOpenedStage(1));
    EXPECT_TRUE(pve()->hasNewlyOpenedEliteStage(1));
    EXPECT_TRUE(pve()->isEliteCampaignOpen(1));
    // 51 is the first stage of its elite list, yet opening it announces no campaign.
    EXPECT_EQ(pve()->getNewCampaignId(), 0) << "no first stage opened";

    // The first battle, a stage won just now and one won before init. The snapshot includes the
    // list of wins, so it also shows that none of them is added again.
    for (const int unchanged : {PVEManager::kFirstBattleStage, 12, 11}) {
        SCOPED_TRACE(unchanged);
        const std::string before = snapshot();
        pve()->markCompleted(unchanged);
        EXPECT_EQ(snapshot(), before);
    }

    // Stage 13 leads to 21, the first normal stage of campaign 2, which sets both the id and the
    // flag.
    pve()->markCompleted(13);
    EXPECT_EQ(pve()->getNewCampaignId(), 2);
    EXPECT_TRUE(pve()->getNewCampaignFlag());
    EXPECT_EQ(flags(21), "on");
    // Cleared by hand so that the next announcement can't be mistaken for this one.
    pve()->setNewCampaignId(0);
    pve()->setNewCampaignFlag(false);

    pve()->markCompleted(21);
    // Opens 31 and the elite 52 together; it is 31, the first of campaign 3, that sets the new
    // campaign.
    pve()->markCompleted(22);
    EXPECT_EQ(flags(22), "ocj") << "the normal record of a stage in both lists";
    EXPECT_EQ(flags(52), "on");
    EXPECT_EQ(pve()->getNewCampaignId(), 3) << "the last stage of 2 names the first of 3";
    EXPECT_TRUE(pve()->getNewCampaignFlag());
    EXPECT_TRUE(pve()->isCampaignOpen(3));

    pve()->setNewCampaignId(0);
    pve()->setNewCampaignFlag(false);
    pve()->markCompleted(51);
    EXPECT_EQ(flags(51), "ocj") << "an elite win";
    EXPECT_EQ(pve()->getNewCampaignId(), 0);
    EXPECT_FALSE(pve()->getNewCampaignFlag());
}

TEST_F(PVEManagerTest, AWinKeepsTheOpenFlagAndMarksOpenStagesNewAgain) {
    pve()->init("");
    pve()->markCompleted(12);
    EXPECT_EQ(flags(12), "cj") << "won without being open: open is not touched";
    EXPECT_EQ(flags(13), "on");
    // Clears the mark on 13 so that the last check can find no new normal stage in campaign 1. The
    // elite 51 is still marked from the win of 12, and hasNewlyOpenedStage does not count it.
    pve()->findStageState(13)->newlyOpened = false;
    pve()->markCompleted(99);
    EXPECT_EQ(pve()->getCompletedStages(), (Ints{12, 99})) << "a stage the table lacks is still recorded";
    EXPECT_EQ(flags(99), "none");
    pve()->markCompleted(11);
    EXPECT_EQ(flags(12), "oncj") << "opened by 11 after its own win: open and new";
    pve()->findStageState(12)->newlyOpened = false;
    EXPECT_FALSE(pve()->hasNewlyOpenedStage(1));
}

TEST_F(PVEManagerTest, LookupsFollowTheStageTypeAndTheTableOrder) {
    // Leaves gaps on purpose, with 11 and 21 not won, so that looking for the first unwon stage
    // differs from going on after the last win.
    pve()->init("12,22");
    EXPECT_EQ(pve()->findStageState(61), nullptr) << "a normal stage listed only as elite";
    EXPECT_EQ(pve()->findStageState(99), nullptr) << "the stage table lacks it";
    EXPECT_EQ(pve()->findStageState(90), nullptr) << "no campaign lists it";
    ASSERT_NE(pve()->findStageState(22), nullptr);
    EXPECT_FALSE(pve()->findStageState(22)->elite);
    EXPECT_EQ(pve()->findStageState(52)->campaignId, 2);

    EXPECT_TRUE(pve()->isStageOpen(90)) << "a week battle, from the table";
    EXPECT_TRUE(pve()->isStageOpen(13));
    EXPECT_FALSE(pve()->isStageOpen(21));
    EXPECT_FALSE(pve()->isStageOpen(99));
    EXPECT_TRUE(pve()->isCompleted(22));
    EXPECT_FALSE(pve()->isCompleted(21));

    EXPECT_EQ(pve()->firstUncompletedStage()->stageId, 11);
    EXPECT_EQ(pve()->firstUncompletedEliteStage()->stageId, 51);
    EXPECT_EQ(pve()->nextStageOfCampaign(1), 11) << "the first unwon, though a later one is won";
    EXPECT_EQ(pve()->nextStageOfCampaign(2), 21);
    // With no stages to offer, the result is -1 rather than 0. The same campaigns count as
    // completed further down, since nothing in them is left to win.
    EXPECT_EQ(pve()->nextStageOfCampaign(5), -1) << "no stages";
    EXPECT_EQ(pve()->nextStageOfCampaign(6), -1) << "not in the table";
    EXPECT_EQ(pve()->firstUncompletedCampaign(), 1);
    EXPECT_TRUE(pve()->isCampaignCompleted(5));
    EXPECT_TRUE(pve()->isCampaignCompleted(6));
    EXPECT_FALSE(pve()->isEliteCampaignOpen(3));
    EXPECT_FALSE(pve()->hasNewlyOpenedStage(6));
    EXPECT_FALSE(pve()->hasNewlyOpenedEliteStage(6));
    // Campaign 4's elite list is judged by its own records, so 61 counts here although
    // findStageState does not find it.
    EXPECT_TRUE(pve()->isEliteCampaignOpen(4)) << "61 needs no win";

    PVEManager::destroyInstance();
    pve()->init("11,12,13,21,22,31,41");
    EXPECT_EQ(pve()->nextStageOfCampaign(1), 13) << "the last when all are won";
    EXPECT_EQ(pve()->firstUncompletedCampaign(), 4) << "99 is never won";
    // 99 has a record in campaign 4's list, and walking the lists reaches it; findStageState(99)
    // gives null because the stage table has no such row.
    EXPECT_EQ(pve()->firstUncompletedStage()->stageId, 99);
    EXPECT_EQ(pve()->findStageState(0), nullptr);
}

TEST_F(PVEManagerTest, ALaterLoginRecomputesTheRecordsInPlace) {
    pve()->init("11,12,13");
    pve()->markCompleted(21);
    StageState* held = pve()->findStageState(22);
    StageState* heldElite = pve()->findStageState(51);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->newlyOpened);
    pve()->setNewCampaignId(2);

    // Only 11 is won now, so 22, opened by the win of 21, and 51, opened by 12, must both close
    // again.
    pve()->init("11");
    EXPECT_EQ(pve()->getCompletedStages(), (Ints{11})) << "replaced, not appended";
    // The records keep their addresses through a second init, so a pointer taken before it shows
    // the new values.
    EXPECT_EQ(pve()->findStageState(22), held);
    EXPECT_EQ(pve()->findStageState(51), heldElite);
    EXPECT_FALSE(held->open);
    EXPECT_FALSE(held->newlyOpened);
    EXPECT_FALSE(heldElite->open);
    EXPECT_EQ(pve()->getNewCampaignId(), 0);

    PVEManager::destroyInstance();
    pve()->init("11");
    const std::string fresh = snapshot();
    pve()->init("11");
    EXPECT_EQ(snapshot(), fresh) << "no duplicate records";
}

TEST_F(PVEManagerTest, EventStagesAreAppended) {
    Ints stages{7};
    // The result is the size of the whole list, not the number added: the 7 already there plus 90
    // and 91 make 3. That is why the unknown event also returns 3.
    EXPECT_EQ(pve()->getEventStages(1, stages), 3);
    EXPECT_EQ(stages, (Ints{7, 90, 91}));
    EXPECT_EQ(pve()->getEventStages(2, stages), 3) << "an unknown event appends nothing";
    EXPECT_EQ(stages, (Ints{7, 90, 91}));
}

TEST_F(PVEManagerTest, TheReservedValuesAreKept) {
    // Two different values, one of them negative, would show a mix-up of the fields or a lost
    // sign.
    pve()->setReservedValue1(5);
    pve()->setReservedValue2(-6);
    EXPECT_EQ(pve()->getReservedValue1(), 5);
    EXPECT_EQ(pve()->getReservedValue2(), -6);
}

}  // namespace
