#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"

// One campaign stage's progress. The stage cards keep a pointer to it and clear newlyOpened and
// newlyCompleted once they have shown them.
struct StageState {
    int stageId = 0;
    int campaignId = 0;
    bool open = false;
    // Opened by a win in this run and not shown yet.
    bool newlyOpened = false;
    bool completed = false;
    // Won in this run and not shown yet.
    bool newlyCompleted = false;
    bool elite = false;
    // The stage's place in its campaign's list, from 0.
    int index = 0;
};

// The player's progress through the campaigns: the won stages (the server's list at login, then each win
// of this run) and a StageState per stage of every campaign's normal and elite lists, which the campaign
// screens read. Records are built once per campaign list from the tables, never move and are never
// removed, so their pointers stay valid for the run. Stage ids 0 in a campaign's lists stand for none.
// Nothing is saved: the next login rebuilds the progress from the server's list. Main thread only.
class PVEManager : public ConfigSingleton<PVEManager> {
public:
    using Stages = std::list<StageState>;
    using Campaigns = std::map<int, Stages>;

    // The stage of the scripted first battle, played without the server: winning it changes nothing.
    static constexpr int kFirstBattleStage = 10000;

    // The login's won stages (ids joined by ","; a field that is no number reads 0): they replace the
    // list, every record is set afresh from the tables (a stage is open when it needs no earlier win), then
    // each won stage is marked completed and opens its next stages. Called again by a later login, it
    // recomputes the records in place.
    void init(const std::string& completedList);
    // A campaign battle won, once the server has confirmed it: the stage is completed (and newly so) and
    // its next stages are newly opened; opening the first normal stage of a campaign makes it the new
    // campaign. The first battle and a stage won before change nothing.
    void markCompleted(int stageId);

    bool isCompleted(int stageId) const;
    // From the stage table and the won stages (no record needed): false for a stage the table lacks.
    bool isStageOpen(int stageId) const;
    // The player's stamina covers times battles of the stage (false for a stage the table lacks).
    static bool hasEnoughPowerFor(int stageId, int times);
    // The record of the stage (a BattleType 1 stage among the normal lists, any other among the elite
    // ones; the first in campaign order), or null.
    StageState* findStageState(int stageId);
    StageState* firstUncompletedStage();
    StageState* firstUncompletedEliteStage();

    // Campaign 1 and the "testCampaigns" of the configuration (read at each call) are open; any other once
    // the last normal stage of the campaign before it is won.
    bool isCampaignOpen(int campaignId) const;
    // Every normal stage won; true for a campaign without normal stages.
    bool isCampaignCompleted(int campaignId) const;
    // The first campaign not completed, in id order; 0 when every one is.
    int firstUncompletedCampaign() const;
    bool isEliteCampaignOpen(int campaignId) const;
    bool hasNewlyOpenedStage(int campaignId) const;
    bool hasNewlyOpenedEliteStage(int campaignId) const;
    // The first stage of the campaign's table list not won yet, else its last stage; -1 for a campaign
    // the table lacks or one without stages.
    int nextStageOfCampaign(int campaignId) const;
    // Appends the event campaign's stages to out and answers out's size; an unknown event appends
    // nothing.
    int getEventStages(int eventId, std::vector<int>& out) const;

    const std::vector<int>& getCompletedStages() const { return m_completedStages; }
    const Campaigns& getNormalCampaigns() const { return m_normalCampaigns; }
    const Campaigns& getEliteCampaigns() const { return m_eliteCampaigns; }

    // The campaign the last win opened (0: none), until the stage screen has acted on it.
    int getNewCampaignId() const { return m_newCampaignId; }
    void setNewCampaignId(int campaignId) { m_newCampaignId = campaignId; }
    int getReservedValue1() const { return m_reservedValue1; }
    void setReservedValue1(int value) { m_reservedValue1 = value; }
    int getReservedValue2() const { return m_reservedValue2; }
    void setReservedValue2(int value) { m_reservedValue2 = value; }
    bool getNewCampaignFlag() const { return m_newCampaignFlag; }
    void setNewCampaignFlag(bool flag) { m_newCampaignFlag = flag; }

private:
    void buildRecords();
    static void setRecords(Campaigns& campaigns, int campaignId, const std::vector<int>& stageIds,
                           bool elite);
    // Completes the won stage's record and opens the records of its next stages; a win of this run (newly)
    // also marks them new and may open a new campaign.
    void openFromWin(int stageId, bool newly);
    static const Stages* stagesOf(const Campaigns& campaigns, int campaignId);

    int m_newCampaignId = 0;
    int m_reservedValue1 = 0;
    int m_reservedValue2 = 0;
    bool m_newCampaignFlag = false;
    std::vector<int> m_completedStages;
    Campaigns m_normalCampaigns;
    Campaigns m_eliteCampaigns;
};
