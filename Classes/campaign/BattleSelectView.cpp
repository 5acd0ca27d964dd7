/*
 * Runs the stage window of one chapter: init builds the views, and onEnterTransitionDidFinish
 * picks the list to show. It does so through the tab label's select, whose callback onTabChanged
 * sets the mode, reloads the row and calls selectStage, which leads to showStagePanel. A chosen
 * card arrives as a kPanelUpdate notification and ends in showStagePanel too. m_mode and
 * m_selectedIndex together name the stage that the battle and sweep buttons act on. The touch lock
 * for a new stage is given back by whichever of several paths comes first.
 */
#include "Classes/campaign/BattleSelectView.h"

#include <algorithm>
#include <string>

#include "Classes/battle/PVEManager.h"
#include "Classes/campaign/BattleLegionSelectView.h"
#include "Classes/campaign/BattleSelectCell.h"
#include "Classes/campaign/BattleSelectTabLabel.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/data/VipLevelTable.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/PopupPanel.h"
#include "Classes/ui/UserInfoPanelEnergy.h"
#include "Classes/ui/UserInfoPanelRMB.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxBool.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"

namespace {

using gx::extension::GxTableView;
using gx::extension::GxTableViewCell;

constexpr float kFrameInset = 12.0f;
constexpr int kEntryFromMap = 0;
constexpr int kEntryFromItemSource = 1;
constexpr int kEntryFromTask = 4;
// Tags of the window's own delayed steps, so that a later one replaces an earlier one.
constexpr int kDelayedPanelTag = 71;
// After this long a newly opened card that is shown has begun its unveiling.
constexpr float kNewStageCheckDelay = BattleSelectCell::kUnveilDelay + 0.2f;

const gx::GxPoint kPosition(480.0f, 280.0f);

gx::GxNotificationCenter* notifications() {
    return gx::GxNotificationCenter::sharedNotificationCenter();
}

gx::GxSprite* pictureOf(const char* name) {
    return gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(name));
}

}  // namespace

gx::GxLayer* BattleSelectView::create(gx::GxObject* args, int touchPriority) {
    auto* view = new BattleSelectView();
    return gx::gxAutoreleaseIfInit(view, view->init(args, touchPriority));
}

BattleSelectView::~BattleSelectView() {
    releaseNewStageLock();
}

bool BattleSelectView::init(gx::GxObject* args, int touchPriority) {
    auto* list = dynamic_cast<gx::GxArray*>(args);
    if (!list || !GxLayer::init()) {
        return false;
    }
    // When argumentAt finds no integer, the default is used: a list holding just 12 opens chapter
    // 12 in mode 0, with index 0 and the map as its entry.
    const auto valueAt = [list](unsigned int index, int missing) {
        gx::GxInteger* value = CommonUtils::argumentAt<gx::GxInteger>(list, index);
        return value ? value->getValue() : missing;
    };
    m_chapterId = valueAt(0, -1);
    m_givenMode = valueAt(1, 0);
    m_indexToSelect = valueAt(2, 0);
    m_entryKind = valueAt(3, kEntryFromMap);
    // Must be set before buildPanel runs and before cards are made, as both work out their
    // priorities from it.
    m_touchPriority = touchPriority;
    const int buttonPriority = CommonUtils::priorityBefore(touchPriority, 3);
    const int rowPriority = CommonUtils::priorityBefore(touchPriority, 1);
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(touchPriority);

    // The background covers the screen above the layer's place.
    gx::GxSprite* background = pictureOf("zhu_jie_mian_bei_jing.png");
    background->setPosition(gx::GxPoint(0.0f, 40.0f));
    addChild(background);
    m_backButton = StagePanel::addButton(this, pictureOf("zhu_jie_mian_fan_hui_an.png"),
                                         pictureOf("zhu_jie_mian_fan_hui_an_down.png"), nullptr,
                                         gx::GxPoint(-425.0f, 300.0f), buttonPriority, [this] { goBack(); });
    addChild(PopupPanel::insetFrame("xuan_guan_bei_jing_7.png", kFrameInset, gx::GxSize(880.0f, 520.0f)));

    m_table = GxTableView::create(this, gx::GxSize(kRowWidth, kCellHeight));
    // The row does not scroll until onTabChanged has a list to show and sets it horizontal.
    m_table->setDirection(gx::extension::kGxScrollViewDirectionNone);
    m_table->setTouchPriority(rowPriority);
    // For a row 840 by 310 this is (-420, -60), which centres it on (0, 95).
    m_table->setPosition(gx::GxPoint(-kRowWidth / 2, 95.0f - kCellHeight / 2));
    addChild(m_table);

    buildPanel();

    m_tabLabel = BattleSelectTabLabel::create();
    m_tabLabel->setTabsTouchPriority(buttonPriority);
    m_tabLabel->setPosition(gx::GxPoint(165.0f, 275.0f));
    // Set after create, so the selection made in the label's own init does not reach onTabChanged.
    // The table and the panel that onTabChanged uses exist by now.
    m_tabLabel->setCallback(
        gx::GxCallFuncO::create(this, gx::gxSelector(&BattleSelectView::onTabChanged), nullptr));
    addChild(m_tabLabel);

    UserInfoPanelRMB* gems = UserInfoPanelRMB::create();
    gems->setPosition(gx::GxPoint(-225.0f, 312.0f));
    addChild(gems);
    UserInfoPanelEnergy* stamina = UserInfoPanelEnergy::create();
    stamina->setPosition(gx::GxPoint(0.0f, 312.0f));
    addChild(stamina);
    return true;
}

void BattleSelectView::buildPanel() {
    const int buttonPriority = CommonUtils::priorityBefore(m_touchPriority, 3);
    m_panel = StagePanel::create(-360.0f, buttonPriority, [this] { sweep(); });
    addChild(m_panel);
    m_battleButton = StagePanel::addButton(
        this, pictureOf("wu_jiang_xin_an_huang_up.png"), pictureOf("wu_jiang_xin_an_huang_down.png"), "战斗",
        gx::GxPoint(310.0f, -80.0f), buttonPriority, [this] { startBattle(); });
    // The glow is only decoration: when no animation comes back, the button goes without it.
    if (gx::GxSprite* glow = makeFrameAnimation("anniu", 14, 2147483646u, "_")) {
        glow->setScaleX(1.4f);
        glow->setScaleY(1.3f);
        glow->setOpacity(127);
        m_battleButton->addChild(glow, 20);
    }
}

void BattleSelectView::onEnter() {
    GxLayer::onEnter();
    // Registered here and removed in onExit, so cards reach the window only between the two.
    notifications()->addObserver(this, gx::gxSelector(&BattleSelectView::onCardChosen),
                                 BattleSelectCell::kPanelUpdate, nullptr);
    setTouchEnabled(true);
    setPosition(kPosition);
    // Only a press on the elite tab is held back by this flag. A given or saved mode goes through
    // select, which does not read it.
    if (PVEManager::getInstance()->isEliteCampaignOpen(m_chapterId)) {
        m_tabLabel->setEliteUnlocked(true);
    }
    // Until the guide group is done, startBattle ignores presses for the first 0.8 seconds, when
    // unblockBattle lifts the block.
    if (!GameGuideManager::getInstance()->isGuideDone(kBattleGuideGroup)) {
        m_battleBlocked = true;
        runAction(
            gx::makeSequence(gx::GxDelayTime::create(kBattleBlockSeconds),
                             gx::GxCallFunc::create(this, gx::gxSelector(&BattleSelectView::unblockBattle))));
    }
}

void BattleSelectView::unblockBattle() {
    m_battleBlocked = false;
}

void BattleSelectView::onEnterTransitionDidFinish() {
    GxLayer::onEnterTransitionDidFinish();
    WindowManager* windows = WindowManager::getInstance();
    auto* saved = dynamic_cast<gx::GxArray*>(windows->getObject(kSavedStateKey));
    // Even if the given mode is the label's current tab, select still runs the callback, and that
    // is what fills the row.
    if (!saved) {
        m_tabLabel->select(m_givenMode);
        return;
    }
    const auto valueAt = [saved](unsigned int index, int missing) {
        gx::GxInteger* value = CommonUtils::argumentAt<gx::GxInteger>(saved, index);
        return value ? value->getValue() : missing;
    };
    const int savedMode = valueAt(0, m_givenMode);
    const int savedIndex = valueAt(1, 0);
    // Set before select, so that onTabChanged sees no change of list and keeps the saved index.
    m_mode = savedMode;
    m_entryKind = valueAt(2, m_entryKind);
    PVEManager* progress = PVEManager::getInstance();
    const bool newStage = m_mode == 1 ? progress->hasNewlyOpenedEliteStage(m_chapterId)
                                      : progress->hasNewlyOpenedStage(m_chapterId);
    // Has to come before select, because selectStage reads m_newStagePending to hold the new
    // stage's panel back. m_newStageLock records the lock so that it is matched by one unlock.
    if (newStage) {
        m_newStagePending = true;
        m_newStageLock = true;
        CommonUtils::lockTouches();
        // Choosing a card normally ends the lock. If the new card is out of view that may not
        // happen, so checkNewStageShown looks 0.2 seconds after the unveiling delay.
        runAction(gx::makeSequence(
            gx::GxDelayTime::create(kNewStageCheckDelay),
            gx::GxCallFunc::create(this, gx::gxSelector(&BattleSelectView::checkNewStageShown))));
    }
    if (m_entryKind == kEntryFromMap) {
        m_indexToSelect = 0;
        if (const int newChapter = progress->getNewCampaignId()) {
            // The chapter map shows the new chapter instead; nothing of this window is kept.
            m_keepNoState = true;
            // The lock is given back and m_keepNoState is set before the pop, since the pop can
            // run onExit, which would otherwise save this window's state again.
            releaseNewStageLock();
            // The pop may drop the last reference to the window while its own method is still
            // running; this one lasts until the return.
            const gx::GxRetainRef keep(this);
            gx::GxArray* result = gx::GxArray::create();
            result->addObject(gx::GxBool::create(true));
            result->addObject(gx::GxInteger::create(newChapter));
            windows->popWindow(result);
            windows->removeObject(kSavedStateKey);
            // Back to 0, so that the next window opened from the map does not close itself for the
            // same chapter.
            progress->setNewCampaignId(0);
            return;
        }
        m_tabLabel->select(savedMode);
    } else if (m_entryKind == kEntryFromItemSource || m_entryKind == kEntryFromTask) {
        // These entries aim at a certain stage, so the index is restored as well; onTabChanged
        // then selects it instead of the last open stage.
        m_indexToSelect = savedIndex;
        m_tabLabel->select(savedMode);
    }
    // A saved state is used once; the next onExit writes a fresh one.
    windows->removeObject(kSavedStateKey);
}

void BattleSelectView::onExit() {
    notifications()->removeAllObservers(this);
    setTouchEnabled(false);
    stopAllActions();
    // stopAllActions has just dropped any waiting checkNewStageShown, so without this call the
    // touches could stay locked until the destructor.
    releaseNewStageLock();
    if (!m_keepNoState) {
        gx::GxArray* state = gx::GxArray::create();
        // The order must match what onEnterTransitionDidFinish reads: a window opened by a task
        // for index 3 of the elite list saves 1, 3, 4. The index is m_indexToSelect, not the card
        // chosen last.
        for (const int value : {m_mode, m_indexToSelect, m_entryKind}) {
            state->addObject(gx::GxInteger::create(value));
        }
        WindowManager::getInstance()->setObject(kSavedStateKey, state);
    }
    GxLayer::onExit();
}

bool BattleSelectView::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

gx::GxSize BattleSelectView::cellSizeForTable(GxTableView*) {
    return gx::GxSize(kCellWidth, kCellHeight);
}

unsigned int BattleSelectView::numberOfCellsInTableView(GxTableView*) {
    unsigned int count = 0;
    // Indexes are tried from 0 up to the first -1, so stages at 0 to 4 give a count of 5. The
    // result depends on m_mode, which is why a change of mode needs reloadData.
    while (stageAt(static_cast<int>(count)) != -1) {
        ++count;
    }
    return count;
}

GxTableViewCell* BattleSelectView::tableCellAtIndex(GxTableView* table, unsigned int idx) {
    const int index = static_cast<int>(idx);
    const bool selected = index == m_selectedIndex;
    GxTableViewCell* cell = table->dequeueCell();
    if (cell) {
        // A reused cell keeps its card, which only needs its new index, mode and mark; the chapter
        // stays the same for the life of the window.
        if (auto* card = dynamic_cast<BattleSelectCell*>(cell->getChildByTag(kCardTag))) {
            card->setStage(index, m_mode, selected);
            return cell;
        }
        cell->removeAllChildren();
    } else {
        cell = GxTableViewCell::create();
    }
    gx::GxArray* args = gx::GxArray::create();
    for (const int value : {m_chapterId, index, m_mode, m_entryKind}) {
        args->addObject(gx::GxInteger::create(value));
    }
    BattleSelectCell* card = BattleSelectCell::create(args, CommonUtils::priorityBefore(m_touchPriority, 1));
    card->setSelected(selected);
    card->setTag(kCardTag);
    card->setPosition(gx::GxPoint(kCellWidth / 2, kCellHeight / 2));
    cell->addChild(card);
    return cell;
}

int BattleSelectView::stageAt(int index) const {
    return BattleSelectCell::stageIdAt(m_chapterId, index, m_mode);
}

BattleSelectCell* BattleSelectView::cardAt(int index) const {
    if (index < 0) {
        return nullptr;
    }
    // The table gives no cell for a card out of view, so callers must be ready for null.
    GxTableViewCell* cell = m_table->cellAtIndex(static_cast<unsigned int>(index));
    return cell ? dynamic_cast<BattleSelectCell*>(cell->getChildByTag(kCardTag)) : nullptr;
}

void BattleSelectView::onTabChanged(gx::GxObject* mode) {
    auto* value = dynamic_cast<gx::GxInteger*>(mode);
    if (!value) {
        return;
    }
    // Only a switch between the two lists starts the other list afresh.
    if ((m_mode == 0 || m_mode == 1) && value->getValue() != m_mode) {
        // m_mode starts as 2, which is neither list, so the first call leaves the index from the
        // arguments alone.
        m_indexToSelect = 0;
    }
    m_mode = value->getValue();
    // Has to be reset before selectStage: showStagePanel skips the index it already shows, so
    // index 2 of the new list would pass for index 2 of the old one.
    m_selectedIndex = -1;
    clearPanel();
    notifications()->postNotification(BattleSelectCell::kUnselect, nullptr);
    m_table->setDirection(gx::extension::kGxScrollViewDirectionHorizontal);
    m_table->reloadData();
    const bool given = m_entryKind == kEntryFromItemSource || m_entryKind == kEntryFromTask;
    // A window opened from the map goes to the newest stage the player can enter; the other two
    // entries go to the stage they asked for.
    selectStage(given ? m_indexToSelect : lastOpenStageIndex());
}

int BattleSelectView::lastOpenStageIndex() const {
    PVEManager* progress = PVEManager::getInstance();
    int walked = 0;
    // Stops at the first closed stage: with 0 to 2 open and 3 closed, walked ends at 3 and the
    // result is 2. An open stage behind a closed one is not reached.
    while (stageAt(walked) != -1 && progress->isStageOpen(stageAt(walked))) {
        ++walked;
    }
    return walked - 1;
}

float BattleSelectView::scrollOffsetFor(int index, int count) {
    // A row narrower than the view stays where it starts.
    return -std::min(std::max(0.0f, kCellWidth * count - kRowWidth),
                     std::max(0.0f, (index - 2) * kCellWidth));
}

void BattleSelectView::selectStage(int index) {
    const int count = static_cast<int>(numberOfCellsInTableView(m_table));
    // Scrolls first and without animation, because cardAt below finds only cards whose cells are
    // shown.
    m_table->setContentOffset(gx::GxPoint(scrollOffsetFor(index, count), 0.0f), false);
    if (BattleSelectCell* card = cardAt(index)) {
        card->setSelected(true);
        if (!m_newStagePending) {
            card->pulseHighlight();
        }
    }
    // A panel still waiting from an earlier selection would otherwise replace this one later,
    // perhaps with an index meant for the other list.
    if (gx::GxAction* earlier = getActionByTag(kDelayedPanelTag)) {
        stopAction(earlier);
    }
    // For a new stage at index 4, the panel of stage 3 is shown now and that of stage 4 follows
    // after 1.5 seconds. Index 0 has no stage before it, so its panel comes at once.
    if (!m_newStagePending || index == 0) {
        showStagePanel(gx::GxInteger::create(index));
        return;
    }
    showStagePanel(gx::GxInteger::create(index - 1));
    gx::GxAction* later =
        gx::makeSequence(gx::GxDelayTime::create(kNewStagePanelDelay),
                         gx::GxCallFuncO::create(this, gx::gxSelector(&BattleSelectView::showDelayedPanel),
                                                 gx::GxInteger::create(index)));
    later->setTag(kDelayedPanelTag);
    runAction(later);
}

void BattleSelectView::showDelayedPanel(gx::GxObject* index) {
    showStagePanel(index);
}

void BattleSelectView::clearPanel() {
    m_panel->clear();
}

void BattleSelectView::showStagePanel(gx::GxObject* index) {
    auto* value = dynamic_cast<gx::GxInteger*>(index);
    if (!value) {
        return;
    }
    // Every index before the first stands for none.
    const int i = std::max(-1, value->getValue());
    if (i == m_selectedIndex) {
        return;
    }
    // Recorded before the lookups, so even when one of them fails the old panel is gone and the
    // buttons act on the new index.
    m_selectedIndex = i;
    clearPanel();
    const int stageId = stageAt(i);
    if (stageId == -1) {
        return;
    }
    const BattleStageRecord* stage = BattleStageTable::getInstance()->find(stageId);
    if (!stage) {
        gx::GxLog("BattleSelectView: stage %d is not in the stage table; an empty panel", stageId);
        return;
    }
    const EnemyRecord* enemy = EnemyTable::getInstance()->find(stage->getFinalEnemyId());
    if (!enemy) {
        gx::GxLog("BattleSelectView: stage %d's final enemy %d is not in the enemy table", stageId,
                  stage->getFinalEnemyId());
    }
    // Without an enemy record the troop type and nation are passed as 0, and the rewards, which
    // need only the stage, are still shown.
    m_panel->showEnemy(enemy ? enemy->getTroopType() : 0, enemy ? enemy->getNation() : 0, "BattleSelectView");
    m_panel->showRewards(*stage, CommonUtils::priorityBefore(m_touchPriority, 3));
    // Sweeping is offered only for a stage that has been completed.
    m_panel->getSweepButton()->setVisible(PVEManager::getInstance()->isCompleted(stageId));
}

void BattleSelectView::onCardChosen(gx::GxObject* index) {
    // Touches are held until the new card's unveiling ends by choosing it.
    releaseNewStageLock();
    showStagePanel(index);
}

void BattleSelectView::checkNewStageShown() {
    const unsigned int count = numberOfCellsInTableView(m_table);
    for (unsigned int i = 0; i < count; ++i) {
        BattleSelectCell* card = cardAt(static_cast<int>(i));
        // A card being unveiled keeps the lock, which onCardChosen gives back later. Cards out of
        // view come as null and are passed over.
        if (card && card->isUnveiling()) {
            return;
        }
    }
    // The new card is not in view: no unveiling will give the touches back.
    releaseNewStageLock();
}

void BattleSelectView::releaseNewStageLock() {
    if (!m_newStageLock) {
        return;
    }
    // The flag lets onCardChosen, checkNewStageShown, onExit and the destructor all call this,
    // while one lock still gets just one unlock.
    m_newStageLock = false;
    CommonUtils::unlockTouches();
}

void BattleSelectView::startBattle() {
    if (m_battleBlocked) {
        return;
    }
    // Works from the index whose panel was asked for last, so during the delay for a new stage
    // this is still the stage before it.
    const int stageId = stageAt(m_selectedIndex);
    if (stageId == -1) {
        return;
    }
    if (!PVEManager::getInstance()->isStageOpen(stageId)) {
        WindowManager::getInstance()->showToast(kStageClosed);
        return;
    }
    if (PVEManager::hasEnoughPowerFor(stageId, 1)) {
        GameGuideManager::getInstance()->trigger("select");
        WindowManager::getInstance()->pushWindowHidingTop(&BattleLegionSelectView::create,
                                                          gx::GxInteger::create(stageId));
        return;
    }
    // Reached only for an open stage that the player lacks the power to fight.
    WindowManager::getInstance()->buyEnergy();
}

void BattleSelectView::sweep() {
    const int stageId = stageAt(m_selectedIndex);
    // A further press does nothing while m_sweeping is set or when no stage is chosen.
    if (m_sweeping || stageId == -1) {
        return;
    }
    // The VIP getter, the level lookup and the prompt must all be of the same list; mixing them
    // would name a level that does not allow this sweep.
    const bool elite = m_mode != 0;
    StagePanel::sweepOrOfferVip(
        stageId, elite ? &CVipLevel::getEliteMopUp : &CVipLevel::getNormalMopUp,
        elite ? &VipLevelTable::getFirstLevelWithEliteMopUp : &VipLevelTable::getFirstLevelWithNormalMopUp,
        elite ? kEliteSweepVip : kNormalSweepVip, m_sweeping);
}

void BattleSelectView::goBack() {
    WindowManager* windows = WindowManager::getInstance();
    windows->popWindow(nullptr);
    // Removed after the pop, so that a state saved by onExit during it goes too and the next
    // window starts from its own arguments.
    windows->removeObject(kSavedStateKey);
    GameGuideManager::getInstance()->trigger("select");
}
