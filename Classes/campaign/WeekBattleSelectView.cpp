/*
 * Runs the week battle window: a sideways row of stage cards, a panel for the chosen stage, and
 * buttons to fight, sweep or go back. The map id given to init picks the day, and stageIdAt turns
 * a list index into a stage id from that day's table row. onEnter loads the row and chooses index
 * 0; later a card's notification reaches onStageChosen, which moves the highlight and calls
 * showStage. m_selectedIndex ties the parts together: the row marks its cards by it, and
 * startBattle and sweep find their stage through it.
 */
#include "Classes/campaign/WeekBattleSelectView.h"

#include <string>
#include <vector>

#include "Classes/battle/PVEManager.h"
#include "Classes/campaign/BattleLegionSelectView.h"
#include "Classes/campaign/WeekBattleSelectCell.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/DailyBattlefieldTable.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/data/VipLevelTable.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"

namespace {

using gx::extension::GxTableView;
using gx::extension::GxTableViewCell;

const gx::GxPoint kPosition(480.0f, 280.0f);
// The banner's place on the background picture.
const gx::GxPoint kBannerPosition(480.0f, 590.0f);
constexpr float kRowAboveFrame = 105.0f;

gx::GxSprite* pictureOf(const char* name) {
    return gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(name));
}

// The day's stages; an empty list for a day the table lacks, and for the "0" an empty cell reads as.
std::vector<int> stagesOf(int mapId) {
    const DailyBattlefieldRecord* day = DailyBattlefieldTable::getInstance()->findById(mapId);
    if (!day) {
        return {};
    }
    const std::vector<int>& stages = day->getBattleList();
    // Only a list of exactly one 0 counts as empty; {0, 5} would be returned as it is.
    return stages == std::vector<int>{0} ? std::vector<int>{} : stages;
}

}  // namespace

gx::GxLayer* WeekBattleSelectView::create(gx::GxObject* args, int touchPriority) {
    auto* view = new WeekBattleSelectView();
    return gx::gxAutoreleaseIfInit(view, view->init(args, touchPriority));
}

// For a day with three stages the indexes 0 to 2 give a stage id, while 3 and -1 give -1. Callers
// take -1 as "no stage" and need no range check of their own.
int WeekBattleSelectView::stageIdAt(int mapId, int index) {
    const std::vector<int> stages = stagesOf(mapId);
    return index >= 0 && static_cast<size_t>(index) < stages.size() ? stages[index] : -1;
}

// Counts the same filtered list that stageIdAt reads, so each cell of the row has an entry behind
// it.
int WeekBattleSelectView::stageCount(int mapId) {
    return static_cast<int>(stagesOf(mapId).size());
}

bool WeekBattleSelectView::init(gx::GxObject* args, int touchPriority) {
    auto* mapId = dynamic_cast<gx::GxInteger*>(args);
    if (!mapId || !GxLayer::init()) {
        return false;
    }
    m_mapId = mapId->getValue();
    m_touchPriority = touchPriority;
    // Touches are ordered by these steps: the buttons three ahead of the window, the table and its
    // cards one ahead, then the window itself, whose touchBegan claims whatever reaches it.
    const int buttonPriority = CommonUtils::priorityBefore(touchPriority, 3);

    gx::GxSprite* background = pictureOf("zhu_jie_mian_bei_jing.png");
    background->setPosition(gx::GxPoint(0.0f, 40.0f));
    addChild(background);
    gx::extension::GxScale9Sprite* strip = PopupPanel::insetFrame(
        "xuan_guan_bei_jing_3.png", StagePanel::kFrameInset, gx::GxSize(620.0f, 53.0f));
    strip->setPosition(kBannerPosition);
    // Strip and text are children of the background, so their position is in its coordinates. They
    // share z order 10, and adding the strip first leaves the text on top.
    background->addChild(strip, 10);
    gx::GxLabelTTF* banner = gx::GxLabelTTF::create(kBanner, "HelveticaNeue-Medium", 22.0f,
                                                    gx::GxSize(0.0f, 40.0f), gx::kGxTextAlignmentCenter);
    banner->setPosition(kBannerPosition);
    background->addChild(banner, 10);
    m_backButton = StagePanel::addButton(this, pictureOf("zhu_jie_mian_fan_hui_an.png"),
                                         pictureOf("zhu_jie_mian_fan_hui_an_down.png"), nullptr,
                                         gx::GxPoint(-400.0f, 310.0f), buttonPriority, [this] { goBack(); });
    addChild(PopupPanel::insetFrame("xuan_guan_bei_jing_7.png", StagePanel::kFrameInset,
                                    gx::GxSize(828.0f, 540.0f)));

    m_table = GxTableView::create(this, gx::GxSize(kRowWidth, kCellHeight));
    m_table->setDirection(gx::extension::kGxScrollViewDirectionNone);
    m_table->setTouchPriority(CommonUtils::priorityBefore(touchPriority, 1));
    // Comes to (-394, -50): half of 788 to the left, and 105 - 310 / 2. A table laid out from its
    // lower left corner is then centred at (0, 105).
    m_table->setPosition(gx::GxPoint(-kRowWidth / 2, kRowAboveFrame - kCellHeight / 2));
    addChild(m_table);

    m_panel = StagePanel::create(-355.0f, buttonPriority, [this] { sweep(); });
    addChild(m_panel);
    m_battleButton = StagePanel::addFramedButton(this, "战斗", gx::GxPoint(310.0f, -80.0f), buttonPriority,
                                                 [this] { startBattle(); });
    return true;
}

void WeekBattleSelectView::onEnter() {
    GxLayer::onEnter();
    GameGuideManager* guide = GameGuideManager::getInstance();
    if (!guide->isGuideDone(kGuideGroup)) {
        guide->startGroup(kGuideGroup);
    }
    // Registered before the first choice and removed in onExit, so the view listens for cards
    // while it is entered.
    gx::GxNotificationCenter::sharedNotificationCenter()->addObserver(
        this, gx::gxSelector(&WeekBattleSelectView::onStageChosen), kStageChosen, nullptr);
    DialogParts::makeModal(this, m_touchPriority);
    setPosition(kPosition);
    // Set before the reload, because the table lays its cells out by its direction.
    m_table->setDirection(gx::extension::kGxScrollViewDirectionHorizontal);
    m_table->reloadData();
    // Called directly, without a card's notification. If the window is entered again with index 3
    // still chosen, the reload marks card 3 and this call moves the choice to card 0. On a day
    // without stages the index stays -1 and the panel is left alone.
    onStageChosen(gx::GxInteger::create(0));
}

void WeekBattleSelectView::onExit() {
    gx::GxNotificationCenter::sharedNotificationCenter()->removeObserver(this, kStageChosen);
    setTouchEnabled(false);
    GxLayer::onExit();
}

bool WeekBattleSelectView::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

gx::GxSize WeekBattleSelectView::cellSizeForTable(GxTableView*) {
    return gx::GxSize(kCellWidth, kCellHeight);
}

unsigned int WeekBattleSelectView::numberOfCellsInTableView(GxTableView*) {
    return static_cast<unsigned int>(stageCount(m_mapId));
}

// A reused cell keeps its card with its frames and touch handling, and setStage changes just the
// contents. m_selectedIndex decides the highlight, so a chosen card that scrolled out is marked
// again when it comes back.
GxTableViewCell* WeekBattleSelectView::tableCellAtIndex(GxTableView* table, unsigned int idx) {
    const int index = static_cast<int>(idx);
    GxTableViewCell* cell = table->dequeueCell();
    if (cell) {
        if (auto* card = dynamic_cast<WeekBattleSelectCell*>(cell->getChildByTag(kCardTag))) {
            card->setStage(index, index == m_selectedIndex, false);
            return cell;
        }
        // A reused cell without a card is emptied, then filled like a new one.
        cell->removeAllChildren();
    } else {
        cell = GxTableViewCell::create();
    }
    gx::GxArray* args = gx::GxArray::create();
    // The order is what the card's init reads: map id first, list index second.
    args->addObject(gx::GxInteger::create(m_mapId));
    args->addObject(gx::GxInteger::create(index));
    WeekBattleSelectCell* card =
        WeekBattleSelectCell::create(args, CommonUtils::priorityBefore(m_touchPriority, 1));
    // The card's init leaves it unselected, so the mark is set here. Calling setSelected posts
    // nothing, so filling the row does not count as a choice.
    card->setSelected(index == m_selectedIndex);
    card->setTag(kCardTag);
    // The middle of the cell, (116.5, 155). The 225-point background leaves 4 points free on
    // either side of the 233-point cell.
    card->setPosition(gx::GxPoint(kCellWidth / 2, kCellHeight / 2));
    cell->addChild(card);
    return cell;
}

WeekBattleSelectCell* WeekBattleSelectView::cardAt(int index) const {
    // Checked before the cast, as -1 would turn into the largest unsigned index. m_selectedIndex
    // is -1 until a stage is chosen.
    if (index < 0) {
        return nullptr;
    }
    GxTableViewCell* cell = m_table->cellAtIndex(static_cast<unsigned int>(index));
    return cell ? dynamic_cast<WeekBattleSelectCell*>(cell->getChildByTag(kCardTag)) : nullptr;
}

void WeekBattleSelectView::onStageChosen(gx::GxObject* index) {
    auto* value = dynamic_cast<gx::GxInteger*>(index);
    if (!value) {
        return;
    }
    const int i = value->getValue();
    // The old card is unmarked before the new one is marked, so choosing the same index twice ends
    // with the card marked. A card out of view gives null and is skipped; tableCellAtIndex marks
    // it later by m_selectedIndex, which showStage updates.
    if (WeekBattleSelectCell* before = cardAt(m_selectedIndex)) {
        before->setSelected(false);
    }
    if (WeekBattleSelectCell* chosen = cardAt(i)) {
        chosen->setSelected(true);
    }
    showStage(i);
}

void WeekBattleSelectView::showStage(int index) {
    const int stageId = stageIdAt(m_mapId, index);
    // Any index without a stage stands for none.
    const int i = stageId == -1 ? -1 : index;
    if (i == m_selectedIndex) {
        return;
    }
    // Stored before the stage is looked up, so a stage the table lacks still counts as chosen. The
    // panel is cleared before the early returns too, or the previous stage's details would stay
    // under the new choice.
    m_selectedIndex = i;
    m_panel->clear();
    if (stageId == -1) {
        return;
    }
    const BattleStageRecord* stage = BattleStageTable::getInstance()->find(stageId);
    if (!stage) {
        gx::GxLog("WeekBattleSelectView: stage %d is not in the stage table; an empty panel", stageId);
        return;
    }
    // An unknown enemy costs the panel its troop type and nation; the rewards below are still
    // filled in.
    if (const EnemyRecord* enemy = EnemyTable::getInstance()->find(stage->getFinalEnemyId())) {
        m_panel->showEnemy(enemy->getTroopType(), enemy->getNation(), "WeekBattleSelectView");
    } else {
        gx::GxLog(
            "WeekBattleSelectView: stage %d's final enemy %d is not in the enemy table; no troop type "
            "or nation",
            stageId, stage->getFinalEnemyId());
    }
    m_panel->showRewards(*stage, CommonUtils::priorityBefore(m_touchPriority, 3));
    m_panel->getSweepButton()->setVisible(PVEManager::getInstance()->isCompleted(stageId));
}

// Without a stage the press does nothing. The lock is tested before the stamina, so a closed stage
// reports the lock even when stamina is short as well. Nothing is spent here: the legion window
// gets the stage id and takes over.
void WeekBattleSelectView::startBattle() {
    const int stageId = stageIdAt(m_mapId, m_selectedIndex);
    if (stageId == -1 || !BattleStageTable::getInstance()->find(stageId)) {
        return;
    }
    WindowManager* windows = WindowManager::getInstance();
    if (!PVEManager::getInstance()->isStageOpen(stageId)) {
        windows->showToast(kLockedText);
        return;
    }
    if (!PVEManager::hasEnoughPowerFor(stageId, 1)) {
        windows->showToast(kNoStaminaText);
        return;
    }
    windows->pushWindowHidingTop(&BattleLegionSelectView::create, gx::GxInteger::create(stageId));
}

void WeekBattleSelectView::sweep() {
    const int stageId = stageIdAt(m_mapId, m_selectedIndex);
    // While m_sweeping is set, further presses are dropped, so one sweep cannot start on top of
    // another.
    if (m_sweeping || stageId == -1 || !BattleStageTable::getInstance()->find(stageId)) {
        return;
    }
    // The two member pointers tell the shared panel code which VIP right to test and how to find
    // the lowest level that has it, with kSweepVip as the head of the prompt.
    StagePanel::sweepOrOfferVip(stageId, &CVipLevel::getArmouryMopUp,
                                &VipLevelTable::getFirstLevelWithArmouryMopUp, kSweepVip, m_sweeping);
}

void WeekBattleSelectView::goBack() {
    WindowManager::getInstance()->popWindow(nullptr);
}
