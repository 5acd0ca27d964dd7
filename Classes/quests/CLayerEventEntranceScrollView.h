#pragma once

#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxScrollViewDelegate.h"

namespace gx::extension {
class GxScrollView;
}

class CLayerEventEntranceGridBox;

// The pursuit event's detail page's scrolling content: a vertical view of 820 x 565 onto the event's
// panels, opened at their top (whose first 15 points start above the view). The view takes touches one
// step before the page. Its own handler, asked last, hands the panels the touches inside them. Main thread
// only.
class CLayerEventEntranceScrollView : public gx::GxLayer, public gx::extension::GxScrollViewDelegate {
public:
    static constexpr float kViewWidth = 820.0f;
    static constexpr float kViewHeight = 565.0f;
    // The offset's base: the content's top stands this high over the view's bottom.
    static constexpr float kTopOffset = 580.0f;

    // touchPriority: the page's. Autoreleased; null when it cannot be made.
    static CLayerEventEntranceScrollView* create(int touchPriority);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;

    void scrollViewDidScroll(gx::extension::GxScrollView*) override {}
    void scrollViewDidZoom(gx::extension::GxScrollView*) override {}

    gx::extension::GxScrollView* getScrollView() const { return m_scrollView; }
    CLayerEventEntranceGridBox* getContainer() const { return m_container; }

private:
    CLayerEventEntranceScrollView() = default;
    bool init(int touchPriority);

    int m_pagePriority = 0;
    gx::extension::GxScrollView* m_scrollView = nullptr;
    CLayerEventEntranceGridBox* m_container = nullptr;
    bool m_forwarding = false;
};
