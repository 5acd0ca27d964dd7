#pragma once

#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxScrollView.h"
#include "extensions/scrollview/GxScrollViewDelegate.h"

class CLayerEventMainPageGridBox;

// The event main page's scroll view over the pursuit event's card, the card's top 2 points below the
// view's at first. The page in front of it takes every touch, so the card is scrolled through the engine
// scroll view and used through its own controls; this layer's own handler, asked last, hands the card the
// touches that begin on it. Main thread only.
class CLayerEventMainPageScrollView : public gx::GxLayer, public gx::extension::GxScrollViewDelegate {
public:
    static constexpr float kViewWidth = 782.0f;
    static constexpr float kViewHeight = 500.0f;
    // The card's top lies this far below the view's top when the page opens.
    static constexpr float kTopGap = 2.0f;

    // Autoreleased; null when init fails.
    static CLayerEventMainPageScrollView* create(int touchPriority);
    bool init(int touchPriority);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    void scrollViewDidScroll(gx::extension::GxScrollView*) override {}
    void scrollViewDidZoom(gx::extension::GxScrollView*) override {}

    gx::extension::GxScrollView* getScrollView() const { return m_scrollView; }
    CLayerEventMainPageGridBox* getCard() const { return m_container; }

private:
    CLayerEventMainPageScrollView() = default;

    int m_touchPriority = 0;
    gx::extension::GxScrollView* m_scrollView = nullptr;
    CLayerEventMainPageGridBox* m_container = nullptr;
    bool m_forwarding = false;
    bool m_registered = false;
};
