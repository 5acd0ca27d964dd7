/*
 * Gives the legion strips their table and passes touches on to it. A derived strip calls initStrip
 * first, because the touch methods use the table without a test, then listenAt to receive touches;
 * onExit ends the listening.
 */
#include "Classes/battle/LegionStrip.h"

#include "Classes/battle/LegionGeneralCell.h"
#include "Classes/shell/GameGuideManager.h"
#include "engine/GxDirector.h"
#include "engine/input/GxTouchDispatcher.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"

void LegionStrip::onExit() {
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    GxLayer::onExit();
}

bool LegionStrip::touchBegan(gx::GxTouch* touch, gx::GxEvent* event) {
    m_tableView->touchBegan(touch, event);
    return true;
}

void LegionStrip::touchMoved(gx::GxTouch* touch, gx::GxEvent* event) {
    // A shown guide holds back just the moves. The begin and the end still reach the table, so it
    // sees each touch start and finish.
    if (!GameGuideManager::getInstance()->isGuideLayerShown()) {
        m_tableView->touchMoved(touch, event);
    }
}

void LegionStrip::touchEnded(gx::GxTouch* touch, gx::GxEvent* event) {
    m_tableView->touchEnded(touch, event);
}

gx::GxSize LegionStrip::cellSizeForTable(gx::extension::GxTableView*) {
    return gx::GxSize(LegionGeneralCell::kWidth, LegionGeneralCell::kHeight);
}

bool LegionStrip::initStrip() {
    if (!GxLayer::init()) {
        return false;
    }
    m_tableView = gx::extension::GxTableView::create(this, gx::GxSize(kViewWidth, kViewHeight),
                                                     gx::extension::kGxScrollViewDirectionHorizontal);
    // The table must not listen for itself, or its own handler would scroll past the guide test in
    // touchMoved.
    m_tableView->setTouchEnabled(false);
    m_tableView->setPosition(gx::GxPointZero);
    m_tableView->setVerticalFillOrder(gx::extension::kGxTableViewFillBottomUp);
    addChild(m_tableView);
    return true;
}

void LegionStrip::listenAt(int priority) {
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, priority, false);
}

gx::extension::GxTableViewCell* LegionStrip::cellFor(gx::extension::GxTableView* table,
                                                     LegionGeneralCell* card) {
    // The result is dropped on purpose: the call takes a recycled cell out of the table's store,
    // where unused ones would otherwise gather.
    table->dequeueCell();
    auto* cell = new gx::extension::GxTableViewCell();
    cell->autorelease();
    cell->addChild(card);
    return cell;
}
