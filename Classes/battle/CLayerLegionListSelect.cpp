/*
 * Fills a scrolling strip with the current formation's positions and passes a tapped one on to the
 * general selector. onEnter takes a copy of the positions, and the table callbacks and the tap
 * handler work from that copy, so a row number means the same position in all of them. The scroll
 * distance makes a round trip through CFormationConfig: onPositionTapped stores it before the
 * selector opens, and onEnter reads it back.
 */
#include "Classes/battle/CLayerLegionListSelect.h"

#include <algorithm>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/CLayerGeneralSelector.h"
#include "Classes/battle/GeneralLockStore.h"
#include "Classes/battle/LegionGeneralCell.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/WindowManager.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "extensions/scrollview/GxTableView.h"

namespace {

// The cards' own handlers sit one below the strip's.
constexpr int kStripBelowWindow = 201;
// Both steps are subtracted from the window's priority: with a window at -500 the cards get -700
// and the strip listens at -701.
constexpr int kCardsBelowWindow = 200;
constexpr int kChangeButtonMode = 1;

}  // namespace

CLayerLegionListSelect* CLayerLegionListSelect::create(int touchPriority) {
    auto* layer = new CLayerLegionListSelect();
    return gx::gxAutoreleaseIfInit(layer, layer->init(touchPriority));
}

bool CLayerLegionListSelect::init(int touchPriority) {
    if (!initStrip()) {
        return false;
    }
    m_touchPriority = touchPriority;
    return true;
}

void CLayerLegionListSelect::onEnter() {
    GxLayer::onEnter();
    m_positions.clear();
    LegionFormation* legion = CFormationConfig::getInstance()->getCurrentFormation();
    // Padding comes before the copy, so that the added positions get cards too.
    legion->padPositions();
    legion->copyPositions(m_positions);

    // Held to the strip's length before it becomes whole points: a saved value of any size (or none that
    // is a number) can neither overflow the conversion nor move the cards out of reach.
    const double saved = CFormationConfig::getInstance()->getListOffset();
    const double length = static_cast<double>(m_positions.size()) * LegionGeneralCell::kWidth;
    const int distance = static_cast<int>(saved > 0.0 ? std::min(saved, length) : 0.0);
    if (distance != 0) {
        // The store keeps a positive distance while the table's offset runs negative: a saved
        // 120.7 is cut to 120 and becomes an offset of -120, provided the cards together are
        // longer than that.
        getTableView()->setContentOffsetInDuration(gx::GxPoint(static_cast<float>(-distance), 0.0f), 0.0f);
    }
    getTableView()->reloadData();
    listenAt(m_touchPriority - kStripBelowWindow);
}

gx::extension::GxTableViewCell* CLayerLegionListSelect::tableCellAtIndex(gx::extension::GxTableView* table,
                                                                         unsigned int idx) {
    const int row = static_cast<int>(idx);
    LegionGeneralCell* card = LegionGeneralCell::create(
        row, m_touchPriority - kCardsBelowWindow,
        gx::GxCallFuncO::create(this, gx::gxSelector(&CLayerLegionListSelect::onPositionTapped),
                                gx::GxInteger::create(row)),
        kChangeButtonMode);
    // A row past the copied positions counts as general 0 and gets an empty card.
    const int generalId = idx < m_positions.size() ? m_positions[idx].getGeneralId() : 0;
    if (generalId != 0) {
        card->updateCell(generalId, row == 0 ? 1 : 0);
    } else {
        card->setEmpty(0);
    }
    return cellFor(table, card);
}

unsigned int CLayerLegionListSelect::numberOfCellsInTableView(gx::extension::GxTableView*) {
    return static_cast<unsigned int>(m_positions.size());
}

void CLayerLegionListSelect::onPositionTapped(gx::GxObject* row) {
    auto* index = dynamic_cast<gx::GxInteger*>(row);
    if (!index || index->getValue() < 0 || static_cast<size_t>(index->getValue()) >= m_positions.size()) {
        return;
    }
    const int position = index->getValue();
    CAudio::getInstance()->playEffect("click_normal");
    GeneralLockStore::getInstance()->setLock(static_cast<unsigned int>(position), 2);
    // The sign is turned back here, so an offset of -120 is saved as 120, the form onEnter
    // expects.
    CFormationConfig::getInstance()->setListOffset(
        -static_cast<double>(getTableView()->getContentOffset().x));
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(gx::GxInteger::create(position));
    args->addObject(gx::GxInteger::create(stringToInt(m_positions[position].slots[0].code)));
    WindowManager::getInstance()->pushWindow(&CLayerGeneralSelector::create, args);
}
