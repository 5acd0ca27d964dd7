#include "Classes/battle/CLayerLegionGeneralList.h"

#include "Classes/base/GameListener.h"
#include "Classes/base/TextUtils.h"
#include "Classes/battle/LegionGeneralCell.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/WindowManager.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxRetainRef.h"
#include "extensions/scrollview/GxTableView.h"

namespace {

constexpr int kStripBelowList = 201;
constexpr int kChooseButtonMode = 2;

}  // namespace

CLayerLegionGeneralList* CLayerLegionGeneralList::create(const std::vector<int>& generalIds,
                                                         const std::vector<int>& flags,
                                                         const std::string& positionText, int priority) {
    auto* strip = new CLayerLegionGeneralList();
    return gx::gxAutoreleaseIfInit(strip, strip->init(generalIds, flags, positionText, priority));
}

bool CLayerLegionGeneralList::init(const std::vector<int>& generalIds, const std::vector<int>& flags,
                                   const std::string& positionText, int priority) {
    if (!initStrip()) {
        return false;
    }
    m_generalIds = generalIds;
    m_flags = flags;
    // One card per flag: ids past the flags have no card, flags past the ids a card of general 0.
    m_generalIds.resize(m_flags.size(), 0);
    m_positionText = positionText;
    m_listPriority = priority - 1;
    std::vector<LegionPosition> positions;
    CFormationConfig::getInstance()->getCurrentFormation()->copyPositions(positions);
    const int position = stringToInt(positionText);
    m_currentGeneral = position >= 0 && static_cast<size_t>(position) < positions.size()
                           ? positions[position].getGeneralId()
                           : 0;

    return true;
}

void CLayerLegionGeneralList::onEnter() {
    GxLayer::onEnter();
    getTableView()->reloadData();
    listenAt(m_listPriority - kStripBelowList);
}

gx::extension::GxTableViewCell* CLayerLegionGeneralList::tableCellAtIndex(gx::extension::GxTableView* table,
                                                                          unsigned int idx) {
    const int index = static_cast<int>(idx);
    LegionGeneralCell* card = LegionGeneralCell::create(
        index, m_listPriority,
        gx::GxCallFuncO::create(this, gx::gxSelector(&CLayerLegionGeneralList::onGeneralTapped),
                                gx::GxInteger::create(index)),
        kChooseButtonMode);
    const int generalId = idx < m_generalIds.size() ? m_generalIds[idx] : 0;
    if (!CFormationConfig::getInstance()->getCurrentFormation()->hasNoGeneral(generalId)) {
        card->setButtonDisabled();
    }
    card->updateCell(generalId, 0);
    if (generalId == m_currentGeneral) {
        card->showSelectedMark();
    }
    return cellFor(table, card);
}

unsigned int CLayerLegionGeneralList::numberOfCellsInTableView(gx::extension::GxTableView*) {
    // Cards exist only while the strip is on screen: a card holds its action, which holds the strip, until
    // it leaves the screen, so a card made for a strip that never showed would keep both alive.
    return isRunning() ? static_cast<unsigned int>(m_flags.size()) : 0;
}

void CLayerLegionGeneralList::onGeneralTapped(gx::GxObject* card) {
    auto* index = dynamic_cast<gx::GxInteger*>(card);
    if (!index || index->getValue() < 0 || static_cast<size_t>(index->getValue()) >= m_generalIds.size()) {
        return;
    }
    const int generalId = m_generalIds[index->getValue()];
    const LegionFormation* legion = CFormationConfig::getInstance()->getCurrentFormation();
    if (!legion->hasNoGeneral(generalId)) {
        WindowManager::getInstance()->showToast(kBusyToast);
        return;
    }
    if (static_cast<long long>(BagManager::getInstance()->getItemCount(generalId)) -
            legion->countTroop(generalId) <=
        0) {
        return;
    }
    CAudio::getInstance()->playEffect("click_normal");
    const std::string choice = m_positionText + "#" + intToString(generalId);
    // The listener may rebuild the editor: the strip is held until the pick is over, and nothing of it is
    // read once the selector has been closed.
    const gx::GxRetainRef self(this);
    GameListener::postEvent(kChosenEvent, choice);
    WindowManager::getInstance()->popWindow(nullptr);
}
