/*
 * Runs the tutorial: steps read from the guide table are filed by group, and names reported by the
 * screens decide which step to show next. A name passes through trigger, which matches it against
 * the group's pending names and the last completed step, then refreshes those names and puts the
 * overlay on the running scene. completeStep records progress, and startGuide, onNewWave and
 * onNewRound choose a group from the finished ids. The group must be selected before triggering,
 * since the lookups use m_currentGroup. While disabled, each id counts as finished and trigger
 * shows no step.
 */
#include "Classes/shell/GameGuideManager.h"

#include <algorithm>
#include <utility>

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/CItem.h"
#include "Classes/data/CStrategyConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/ItemTable.h"
#include "Classes/shell/BattleDoors.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/ScreenDoors.h"
#include "Classes/shell/TouchLock.h"
#include "engine/GxDirector.h"
#include "engine/base/GxLog.h"
#include "engine/files/GxUserDefault.h"
#include "engine/nodes/GxLayer.h"
#include "engine/nodes/GxScene.h"

namespace {

GameGuideManager* s_instance = nullptr;
// Kept outside the instance, so it can be set before one exists; a guide table that fails to load
// clears it.
bool s_enabled = true;

constexpr const char* kMarkPrefix = "_guide_start_mark_";
constexpr float kFirstBattleDelay = 0.2f;
// The town's chapters, each started once the one before is finished: finished id -> group.
constexpr std::pair<int, int> kTownChapters[] = {{200, 2}, {300, 3}, {400, 4}, {500, 5}};

// Not tied to the manager: the battle starts even if the manager has gone meanwhile.
void startFirstBattle() {
    TouchLock::unlock();
    BattleDoors::requestBattleStart(GameGuideManager::kFirstBattleStage);
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The strategy's cost in gauge points: "0", or the second field of its ItemValue. False for a strategy
// whose item or cost is missing.
bool strategyCost(int strategyId, int& cost) {
    const CItem* item = ItemTable::getInstance()->find(strategyId);
    if (!item) {
        return false;
    }
    const std::string value = item->getItemValue();
    if (value == "0") {
        cost = 0;
        return true;
    }
    // A value of "7,30" gives a cost of 30; a value with a single field fails.
    const std::vector<std::string> fields = splitString(value, ",");
    return fields.size() >= 2 && parseLeadingInt(fields[1], cost);
}

}  // namespace

GameGuideManager* GameGuideManager::getInstance() {
    if (!s_instance) {
        s_instance = new GameGuideManager();
        s_instance->loadSteps();
    }
    return s_instance;
}

GameGuideManager* GameGuideManager::getExistingInstance() {
    return s_instance;
}

// Also turns the tutorial back on, undoing a setEnabled(false) or a failed load.
void GameGuideManager::destroyInstance() {
    if (s_instance) {
        s_instance->release();
        s_instance = nullptr;
    }
    s_enabled = true;
}

void GameGuideManager::setEnabled(bool enabled) {
    s_enabled = enabled;
}

bool GameGuideManager::isEnabled() {
    return s_enabled;
}

void GameGuideManager::loadSteps() {
    // Rows are gathered here first, so a failed load leaves m_steps untouched.
    std::vector<GuideStep> read;
    const bool loaded = TableRow::forEach(GUIDE_FILE, [&](const TableRow& row) {
        GuideStep step = GuideStep::fromRow(row);
        if (step.id != -1 && step.group != -1) {
            read.push_back(std::move(step));
        }
    });
    if (!loaded) {
        s_enabled = false;
        return;
    }
    for (const GuideStep& step : read) {
        // A repeated id keeps its first step, but its conditions still count below.
        m_steps[step.group].emplace(step.id, step);
    }
    for (const GuideStep& step : read) {
        // Only an opening step, one without a predecessor, registers its names here; later steps
        // get theirs from the triggers of the step shown before.
        if (step.preId == -1 && !step.conditions.empty() && !isGuideDone(step.id)) {
            for (const std::string& name : step.conditions) {
                addCondition(name, step.group);
            }
        }
    }
}

bool GameGuideManager::isGuideDone(int id) const {
    return !s_enabled || DB_User::getInstance()->isGuideStepFinished(id);
}

// An opening step (preId -1) is eligible until its id is finished, a later one only straight after
// its predecessor: with lastCompleted 12, preId 12 qualifies and preId 11 does not.
bool GameGuideManager::isEligible(const GuideStep& step, int lastCompleted) const {
    return step.preId == -1 ? !isGuideDone(step.id) : step.preId == lastCompleted;
}

void GameGuideManager::trigger(const std::string& name) {
    if (!name.empty()) {
        // A session reports a name at every tap on a building or a button: only the latest are kept.
        if (m_reportedNames.size() == kReportedNamesKept) {
            m_reportedNames.erase(m_reportedNames.begin());
        }
        m_reportedNames.push_back(name);
    }
    if (!s_enabled) {
        return;
    }
    const auto group = m_steps.find(m_currentGroup);
    if (group == m_steps.end()) {
        return;
    }
    const int cur = currentStepId();
    const auto pending = m_pendingNames.find(m_currentGroup);
    if (pending != m_pendingNames.end() && contains(pending->second, name)) {
        // Taken out before the reset, which spares names containing "unlock"; the name is also
        // used up when no step below matches.
        removeCondition(name);
        for (const auto& [id, step] : group->second) {
            if (contains(step.conditions, name) && isEligible(step, cur)) {
                resetStepConditions(id);
                showStep(step);
                return;
            }
        }
    }
    // Falls through to steps that wait for no name. The id > cur test keeps an opening step with a
    // lower number from coming back once the group has moved on.
    for (const auto& [id, step] : group->second) {
        if (step.conditions.empty() && id > cur && isEligible(step, cur)) {
            resetStepConditions(id);
            showStep(step);
            return;
        }
    }
    // Nothing matched, so an overlay left from the previous step is taken down.
    hideGuideLayer();
}

void GameGuideManager::resetStepConditions(int stepId) {
    if (!s_enabled) {
        return;
    }
    // -1 stands for the last completed step. In a group with none the id stays -1, which loadSteps
    // never stores, so the pending names are left alone.
    const int id = stepId == -1 ? currentStepId() : stepId;
    const GuideStep* step = findStep(m_currentGroup, id);
    if (!step) {
        return;
    }
    const auto pending = m_pendingNames.find(m_currentGroup);
    if (pending != m_pendingNames.end()) {
        std::vector<std::string>& names = pending->second;
        // Names containing "unlock" survive a change of step and can still be answered later; the
        // rest belong to the step left behind.
        names.erase(
            std::remove_if(names.begin(), names.end(),
                           [](const std::string& name) { return name.find("unlock") == std::string::npos; }),
            names.end());
    }
    for (const std::string& name : step->triggers) {
        addCondition(name, m_currentGroup);
    }
}

void GameGuideManager::addCondition(const std::string& name, int group) {
    if (s_enabled) {
        m_pendingNames[group].push_back(name);
    }
}

void GameGuideManager::removeCondition(const std::string& name) {
    if (!s_enabled) {
        return;
    }
    const auto pending = m_pendingNames.find(m_currentGroup);
    if (pending != m_pendingNames.end()) {
        std::vector<std::string>& names = pending->second;
        names.erase(std::remove(names.begin(), names.end(), name), names.end());
    }
}

int GameGuideManager::currentStepId() const {
    const auto last = m_lastCompleted.find(m_currentGroup);
    return last == m_lastCompleted.end() ? -1 : last->second;
}

void GameGuideManager::completeStep(int stepId) {
    // Set before the lookup, so progress moves on even for an id the group has no step for.
    m_lastCompleted[m_currentGroup] = stepId;
    const GuideStep* step = findStep(m_currentGroup, stepId);
    if (!step) {
        return;
    }
    for (const int endId : step->endIds) {
        markDone(endId);
        if (endId == kFirstBattleEndId) {
            // The scheduler, not the page's actions: a page switch meanwhile must not drop the start and
            // leave the touches locked.
            TouchLock::lock();
            gx::GxDirector::sharedDirector()->performAfterDelay(startFirstBattle, kFirstBattleDelay);
        }
    }
}

void GameGuideManager::markDone(int id) {
    if (id == 1020) {
        gx::GxLog("中断");
    }
    gx::GxUserDefault* defaults = gx::GxUserDefault::sharedUserDefault();
    // The mark goes both to local storage, flushed at once, and to DB_User, which is what
    // isGuideDone reads.
    defaults->setBoolForKey((kMarkPrefix + groupKey(id)).c_str(), true);
    defaults->flush();
    DB_User::getInstance()->addFinishedGuideStep(id);
}

std::string GameGuideManager::groupKey(int id) {
    return intToString(id);
}

bool GameGuideManager::showStep(const GuideStep& step) {
    // The old overlay goes first, so overlays do not pile up under the same tag; it stays gone if
    // the new one cannot be made.
    hideGuideLayer();
    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    if (!scene) {
        return false;
    }
    gx::GxLayer* layer = ScreenDoors::createGuideOverlay(step);
    if (!layer) {
        return false;
    }
    scene->addChild(layer, kLayerZOrder, kLayerTag);
    return true;
}

bool GameGuideManager::hideGuideLayer() {
    if (gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene()) {
        if (gx::GxNode* layer = scene->getChildByTag(kLayerTag)) {
            layer->removeFromParentAndCleanup(true);
        }
    }
    m_guideLayerShown = false;
    return false;
}

// The two later calls work on m_currentGroup, so the group is set first. The reset re-arms the
// triggers of the group's last completed step, and the empty name lets a step without conditions
// open at once.
void GameGuideManager::startGroup(int group) {
    setGuideGroup(group);
    resetStepConditions(-1);
    trigger("");
}

bool GameGuideManager::startGuide() {
    if (m_guideLayerShown || !isGuideDone(100)) {
        return false;
    }
    // The first unfinished chapter wins: with 200 done and 300 not, group 3 starts.
    for (const auto& [id, group] : kTownChapters) {
        if (!isGuideDone(id)) {
            startGroup(group);
            return true;
        }
    }
    return false;
}

// True when a group was started; false means the wave was only reported as a name. Group 0 takes
// precedence while 100 is unfinished.
bool GameGuideManager::onNewWave() {
    if (!isGuideDone(100)) {
        startGroup(0);
        return true;
    }
    if (isGuideDone(500) && !isGuideDone(1200)) {
        startGroup(1200);
        return true;
    }
    trigger(BattleDoors::isLastWave() ? "bossShow" : "newWave");
    return false;
}

void GameGuideManager::onNewRound() {
    trigger("newRound");
    // The flag stays false until a guide starts, so each new round tries again, for instance when
    // the gauge was too low before.
    if (isGuideDone(500) && isGuideDone(1200) && !m_equipmentGuideStarted) {
        m_equipmentGuideStarted = startEquipmentGuide();
    }
}

bool GameGuideManager::startEquipmentGuide() {
    const int gauge = BattleDoors::strategyGauge();
    std::vector<int> equipped;
    CStrategyConfig::getInstance()->getEquippedStrategies(equipped);
    for (const int strategyId : equipped) {
        int cost = 0;
        // A strategy is passed over when its cost is unknown or above the gauge: a cost of 30 with
        // a gauge of 20 has to wait.
        if (!strategyCost(strategyId, cost) || gauge < cost) {
            continue;
        }
        if (!isGuideDone(500)) {
            continue;
        }
        if (strategyId == 152002 && !isGuideDone(1410)) {
            startGroup(1410);
            return true;
        }
        if (strategyId == 151201 && !isGuideDone(1400)) {
            startGroup(1400);
            return true;
        }
    }
    return false;
}

const GuideStep* GameGuideManager::findStep(int group, int id) const {
    const auto steps = m_steps.find(group);
    if (steps == m_steps.end()) {
        return nullptr;
    }
    const auto step = steps->second.find(id);
    return step == steps->second.end() ? nullptr : &step->second;
}

std::vector<std::string> GameGuideManager::getPendingNames(int group) const {
    const auto pending = m_pendingNames.find(group);
    return pending == m_pendingNames.end() ? std::vector<std::string>() : pending->second;
}
