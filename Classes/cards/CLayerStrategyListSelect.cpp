/*
 * Filters the owned cards by slot category into m_strategyIds and serves them to a horizontal
 * table as its data source. Each cell's avatar carries its index, and a tap comes back through
 * onStrategySelected, which turns the index into an id, posts it and shows the detail window. That
 * window is a child of the running scene and not of this layer, so the list must remove it itself
 * when it enters, leaves or is destroyed.
 */
#include "Classes/cards/CLayerStrategyListSelect.h"

#include "Classes/base/GameListener.h"
#include "Classes/base/TextUtils.h"
#include "Classes/cards/CLayerStratDetailWindow.h"
#include "Classes/cards/CLayerStrategyAvatar.h"
#include "Classes/cards/StrategyItems.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxInteger.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/nodes/GxScene.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"

namespace {

const gx::GxSize kViewSize(516.0f, 100.0f);
const gx::GxSize kCellSize(98.0f, 98.0f);
const gx::GxPoint kDetailPosition(204.0f, 282.0f);

}  // namespace

CLayerStrategyListSelect* CLayerStrategyListSelect::create() {
    auto* list = new CLayerStrategyListSelect();
    return gx::gxAutoreleaseIfInit(list, list->init());
}

// Destroying the layer frees its own children, but the detail window hangs on the scene and needs
// its own removal.
CLayerStrategyListSelect::~CLayerStrategyListSelect() {
    removeDetailWindow();
}

bool CLayerStrategyListSelect::init() {
    if (!GxLayer::init()) {
        return false;
    }
    // Without a table init fails, because the touch handlers and showStrategies use m_tableView
    // unchecked.
    m_tableView = CommonUtils::addHorizontalTable(this, this, this, kViewSize);
    return m_tableView != nullptr;
}

void CLayerStrategyListSelect::showStrategies(const std::vector<int>& owned, int slotType, int selectedId,
                                              int touchPriority) {
    // The selection and the priority must be in place before reloadData, since tableCellAtIndex
    // reads them for the cells it builds.
    m_selectedId = selectedId;
    m_slotType = slotType;
    m_avatarPriority = touchPriority;
    m_strategyIds.clear();
    for (const int id : owned) {
        if (slotType == 0 || StrategyItems::category(id) == slotType) {
            m_strategyIds.push_back(id);
        }
    }
    m_tableView->reloadData();
}

void CLayerStrategyListSelect::onStrategySelected(gx::GxObject* index) {
    const auto* boxed = dynamic_cast<gx::GxInteger*>(index);
    // The sign is tested before the cast, as a negative index would turn into a huge size_t. An
    // index outside the shown ids is ignored.
    if (!boxed || boxed->getValue() < 0 || static_cast<size_t>(boxed->getValue()) >= m_strategyIds.size()) {
        return;
    }
    m_selectedId = m_strategyIds[boxed->getValue()];
    GameListener::postEvent(CLayerStrategyAvatar::kEventSelected, intToString(m_selectedId));
    showDetailWindow(m_selectedId);
    GameGuideManager::getInstance()->trigger("select");
}

void CLayerStrategyListSelect::onEnter() {
    GxLayer::onEnter();
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
    m_registered = true;
    removeDetailWindow();
}

void CLayerStrategyListSelect::onExit() {
    removeDetailWindow();
    // The flag pairs each removal with a registration made in onEnter.
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    GxLayer::onExit();
}

bool CLayerStrategyListSelect::touchBegan(gx::GxTouch* touch, gx::GxEvent* event) {
    m_tableView->touchBegan(touch, event);
    return true;
}

void CLayerStrategyListSelect::touchMoved(gx::GxTouch* touch, gx::GxEvent* event) {
    // During a tutorial step the row stays where the step points.
    const GameGuideManager* guide = GameGuideManager::getExistingInstance();
    // With no guide manager there is no step to protect, so the row scrolls.
    if (!guide || !guide->isGuideLayerShown()) {
        m_tableView->touchMoved(touch, event);
    }
}

void CLayerStrategyListSelect::touchEnded(gx::GxTouch* touch, gx::GxEvent* event) {
    m_tableView->touchEnded(touch, event);
}

gx::GxSize CLayerStrategyListSelect::cellSizeForTable(gx::extension::GxTableView*) {
    return kCellSize;
}

unsigned int CLayerStrategyListSelect::numberOfCellsInTableView(gx::extension::GxTableView*) {
    return static_cast<unsigned int>(m_strategyIds.size());
}

gx::extension::GxTableViewCell* CLayerStrategyListSelect::tableCellAtIndex(gx::extension::GxTableView* table,
                                                                           unsigned int index) {
    // A recycled cell holds another strategy's avatar: a fresh one is simpler than emptying it.
    table->dequeueCell();
    gx::extension::GxTableViewCell* cell = gx::extension::GxTableViewCell::create();
    // An index past the end gives id 0, which the next line never treats as selected, even though
    // m_selectedId is also 0 while nothing is picked.
    const int id = index < m_strategyIds.size() ? m_strategyIds[index] : 0;
    const bool selected = id != 0 && id == m_selectedId;
    CLayerStrategyAvatar* avatar = CLayerStrategyAvatar::create(
        id, m_avatarPriority, selected,
        gx::GxCallFuncO::create(this, gx::gxSelector(&CLayerStrategyListSelect::onStrategySelected),
                                gx::GxInteger::create(static_cast<int>(index))));
    if (avatar) {
        avatar->setPosition(gx::GxPoint(0.0f, 0.0f));
        cell->addChild(avatar);
    }
    // Building the selected cell opens its detail window, so a slot that already holds a strategy
    // shows the details without a tap.
    if (selected) {
        showDetailWindow(id);
    }
    return cell;
}

// The old window goes first, so if no new one can be made none is left showing the former card.
void CLayerStrategyListSelect::showDetailWindow(int strategyId) {
    removeDetailWindow();
    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    CLayerStratDetailWindow* window = CLayerStratDetailWindow::create(strategyId);
    if (!scene || !window) {
        return;
    }
    window->setPosition(kDetailPosition);
    scene->addChild(window, kDetailZOrder);
    gx::gxAssignRetained(m_detailWindow, window);
}

void CLayerStrategyListSelect::removeDetailWindow() {
    // The list's own reference keeps the window alive while it is taken off the scene; the release
    // then also clears the pointer, so a second call does nothing.
    if (m_detailWindow) {
        m_detailWindow->removeFromParentAndCleanup(true);
        gx::gxReleaseNull(m_detailWindow);
    }
}
