/*
 * Turns a flat list of won stage ids into a record per stage for the normal and elite campaigns.
 * init stores the list, sets the records from the tables and replays each win through openFromWin;
 * markCompleted adds a single win and takes the same path, with the newly marks raised. Some
 * answers come from the id list through isCompleted and others from the flags in the records, so a
 * win has to reach both. The rest is read from the tables at each call.
 */
#include "Classes/battle/PVEManager.h"

#include <algorithm>
#include <iterator>

#include "Classes/base/GlobalConfig.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/BattlefieldTable.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/EventBattlefieldTable.h"

namespace {

constexpr int kNormalStageType = 1;

// A table's stage list without its 0 entries, which stand for none (an empty cell reads as {0}).
std::vector<int> stageList(const std::vector<int>& ids) {
    // The order is kept, because callers take the front and back as a campaign's first and last
    // stage: {0, 101, 0, 102} gives {101, 102}.
    std::vector<int> stages;
    std::copy_if(ids.begin(), ids.end(), std::back_inserter(stages), [](int id) { return id != 0; });
    return stages;
}

bool contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A null list matches nothing, so the callers can pass the result of stagesOf straight in.
template <class Test>
bool anyStage(const PVEManager::Stages* stages, Test test) {
    return stages && std::any_of(stages->begin(), stages->end(), test);
}

template <class Test>
StageState* firstStage(PVEManager::Campaigns& campaigns, Test test) {
    // The map walks campaigns by ascending id and each list in table order, so "first" means
    // lowest campaign, then earliest stage.
    for (auto& [campaignId, stages] : campaigns) {
        const auto found = std::find_if(stages.begin(), stages.end(), test);
        if (found != stages.end()) {
            return &*found;
        }
    }
    return nullptr;
}

}  // namespace

void PVEManager::init(const std::string& completedList) {
    // An empty text must give a list with no entries, since isCampaignOpen tests it for emptiness.
    m_completedStages = completedList.empty() ? std::vector<int>() : splitToInts(completedList, ",");
    // This has to precede the replay: it resets each record it sets and would wipe the flags
    // openFromWin raises.
    buildRecords();
    m_newCampaignId = 0;
    for (const int stageId : m_completedStages) {
        openFromWin(stageId, false);
    }
}

void PVEManager::markCompleted(int stageId) {
    // A repeated win stops here, so it adds no second id and does not raise marks the screens have
    // already cleared.
    if (stageId == kFirstBattleStage || isCompleted(stageId)) {
        return;
    }
    m_completedStages.push_back(stageId);
    openFromWin(stageId, true);
}

bool PVEManager::isCompleted(int stageId) const {
    return contains(m_completedStages, stageId);
}

bool PVEManager::isStageOpen(int stageId) const {
    const BattleStageRecord* stage = BattleStageTable::getInstance()->find(stageId);
    return stage && (stage->getLastBattle() == 0 || isCompleted(stage->getLastBattle()));
}

bool PVEManager::hasEnoughPowerFor(int stageId, int times) {
    const BattleStageRecord* stage = BattleStageTable::getInstance()->find(stageId);
    // With a cost of 6 and 5 battles, 30 power is enough and 29 is not.
    return stage && DB_User::getInstance()->getPower() >= times * stage->getNeedEnergy();
}

StageState* PVEManager::findStageState(int stageId) {
    const BattleStageRecord* stage = BattleStageTable::getInstance()->find(stageId);
    if (!stage) {
        return nullptr;
    }
    // The stage's type alone picks the map, so a stage listed under the other kind of campaign is
    // not found.
    Campaigns& campaigns = stage->getBattleType() == kNormalStageType ? m_normalCampaigns : m_eliteCampaigns;
    return firstStage(campaigns, [stageId](const StageState& state) { return state.stageId == stageId; });
}

StageState* PVEManager::firstUncompletedStage() {
    return firstStage(m_normalCampaigns, [](const StageState& state) { return !state.completed; });
}

StageState* PVEManager::firstUncompletedEliteStage() {
    return firstStage(m_eliteCampaigns, [](const StageState& state) { return !state.completed; });
}

bool PVEManager::isCampaignOpen(int campaignId) const {
    if (campaignId == 1 ||
        contains(splitToInts(GlobalConfig::getInstance()->getValue("testCampaigns"), ","), campaignId)) {
        return true;
    }
    if (m_completedStages.empty()) {
        return false;
    }
    // Campaign ids are taken as consecutive: campaign 5 depends on campaign 4, and stays closed if
    // 4 has no normal stages. Only the last stage is checked, not the ones before it.
    const Stages* previous = stagesOf(m_normalCampaigns, campaignId - 1);
    return previous && !previous->empty() && isCompleted(previous->back().stageId);
}

bool PVEManager::isCampaignCompleted(int campaignId) const {
    return !anyStage(stagesOf(m_normalCampaigns, campaignId),
                     [](const StageState& state) { return !state.completed; });
}

int PVEManager::firstUncompletedCampaign() const {
    // A campaign without normal stages has no entry in this map, so it is never the answer.
    for (const auto& [campaignId, stages] : m_normalCampaigns) {
        if (!isCampaignCompleted(campaignId)) {
            return campaignId;
        }
    }
    return 0;
}

bool PVEManager::isEliteCampaignOpen(int campaignId) const {
    return anyStage(stagesOf(m_eliteCampaigns, campaignId),
                    [](const StageState& state) { return state.open; });
}

bool PVEManager::hasNewlyOpenedStage(int campaignId) const {
    return anyStage(stagesOf(m_normalCampaigns, campaignId),
                    [](const StageState& state) { return state.newlyOpened; });
}

bool PVEManager::hasNewlyOpenedEliteStage(int campaignId) const {
    return anyStage(stagesOf(m_eliteCampaigns, campaignId),
                    [](const StageState& state) { return state.newlyOpened; });
}

int PVEManager::nextStageOfCampaign(int campaignId) const {
    const BattlefieldRecord* campaign = BattlefieldTable::getInstance()->find(campaignId);
    if (!campaign) {
        return -1;
    }
    // The table's normal list is used here, not the records. For {101, 102, 103} with 101 and 103
    // won the answer is 102; with all three won it is 103.
    const std::vector<int> stages = stageList(campaign->getBattleList());
    if (stages.empty()) {
        return -1;
    }
    const auto next =
        std::find_if(stages.begin(), stages.end(), [this](int stageId) { return !isCompleted(stageId); });
    return next != stages.end() ? *next : stages.back();
}

int PVEManager::getEventStages(int eventId, std::vector<int>& out) const {
    if (const EventBattlefieldRecord* event = EventBattlefieldTable::getInstance()->find(eventId)) {
        const std::vector<int> stages = stageList(event->getBattleList());
        out.insert(out.end(), stages.begin(), stages.end());
    }
    // Entries already in out count too: two there before plus three event stages answer 5.
    return static_cast<int>(out.size());
}

void PVEManager::buildRecords() {
    for (const auto& [campaignId, campaign] : BattlefieldTable::getInstance()->records()) {
        setRecords(m_normalCampaigns, campaignId, stageList(campaign->getBattleList()), false);
        setRecords(m_eliteCampaigns, campaignId, stageList(campaign->getEliteBattleList()), true);
    }
}

void PVEManager::setRecords(Campaigns& campaigns, int campaignId, const std::vector<int>& stageIds,
                            bool elite) {
    // Leaving out empty lists means each list in the maps has at least one stage, which the
    // front() call in openFromWin relies on.
    if (stageIds.empty()) {
        return;
    }
    const BattleStageTable* table = BattleStageTable::getInstance();
    Stages& stages = campaigns[campaignId];
    // A later login sets the same records afresh, so the pointers the screens hold stay valid.
    auto record = stages.begin();
    for (size_t index = 0; index < stageIds.size(); ++index) {
        if (record == stages.end()) {
            record = stages.insert(stages.end(), StageState());
        }
        const BattleStageRecord* stage = table->find(stageIds[index]);
        *record = StageState();
        record->stageId = stageIds[index];
        record->campaignId = campaignId;
        // Stages that need an earlier win start closed and are opened by openFromWin; one missing
        // from the stage table starts closed as well.
        record->open = stage && stage->getLastBattle() == 0;
        record->elite = elite;
        record->index = static_cast<int>(index);
        ++record;
    }
}

void PVEManager::openFromWin(int stageId, bool newly) {
    const BattleStageRecord* stage = BattleStageTable::getInstance()->find(stageId);
    if (!stage) {
        return;
    }
    StageState* won = findStageState(stageId);
    if (won) {
        won->completed = true;
        if (newly) {
            // Winning the stage settles its "newly opened" mark, which gives way to "newly
            // completed".
            won->newlyOpened = false;
            won->newlyCompleted = true;
        } else {
            // The replay opens a won stage outright, so the result does not depend on the order of
            // the ids or on the earlier stage being in the list.
            won->open = true;
        }
    } else if (!newly) {
        // At login only a stage with a record opens its next ones.
        return;
    }
    // A win of this run gets here even when the won stage has no record of its own. Next ids that
    // are 0 or have no record are passed over.
    for (const int nextId : stage->getNextBattles()) {
        StageState* next = nextId != 0 ? findStageState(nextId) : nullptr;
        if (!next) {
            continue;
        }
        next->open = true;
        if (!newly) {
            continue;
        }
        next->newlyOpened = true;
        const Stages* campaign = stagesOf(m_normalCampaigns, next->campaignId);
        // Only the first normal stage counts as opening a campaign. If one win opens several
        // campaigns, the last in the next list is kept.
        if (!next->elite && campaign && campaign->front().stageId == next->stageId) {
            m_newCampaignId = next->campaignId;
            m_newCampaignFlag = true;
        }
    }
}

const PVEManager::Stages* PVEManager::stagesOf(const Campaigns& campaigns, int campaignId) {
    // A find, unlike operator[], adds no empty entry when an unknown campaign is asked for.
    const auto found = campaigns.find(campaignId);
    return found == campaigns.end() ? nullptr : &found->second;
}
