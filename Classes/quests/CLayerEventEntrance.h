#pragma once

#include <string>

#include "Classes/base/GameListener.h"
#include "engine/nodes/GxLayer.h"

namespace gx::extension {
class GxControlButton;
}

class CLayerEventEntranceScrollView;

// The pursuit event's detail page, a full-screen window of the main page opened from the event card: a
// framed panel scrolling the event's introduction and reward panels, and a back button. While on stage it
// answers the panels' requests (game event 10072, "kind%text"): 0 opens the merit rewards with the text
// and the player's merit, 1 today's ranking with the text, 2 the rank rewards with the text, 3 the
// difficulty rewards; anything else (another kind, a kind that is not a number, a missing "%") opens
// nothing. Modal: it takes every touch its controls do not. Main thread only.
class CLayerEventEntrance : public gx::GxLayer, public GameListener {
public:
    // The window factory; args is not used.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch*, gx::GxEvent*) override {}
    void touchEnded(gx::GxTouch*, gx::GxEvent*) override {}
    void onEvent(int eventId, std::string payload) override;

    // The back button's: the click sound, then this page closes.
    void onBack(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);

    CLayerEventEntranceScrollView* getScrollLayer() const { return m_scrollLayer; }
    gx::extension::GxControlButton* getBackButton() const { return m_backButton; }

private:
    CLayerEventEntrance() = default;
    bool init(int touchPriority);
    void initPage();

    CLayerEventEntranceScrollView* m_scrollLayer = nullptr;
    gx::extension::GxControlButton* m_backButton = nullptr;
    int m_touchPriority = 0;
};
