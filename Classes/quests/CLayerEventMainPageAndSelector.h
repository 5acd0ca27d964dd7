#pragma once

#include "engine/nodes/GxLayer.h"

class CLayerEventMainPageScrollView;

// The event main page: the current pursuit event's card in a scroll view inside a framed panel, a banner
// and the way back, as a full-screen window of the main page opened without arguments. Every entry asks the
// server again for the current event, the player's rank and the rank list, for the next opening; the card
// itself shows what the account record held when it was built. The first visits start the page's tutorial.
// Main thread only.
class CLayerEventMainPageAndSelector : public gx::GxLayer {
public:
    // The tutorial group the page starts while it is not done.
    static constexpr int kGuideGroup = 1850;

    // The window factory; the arguments are not used.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    bool init(gx::GxObject* args, int touchPriority);

    void onEnter() override;
    // Claims every touch: nothing below the page receives one.
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch*, gx::GxEvent*) override {}
    void touchEnded(gx::GxTouch*, gx::GxEvent*) override {}

    // Plays "click_normal" and closes the page.
    void onBack();
    // "user/GetActivity", "user/getuserranknum" and "user/getrank", in this order.
    static void requestEventData();

    CLayerEventMainPageScrollView* getScrollLayer() const { return m_scrollLayer; }
    gx::GxNode* getBackButton() const { return m_backButton; }

private:
    CLayerEventMainPageAndSelector() = default;
    void initPage();
    void onBackButton(gx::GxObject* sender, unsigned int event);

    CLayerEventMainPageScrollView* m_scrollLayer = nullptr;
    gx::GxNode* m_backButton = nullptr;
    int m_touchPriority = 0;
};
