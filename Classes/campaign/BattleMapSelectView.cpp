/*
 * Builds the scrolling row of chapter cards and turns a chosen card into the stage window for that
 * chapter. The chapter table supplies the row: its key order gives each chapter's list place, and
 * the cards, the scroll offset and the posted index all speak in places, which are turned back
 * into chapter ids only on opening. A card's choice arrives as a notification between onEnter and
 * onExit, and the stage window's result comes back through onResume, which finds the card again by
 * chapter id.
 */
#include "Classes/campaign/BattleMapSelectView.h"

#include <algorithm>
#include <vector>

#include "Classes/battle/PVEManager.h"
#include "Classes/campaign/BattleMapSelectCell.h"
#include "Classes/campaign/BattleSelectView.h"
#include "Classes/data/BattlefieldTable.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxBool.h"
#include "engine/base/GxInteger.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"

namespace {

using gx::extension::GxTableView;
using gx::extension::GxTableViewCell;

constexpr float kFrameInset = 12.0f;
const gx::GxSize kFrameSize(880.0f, 520.0f);
const gx::GxPoint kPosition(480.0f, 280.0f);
const gx::GxPoint kBackPosition(-400.0f, 310.0f);
constexpr int kNormalMode = 0;
// BattleSelectCell starts a tutorial group after an unveiling only for entry kind 0.
constexpr int kEntryFromMap = 0;

gx::GxSprite* pictureOf(const char* name) {
    return gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(name));
}

gx::GxNotificationCenter* notifications() {
    return gx::GxNotificationCenter::sharedNotificationCenter();
}

}  // namespace

gx::GxLayer* BattleMapSelectView::create(gx::GxObject* args, int touchPriority) {
    auto* view = new BattleMapSelectView();
    return gx::gxAutoreleaseIfInit(view, view->init(args, touchPriority));
}

bool BattleMapSelectView::init(gx::GxObject*, int touchPriority) {
    if (!TableTouchLayer::init()) {
        return false;
    }
    // Stored before the table is built, because tableCellAtIndex derives the cards' priority from
    // it.
    m_touchPriority = touchPriority;
    DialogParts::makeModal(this, touchPriority);
    const int current = PVEManager::getInstance()->firstUncompletedCampaign();

    // The background covers the screen above the layer's place.
    gx::GxSprite* background = pictureOf("zhu_jie_mian_bei_jing.png");
    background->setPosition(gx::GxPoint(0.0f, 40.0f));
    addChild(background);
    m_backButton = CommonUtils::getButton(
        pictureOf("zhu_jie_mian_fan_hui_an.png"), pictureOf("zhu_jie_mian_fan_hui_an_down.png"),
        [this] { goBack(); }, gx::GxSize());
    m_backButton->setPosition(kBackPosition);
    // Three steps before the window's own priority, against two for the guard and one for the
    // cards: the back button lies outside the list, so behind the guard it would lose its touches.
    m_backButton->setTouchPriority(CommonUtils::priorityBefore(touchPriority, 3));
    m_backButton->setSwallowTouches(true);
    addChild(m_backButton);

    // The frame is 40 points wider and 50 higher than the list, which at 840 points shows a little
    // over four cards of 190.
    addChild(PopupPanel::insetFrame("xuan_guan_bei_jing_7.png", kFrameInset, kFrameSize));
    const gx::GxSize listSize(kListWidth, kCellHeight);
    m_table = GxTableView::create(this, listSize, gx::extension::kGxScrollViewDirectionHorizontal);
    // The window hands the list its touches.
    m_table->setTouchEnabled(false);
    forwardTouchesTo(m_table, true);
    m_table->setPosition(gx::GxPoint(-listSize.width / 2, -listSize.height / 2));
    addChild(m_table);
    // The cells are loaded before the offset is set, and the offset is set without animation, so
    // the map opens with the current chapter already in place.
    m_table->reloadData();
    m_table->setContentOffset(
        gx::GxPoint(scrollOffsetFor(placeOf(current), static_cast<int>(numberOfCellsInTableView(m_table))),
                    0.0f),
        false);

    // The cards scrolled out of the list, behind the frame, cannot be chosen: every touch outside the
    // list goes here, but those on the back button.
    m_guard = CommonUtils::ButtonNode::create(listSize);
    m_guard->setTouchPriority(CommonUtils::priorityBefore(touchPriority, 2));
    m_guard->setSwallowTouches(true);
    // Refusing a touch inside the list leaves it to the cards and the table; accepting one
    // outside, together with swallowing, keeps it from a card scrolled behind the frame.
    m_guard->setTouchBeganHandler([](CommonUtils::ButtonNode* guard, gx::GxTouch* touch, gx::GxEvent*) {
        return !guard->isTouchInside(touch);
    });
    addChild(m_guard);
    setPosition(kPosition);
    return true;
}

void BattleMapSelectView::onEnter() {
    TableTouchLayer::onEnter();
    notifications()->addObserver(this, gx::gxSelector(&BattleMapSelectView::openChapter), kChosen, nullptr);
}

void BattleMapSelectView::onExit() {
    notifications()->removeObserver(this, kChosen);
    TableTouchLayer::onExit();
}

gx::GxSize BattleMapSelectView::cellSizeForTable(GxTableView*) {
    return gx::GxSize(kCellWidth, kCellHeight);
}

unsigned int BattleMapSelectView::numberOfCellsInTableView(GxTableView*) {
    return static_cast<unsigned int>(BattlefieldTable::getInstance()->records().size());
}

// A recycled cell already holding a card only gets a new index, which saves building the card
// again. A recycled cell without one is emptied first, so that exactly one child carries kCardTag,
// the tag by which cardAt finds the card.
GxTableViewCell* BattleMapSelectView::tableCellAtIndex(GxTableView* table, unsigned int idx) {
    const int place = static_cast<int>(idx);
    GxTableViewCell* cell = table->dequeueCell();
    if (cell) {
        if (auto* card = dynamic_cast<BattleMapSelectCell*>(cell->getChildByTag(kCardTag))) {
            card->setIndex(place);
            return cell;
        }
        cell->removeAllChildren();
    } else {
        cell = GxTableViewCell::create();
    }
    BattleMapSelectCell* card = BattleMapSelectCell::create(gx::GxInteger::create(place),
                                                            CommonUtils::priorityBefore(m_touchPriority, 1));
    card->setTag(kCardTag);
    card->setPosition(gx::GxPoint(kCellWidth / 2, kCellHeight / 2));
    cell->addChild(card);
    return cell;
}

// Content moves left, so the result is zero or negative. With 10 chapters the row is 1900 points
// wide and may move by at most 1060: place 4 gives -380, while place 9 asks for 1330 and is held
// at -1060. With 4 chapters the row is 760 wide and stays at 0, and so does the place -1 of an
// unknown chapter.
float BattleMapSelectView::scrollOffsetFor(int place, int count) {
    return -std::min(std::max(0.0f, kCellWidth * count - kListWidth),
                     std::max(0.0f, (place - 2) * kCellWidth));
}

// The place is the number of entries before the id, not the id itself: with ids 1, 2 and 5, id 5
// is at place 2 and id 3 gives -1.
int BattleMapSelectView::placeOf(int chapterId) {
    int place = 0;
    for (const auto& [id, chapter] : BattlefieldTable::getInstance()->records()) {
        if (id == chapterId) {
            return place;
        }
        ++place;
    }
    return -1;
}

int BattleMapSelectView::chapterAt(int place) {
    const BattlefieldTable::Records& chapters = BattlefieldTable::getInstance()->records();
    // The range is checked first because std::next must not step outside the records, and the end
    // has no entry to read.
    if (place < 0 || place >= static_cast<int>(chapters.size())) {
        return -1;
    }
    return std::next(chapters.begin(), place)->first;
}

BattleMapSelectCell* BattleMapSelectView::cardAt(int place) const {
    // placeOf answers -1 for an unknown chapter, which the cast below would turn into a huge
    // unsigned index.
    if (place < 0) {
        return nullptr;
    }
    GxTableViewCell* cell = m_table->cellAtIndex(static_cast<unsigned int>(place));
    return cell ? dynamic_cast<BattleMapSelectCell*>(cell->getChildByTag(kCardTag)) : nullptr;
}

void BattleMapSelectView::onResume(gx::GxObject* result) {
    auto* list = dynamic_cast<gx::GxArray*>(result);
    gx::GxBool* opened = list ? CommonUtils::argumentAt<gx::GxBool>(list, 0) : nullptr;
    gx::GxInteger* chapter = list ? CommonUtils::argumentAt<gx::GxInteger>(list, 1) : nullptr;
    // A missing list, a missing or false flag and a missing id all end here, so a stage window
    // that closes without opening a chapter leaves the cards as they are.
    if (!opened || !opened->getValue() || !chapter) {
        return;
    }
    if (BattleMapSelectCell* card = cardAt(placeOf(chapter->getValue()))) {
        card->playUnlock();
    }
}

void BattleMapSelectView::openChapter(gx::GxObject* index) {
    auto* place = dynamic_cast<gx::GxInteger*>(index);
    // A second card chosen before the stages cover the map changes nothing.
    if (!place || !CommonUtils::isTopWindow(this)) {
        return;
    }
    const int chapterId = chapterAt(place->getValue());
    const BattlefieldRecord* chapter = BattlefieldTable::getInstance()->find(chapterId);
    if (!chapter) {
        return;
    }
    const int next = PVEManager::getInstance()->nextStageOfCampaign(chapterId);
    const std::vector<int>& stages = chapter->getBattleList();
    const auto at = std::find(stages.begin(), stages.end(), next);
    // The stage window is told a position in the normal list, not a stage id: with stages 11, 12
    // and 13 and 12 next, it is 1. When the next stage is not in that list, the first one is used.
    const int position = at == stages.end() ? 0 : static_cast<int>(at - stages.begin());
    gx::GxArray* args = gx::GxArray::create();
    // The order is the argument layout: chapter id, mode, stage position, entry kind.
    for (const int value : {chapterId, kNormalMode, position, kEntryFromMap}) {
        args->addObject(gx::GxInteger::create(value));
    }
    WindowManager::getInstance()->pushWindowHidingTop(&BattleSelectView::create, args);
}

void BattleMapSelectView::goBack() {
    CommonUtils::closeWindowIfTop(this);
    GameGuideManager::getInstance()->trigger("select");
}
