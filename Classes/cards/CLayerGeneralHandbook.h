#pragma once

#include <string>

#include "Classes/base/GameListener.h"
#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

class CLayerGeneralHandbookListSel;

namespace gx::extension {
class GxControlButton;
}

// The generals' handbook window, opened from the main menu: the list of owned and collectable generals
// (CLayerGeneralHandbookListSel, rebuilt on every entry and whenever a training page closes) on a panel
// under its title, and the back button. It hands the list the touches that begin inside it. A summon the
// list sends locks the window (touches and back); the general it brings is revealed over everything
// (CLayerGetNewCardAnimation) under a CLayerCoverHandbook, whose tap closes the card and opens his
// training page, the window taking touches again 0.2 s later; a failed summon says "召唤失败" and frees
// the window. Only its own summon raises the reveal. Main thread only.
class CLayerGeneralHandbook : public gx::GxLayer, public GameListener {
public:
    static constexpr int kRevealPriority = -2147473645;
    static constexpr float kUnlockDelay = 0.2f;
    static const gx::GxPoint kListPosition;

    // The window factory; the arguments are not read.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    virtual bool init(gx::GxObject* args, int touchPriority);

    // A new list in place of the current one.
    void reloadList();
    void onEvent(int eventId, std::string payload) override;
    void onBack(gx::GxObject* sender, unsigned int controlEvent);
    // The reveal's completion: a GxCallFunc is the card's close action, kept; anything else clears it.
    void keepCardCloser(gx::GxObject* object);
    void onCoverTouched();
    void openTrainingPage();
    void enableTouches();

    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override;

    CLayerGeneralHandbookListSel* getList() const { return m_list; }
    gx::extension::GxControlButton* getBackButton() const { return m_backButton; }
    bool areTouchesEnabled() const { return m_touchesEnabled; }
    bool holdsCardCloser() const { return m_cardCloser.get() != nullptr; }
    int getSummonedGeneralId() const { return m_summonedGeneralId; }
    int getTouchPriority() const override { return m_touchPriority; }

private:
    void setTouchesEnabled(bool enabled);
    void showNewCard();
    // Takes the reveal and its cover off the scene, if they are still there.
    void removeReveal();

    gx::extension::GxControlButton* m_backButton = nullptr;
    CLayerGeneralHandbookListSel* m_list = nullptr;
    bool m_touchesEnabled = false;
    gx::GxRetainRef m_cardCloser;
    int m_summonedGeneralId = 0;
    int m_touchPriority = 0;
    bool m_touchBeganInList = false;
    // Between this window's summon request and the general it brings.
    bool m_summonPending = false;
    gx::GxRetainRef m_reveal;
    gx::GxRetainRef m_cover;
    bool m_registered = false;
};
