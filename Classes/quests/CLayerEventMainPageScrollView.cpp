/*
 * Builds the event card and puts it in a vertical scroll view as the scrolled container, so the
 * card's own content height decides how far it can scroll. While on stage, the layer is also a
 * touch delegate of its own: it claims touches that begin on the card and hands them on to the
 * card's handlers. The card must exist before the scroll view, and both before the layer enters
 * the stage.
 */
#include "Classes/quests/CLayerEventMainPageScrollView.h"

#include "Classes/quests/CLayerEventMainPageGridBox.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"

CLayerEventMainPageScrollView* CLayerEventMainPageScrollView::create(int touchPriority) {
    auto* layer = new CLayerEventMainPageScrollView();
    return gx::gxAutoreleaseIfInit(layer, layer->init(touchPriority));
}

bool CLayerEventMainPageScrollView::init(int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    m_forwarding = false;
    m_container = CLayerEventMainPageGridBox::create(touchPriority);
    // The card's create gives null when its init fails, and this layer then fails too.
    if (!m_container) {
        return false;
    }
    const float height = m_container->getContentSize().height;
    m_scrollView = gx::extension::GxScrollView::create(gx::GxSize(kViewWidth, kViewHeight), m_container);
    m_scrollView->setDirection(gx::extension::kGxScrollViewDirectionVertical);
    // The offset is the card's bottom edge, so adding its height puts the top edge kTopGap below
    // the view's top, whatever the number of rows.
    m_scrollView->setContentOffset(gx::GxPoint(0.0f, kViewHeight - kTopGap - height), false);
    m_scrollView->setContainer(m_container);
    m_scrollView->updateInset();
    m_scrollView->setDelegate(this);
    m_scrollView->setPosition(gx::GxPoint(0.0f, 0.0f));
    addChild(m_scrollView);
    return true;
}

void CLayerEventMainPageScrollView::onEnter() {
    GxLayer::onEnter();
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 1, true);
    m_registered = true;
    m_scrollView->setTouchPriority(CommonUtils::priorityBefore(m_touchPriority, 1));
}

void CLayerEventMainPageScrollView::onExit() {
    // Keeps each removal paired with a registration made in onEnter.
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    GxLayer::onExit();
}

bool CLayerEventMainPageScrollView::touchBegan(gx::GxTouch* touch, gx::GxEvent* event) {
    m_forwarding = false;
    const gx::GxPoint point = convertTouchToNodeSpace(touch);
    // The box is in the scroll view's space; the point, in this layer's, can be compared with it
    // because the scroll view sits at (0, 0).
    const bool onCard = m_container->boundingBox().containsPoint(point);
    // The card is asked even for a touch outside it, but only onCard decides whether this layer
    // claims the touch.
    m_forwarding = m_container->touchBegan(touch, event);
    return onCard;
}

void CLayerEventMainPageScrollView::touchMoved(gx::GxTouch* touch, gx::GxEvent* event) {
    if (m_forwarding) {
        m_container->touchMoved(touch, event);
    }
}

void CLayerEventMainPageScrollView::touchEnded(gx::GxTouch* touch, gx::GxEvent* event) {
    if (m_forwarding) {
        m_container->touchEnded(touch, event);
    }
}
