#pragma once

#include <vector>

#include "Classes/shell/GameWindow.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxSprite;
}

class MainMenuButton;

// The main-menu wheel in the town's lower right corner: a strip of six buttons (generals, legion,
// counsellor, tasks, friends, mailbox) that a handle folds away and brings back in 0.6 s, the buttons
// shrinking or growing one after the other. Three buttons carry the reminders' dots (generals, tasks,
// mailbox); while folded, a dot by the handle tells that one of them is on. Neither the handle nor the
// buttons react while the wheel turns. Touch priority -129, not swallowing. Main thread only.
class RotationButton : public gx::GxLayer {
public:
    static constexpr float kFoldTime = 0.6f;
    static constexpr int kTouchPriority = -129;
    // The buttons in the order they grow when the wheel unfolds.
    enum Button { kMailbox, kFriends, kTasks, kCounsellor, kLegion, kGenerals, kButtonCount };

    static RotationButton* create();
    bool init() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;

    // The three reminder dots, and the summary dot while folded.
    void refreshRedDots();

    void onGeneralsClicked();
    void onLegionClicked();
    void onCounsellorClicked();
    void onTasksClicked();
    void onFriendsClicked();
    void onMailboxClicked();

    bool isFolded() const { return m_folded == 1; }
    bool isReady() const { return m_ready; }
    MainMenuButton* getButton(Button button) const { return m_buttons[button]; }
    gx::GxSprite* getHandle() const { return m_handle; }
    gx::GxSprite* getArrow() const { return m_arrow; }
    gx::GxSprite* getBackground() const { return m_background; }
    gx::GxSprite* getSummaryDot() const { return m_summaryDot; }

private:
    RotationButton() = default;

    // The end of the arrow's turn: the wheel reacts again.
    void onFoldFinished();
    void showButtons();
    void hideButtons();
    bool hitsHandle(gx::GxTouch* touch);
    // Opens the window of a button when the wheel stands still.
    void open(GameWindow window);

    gx::GxSprite* m_handle = nullptr;
    gx::GxSprite* m_arrow = nullptr;
    gx::GxSprite* m_background = nullptr;
    gx::GxLayer* m_strip = nullptr;
    gx::GxSprite* m_summaryDot = nullptr;
    std::vector<MainMenuButton*> m_buttons;
    bool m_touchedInside = false;
    bool m_anyDot = false;
    int m_folded = 0;
    bool m_ready = true;
    bool m_registered = false;
};
