/*
 * Passes the layer's touches to one table view by calling its handlers directly. With no table
 * set, touches are still claimed but go nowhere. Only moves can be held back; the other phases go
 * through, so the table sees each touch begin and finish.
 */
#include "Classes/ui/TableTouchLayer.h"

#include "Classes/shell/GameGuideManager.h"
#include "extensions/scrollview/GxTableView.h"

void TableTouchLayer::forwardTouchesTo(gx::extension::GxTableView* table, bool stillDuringTutorial) {
    m_forwardTable = table;
    m_stillDuringTutorial = stillDuringTutorial;
}

bool TableTouchLayer::touchBegan(gx::GxTouch* touch, gx::GxEvent* event) {
    if (m_forwardTable) {
        m_forwardTable->touchBegan(touch, event);
    }
    return true;
}

void TableTouchLayer::touchMoved(gx::GxTouch* touch, gx::GxEvent* event) {
    // Asked afresh at each move, so scrolling returns once the step is gone; no guide instance
    // counts as no step.
    const GameGuideManager* guide = GameGuideManager::getExistingInstance();
    const bool still = m_stillDuringTutorial && guide && guide->isGuideLayerShown();
    if (m_forwardTable && !still) {
        m_forwardTable->touchMoved(touch, event);
    }
}

void TableTouchLayer::touchEnded(gx::GxTouch* touch, gx::GxEvent* event) {
    if (m_forwardTable) {
        m_forwardTable->touchEnded(touch, event);
    }
}

void TableTouchLayer::touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) {
    if (m_forwardTable) {
        m_forwardTable->touchCancelled(touch, event);
    }
}
