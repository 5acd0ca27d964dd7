/*
 * Shows the grid box through a scroll view and routes touches to it. The grid box is made first,
 * since its height sets where the scroll view opens. On stage, the scroll view is asked before the
 * page, while this layer listens at priority 1 for what nothing else claimed. m_forwarding records
 * whether the grid box took the current touch, so its moves and end follow the same choice.
 */
#include "Classes/quests/CLayerEventEntranceScrollView.h"

#include "Classes/quests/CLayerEventEntranceGridBox.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "extensions/scrollview/GxScrollView.h"

namespace {

// After every window control: only what nothing else claimed reaches it.
constexpr int kOwnPriority = 1;

}  // namespace

CLayerEventEntranceScrollView* CLayerEventEntranceScrollView::create(int touchPriority) {
    auto* layer = new CLayerEventEntranceScrollView();
    return gx::gxAutoreleaseIfInit(layer, layer->init(touchPriority));
}

bool CLayerEventEntranceScrollView::init(int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_pagePriority = touchPriority;
    m_forwarding = false;
    m_container = CLayerEventEntranceGridBox::create(touchPriority);
    if (!m_container) {
        return false;
    }
    m_scrollView = gx::extension::GxScrollView::create(gx::GxSize(kViewWidth, kViewHeight), m_container);
    if (!m_scrollView) {
        return false;
    }
    m_scrollView->setDirection(gx::extension::kGxScrollViewDirectionVertical);
    // Tall content gives a negative offset: a grid box 2000 high opens at 580 - 2000 = -1420,
    // which shows its top instead of its bottom.
    m_scrollView->setContentOffset(gx::GxPoint(0.0f, kTopOffset - m_container->getContentSize().height),
                                   false);
    m_scrollView->updateInset();
    m_scrollView->setDelegate(this);
    m_scrollView->setPosition(gx::GxPointZero);
    addChild(m_scrollView);
    return true;
}

void CLayerEventEntranceScrollView::onEnter() {
    GxLayer::onEnter();
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kOwnPriority, true);
    m_scrollView->setTouchPriority(CommonUtils::priorityBefore(m_pagePriority, 1));
}

void CLayerEventEntranceScrollView::onExit() {
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    // Cleared here too, so a touch cut short by leaving the stage is not forwarded after the next
    // entry.
    m_forwarding = false;
    GxLayer::onExit();
}

bool CLayerEventEntranceScrollView::touchBegan(gx::GxTouch* touch, gx::GxEvent* event) {
    const gx::GxRect box = CommonUtils::boxInParent(m_scrollView, m_container);
    // A touch outside the grid box's rectangle never reaches it and is not claimed.
    m_forwarding = box.containsPoint(convertTouchToNodeSpace(touch)) && m_container->touchBegan(touch, event);
    return m_forwarding;
}

void CLayerEventEntranceScrollView::touchMoved(gx::GxTouch* touch, gx::GxEvent* event) {
    if (m_forwarding) {
        m_container->touchMoved(touch, event);
    }
}

void CLayerEventEntranceScrollView::touchEnded(gx::GxTouch* touch, gx::GxEvent* event) {
    if (m_forwarding) {
        m_container->touchEnded(touch, event);
    }
    m_forwarding = false;
}
