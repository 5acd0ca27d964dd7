/*
 * Turns the bag's owned generals and fragments into rows and shows them as recycled columns of a
 * horizontal table. On entry the rows are rebuilt, the table reloads from them and the saved
 * scroll position is put back, in that order. Ids, states, content pointers and row numbers lie in
 * parallel vectors, so one index means the same row in each of them. A click carries only its row
 * number, and onCellClicked looks up the general and state there to choose between summon,
 * training page and fragment sources. A confirmed summon goes out through CExchangeManager,
 * followed by the event that announces it.
 */
#include "Classes/cards/CLayerGeneralHandbookListSel.h"

#include <algorithm>

#include "Classes/base/GameListener.h"
#include "Classes/base/TextUtils.h"
#include "Classes/cards/CLayerTrainSecPage.h"
#include "Classes/cards/HandbookGeneralCell.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CExchangeManager.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/CItem.h"
#include "Classes/data/ExchangeTable.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/ScreenDoors.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxFloat.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "extensions/scrollview/GxTableViewCell.h"

namespace {

using gx::extension::GxTableView;
using gx::extension::GxTableViewCell;

// The training page opens this far before the list.
constexpr int kPageBefore = 100;
constexpr const char* kSummonFailed = "召唤失败";
// The tag of a table cell's HandbookGeneralCell.
constexpr int kContentTag = 1;

// Asks only a guide manager that already exists; with none, no step counts as shown.
bool tutorialStepShown() {
    const GameGuideManager* guide = GameGuideManager::getExistingInstance();
    return guide && guide->isGuideLayerShown();
}

}  // namespace

CLayerGeneralHandbookListSel* CLayerGeneralHandbookListSel::create(int touchPriority) {
    auto* list = new CLayerGeneralHandbookListSel();
    return gx::gxAutoreleaseIfInit(list, list->init(touchPriority));
}

bool CLayerGeneralHandbookListSel::init(int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    setTouchPriority(touchPriority + 1);
    m_tableView = CommonUtils::addHorizontalTable(this, this, this, gx::GxSize(kViewWidth, kViewHeight));
    // The other methods use m_tableView without a null check, so a list without its table must
    // fail here.
    return m_tableView != nullptr;
}

// Sorts generals into three groups, then lays them end to end. The owned map must be filled first,
// because the fragment loop uses it to leave out generals already owned; being keyed by id, it
// also gives the owned rows their order and drops duplicates.
void CLayerGeneralHandbookListSel::rebuildRows() {
    const BagManager* bag = BagManager::getInstance();
    std::vector<int> owned;
    std::vector<int> unused;
    bag->splitGeneralsByCondition(owned, unused, "0", 0);
    m_ownedGenerals.clear();
    for (const int id : owned) {
        const CGeneral* general = GeneralTable::getInstance()->find(id);
        m_ownedGenerals[id] = general ? general->getFragId() : 0;
    }

    std::vector<int> enough;
    std::vector<int> short_;
    std::vector<int> fragments;
    bag->collectItemsOfType(kItemTypeFragment, fragments);
    for (const int fragmentId : fragments) {
        const CItem* fragment = ItemTable::getInstance()->find(fragmentId);
        // The fragment's item value is read as the id of the general it belongs to; an unknown
        // fragment gives 0, and the row is made only if that id is in the general table.
        const int generalId = fragment ? stringToInt(fragment->getItemValue()) : 0;
        const CGeneral* general = GeneralTable::getInstance()->find(generalId);
        if (!general || m_ownedGenerals.count(generalId) > 0) {
            continue;
        }
        // With 30 fragments needed, 30 held makes the general summonable, 29 leaves him
        // collecting, and 0 gives him no row.
        const int held = bag->getItemCount(fragmentId);
        if (held == 0) {
            continue;
        }
        (held >= general->getFragsNeedToSummon() ? enough : short_).push_back(generalId);
    }

    m_generalIds = enough;
    // States are filled in step with the ids. With 2 summonable, 3 owned and 4 collecting
    // generals, this sets entries 0-1, the loop appends 2-4, and the later resize to 9 gives only
    // the new entries 5-8 the collecting state.
    m_states.assign(enough.size(), HandbookGeneralCell::kSummonable);
    for (const auto& entry : m_ownedGenerals) {
        m_generalIds.push_back(entry.first);
        m_states.push_back(HandbookGeneralCell::kOwned);
    }
    m_generalIds.insert(m_generalIds.end(), short_.begin(), short_.end());
    m_states.resize(m_generalIds.size(), HandbookGeneralCell::kCollecting);
    // Contents of the former rows are forgotten before the table reloads. Row numbers survive the
    // resize, since entry i holds the value i whatever general stands there.
    m_cells.assign(m_generalIds.size(), nullptr);
    m_rowNumbers.resize(m_generalIds.size());
}

gx::GxSize CLayerGeneralHandbookListSel::cellSizeForTable(GxTableView*) {
    return gx::GxSize(kCellWidth, kCellHeight);
}

unsigned int CLayerGeneralHandbookListSel::numberOfCellsInTableView(GxTableView*) {
    return static_cast<unsigned int>(m_generalIds.size());
}

GxTableViewCell* CLayerGeneralHandbookListSel::tableCellAtIndex(GxTableView* table, unsigned int index) {
    // A recycled column keeps its nodes and is only told the row it shows now.
    GxTableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = GxTableViewCell::create();
    }
    cell->setIdx(index);
    auto* content = dynamic_cast<HandbookGeneralCell*>(cell->getChildByTag(kContentTag));
    // An index past the rows still gets a cell, with any content left from its earlier row hidden.
    if (index >= m_generalIds.size()) {
        if (content) {
            content->setVisible(false);
        }
        return cell;
    }
    // The cell let its last action go when it left the table.
    const gx::GxRetainRef click = clickFor(index);
    // The raw pointer is good only while click holds the action, which is why click lives to the
    // end of the method.
    auto* onClick = static_cast<gx::GxCallFuncO*>(click.get());
    if (content) {
        content->setIndex(static_cast<int>(index));
        content->setOnClick(onClick);
        content->setVisible(true);
    } else {
        content = HandbookGeneralCell::create(static_cast<int>(index), getTouchPriority(), onClick);
        content->setPosition(gx::GxPoint(0.0f, 0.0f));
        cell->addChild(content, 0, kContentTag);
    }
    // Kept until tableCellWillRecycle clears it, so getCell returns null for a row that has left
    // the table.
    m_cells[index] = content;
    if (m_generalIds[index] != 0) {
        content->setGeneral(m_generalIds[index], m_states[index]);
    } else {
        content->setVisible(false);
    }
    return cell;
}

// Grows the row numbers before taking a reference into them, as a resize afterwards could leave
// that reference dangling.
gx::GxRetainRef CLayerGeneralHandbookListSel::clickFor(unsigned int index) {
    if (m_rowNumbers.size() <= index) {
        m_rowNumbers.resize(index + 1);
    }
    gx::GxRetainRef& number = m_rowNumbers[index];
    if (!number) {
        number = gx::GxInteger::create(static_cast<int>(index));
    }
    if (m_spareClicks.empty()) {
        return gx::GxCallFuncO::create(this, gx::gxSelector(&CLayerGeneralHandbookListSel::onCellClicked),
                                       number.get());
    }
    gx::GxRetainRef spare = std::move(m_spareClicks.back());
    m_spareClicks.pop_back();
    auto* action = static_cast<gx::GxCallFuncO*>(spare.get());
    // A spare gets its target and row again but not its selector, so m_spareClicks may hold only
    // actions first made by this method.
    action->initWithTarget(this);
    action->setObject(number.get());
    return spare;
}

void CLayerGeneralHandbookListSel::tableCellWillRecycle(GxTableView*, GxTableViewCell* cell) {
    auto* content = dynamic_cast<HandbookGeneralCell*>(cell->getChildByTag(kContentTag));
    if (gx::GxCallFuncO* action = content ? content->getOnClick() : nullptr) {
        action->initWithTarget(nullptr);
        m_spareClicks.emplace_back(action);
    }
    // The rows may have shrunk since this cell was filled: a column of row 9 can be recycled after
    // a rebuild to 7 rows, and its index then lies outside m_cells.
    if (cell->getIdx() < m_cells.size()) {
        m_cells[cell->getIdx()] = nullptr;
    }
}

HandbookGeneralCell* CLayerGeneralHandbookListSel::getCell(unsigned int index) const {
    return index < m_cells.size() ? m_cells[index] : nullptr;
}

// The row is resolved at the moment of the tap, against the current vectors; a missing, negative
// or too large number is ignored.
void CLayerGeneralHandbookListSel::onCellClicked(gx::GxObject* object) {
    const auto* boxed = dynamic_cast<gx::GxInteger*>(object);
    if (!boxed || boxed->getValue() < 0 || static_cast<size_t>(boxed->getValue()) >= m_generalIds.size()) {
        return;
    }
    const size_t index = static_cast<size_t>(boxed->getValue());
    const int generalId = m_generalIds[index];
    CAudio::getInstance()->playEffect("click_normal");
    WindowManager* windows = WindowManager::getInstance();
    const CGeneral* general = GeneralTable::getInstance()->find(generalId);
    switch (m_states[index]) {
        case HandbookGeneralCell::kSummonable: {
            // Remembered here because the dialog's confirm action passes no argument to
            // onSummonConfirmed.
            m_summonGeneralId = generalId;
            const std::string name = general ? general->getName() : std::string();
            windows->pushWindow(
                &CLayerConfirmationDialog::create,
                gx::makeArray(gx::GxString::create("已有足够" + name + "碎片，是否召唤#召唤确认"),
                              gx::GxCallFunc::create(
                                  this, gx::gxSelector(&CLayerGeneralHandbookListSel::onSummonConfirmed))));
            break;
        }
        case HandbookGeneralCell::kOwned: {
            // Read before the page is pushed, then stored as the first element of an array, the
            // form onEnter expects.
            const float offset = m_tableView->getContentOffset().x;
            windows->pushWindow(&CLayerTrainSecPage::create,
                                gx::makeArray(gx::GxInteger::create(generalId),
                                              gx::GxInteger::create(CommonUtils::priorityBefore(
                                                  getTouchPriority(), kPageBefore))));
            windows->setObject(kOffsetKey, gx::makeArray(gx::GxFloat::create(offset)));
            break;
        }
        default:
            ScreenDoors::openItemSources(general ? general->getFragId() : 0);
            break;
    }
}

// Finds the card item under the general's own id and sends its recipe. m_summonSent is not set
// back in this class, so one list sends at most one request.
void CLayerGeneralHandbookListSel::onSummonConfirmed() {
    if (m_summonSent) {
        return;
    }
    const CItem* card = ItemTable::getInstance()->find(m_summonGeneralId);
    const int recipe = card ? card->getExchangeId() : 0;
    // A missing card gives recipe 0 and ends here too if the table has no such recipe. The sent
    // flag is still false, so the player can try again.
    if (!ExchangeTable::getInstance()->findByExchangeId(recipe)) {
        // Nothing the server could make: no request, and the handbook was never locked.
        WindowManager::getInstance()->showToast(kSummonFailed);
        return;
    }
    // Set before the request and the event, so a confirmation arriving during either call is
    // already turned away.
    m_summonSent = true;
    CExchangeManager::getInstance()->exchange(recipe, 1, false);
    GameListener::postEvent(kEventSummonSent, "0");
}

// The rows must be ready before reloadData, which asks for their count and cells; the offset comes
// last because it is a position within the reloaded content.
void CLayerGeneralHandbookListSel::onEnter() {
    GxLayer::onEnter();
    rebuildRows();
    m_tableView->reloadData();
    if (auto* saved = dynamic_cast<gx::GxArray*>(WindowManager::getInstance()->getObject(kOffsetKey))) {
        if (auto* offset = CommonUtils::argumentAt<gx::GxFloat>(saved, 0)) {
            m_tableView->setContentOffset(gx::GxPoint(offset->getValue(), 0.0f), false);
        }
    }
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                                false);
    m_registered = true;
}

void CLayerGeneralHandbookListSel::onExit() {
    // Removes the touch delegate only if onEnter added it, and clears the flag so that each
    // registration is undone once.
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    GxLayer::onExit();
}

// Claims the touch even outside the table's view, but tells the table only of one that begins
// inside it.
bool CLayerGeneralHandbookListSel::touchBegan(gx::GxTouch* touch, gx::GxEvent* event) {
    if (m_tableView->getViewRect().containsPoint(touch->getLocation())) {
        m_tableView->touchBegan(touch, event);
    }
    return true;
}

void CLayerGeneralHandbookListSel::touchMoved(gx::GxTouch* touch, gx::GxEvent* event) {
    // During a tutorial step the list stays where the step points.
    if (!tutorialStepShown()) {
        m_tableView->touchMoved(touch, event);
    }
}

// Unlike moves, the end is passed on during a tutorial step too, so a touch the table was given is
// also finished there.
void CLayerGeneralHandbookListSel::touchEnded(gx::GxTouch* touch, gx::GxEvent* event) {
    m_tableView->touchEnded(touch, event);
}

void CLayerGeneralHandbookListSel::touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) {
    m_tableView->touchCancelled(touch, event);
}
