#pragma once

#include <string>

#include "Classes/base/GameListener.h"
#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxNode;
namespace extension {
class GxControlButton;
}
}  // namespace gx

namespace CommonControls {
class ButtonNormal;
}

// The popup "查看好友详细": another player's name, time since the last login, level and the general he
// shows as his avatar (portrait, colour frame, card name, office grade and skill title), with the
// opener's actions as buttons: two give "发信" and "删除好友" (the friend list), one gives "添加好友" (the
// strangers and the search results), which does nothing for a player invited already. Every button first
// closes the popup, then runs its action, so a window the action opens lands on the opener's stack level.
// It closes on its close button and when a friend is deleted (event 10075). Modal; pops in. Main thread
// only.
class CLayerOtherPlayerInfo : public gx::GxLayer, public GameListener {
public:
    static constexpr int kEventFriendDeleted = 10075;

    // The window factory. args, a GxArray: the player's id (a GxInteger, whose profile the other-player
    // cache holds), the first action (a GxCallFunc) and an optional second one. Null for other arguments
    // or a player the cache lacks.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void onEvent(int eventId, std::string payload) override;

    // "发信" and "添加好友" run the first action, "删除好友" the second.
    void onFirstAction();
    void onSecondAction();
    // Nothing at all for a player invited already.
    void onAddFriend();
    void onClose(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);

    int getPlayerId() const { return m_playerId; }
    // Null in the layout that lacks them.
    CommonControls::ButtonNormal* getWriteButton() const { return m_writeButton; }
    CommonControls::ButtonNormal* getDeleteButton() const { return m_deleteButton; }
    CommonControls::ButtonNormal* getAddButton() const { return m_addButton; }
    gx::extension::GxControlButton* getCloseButton() const { return m_closeButton; }
    gx::GxNode* getContent() const { return m_content; }
    // The portrait, or null when the avatar id names no general.
    gx::GxNode* getPortrait() const { return m_portrait; }

private:
    CLayerOtherPlayerInfo() = default;
    bool initWithArgs(gx::GxObject* args, int touchPriority);
    void initFrame();
    void showPlayer();
    // The popup closed, then the action, both held meanwhile: closing lets the popup go.
    void closeAndRun(const gx::GxRetainRef& action);

    int m_touchPriority = 0;
    int m_playerId = 0;
    // Held until the popup leaves the stage: their targets are the windows below.
    gx::GxRetainRef m_firstAction;
    gx::GxRetainRef m_secondAction;
    bool m_hasSecondAction = false;
    bool m_closed = false;
    gx::GxNode* m_content = nullptr;
    gx::GxNode* m_portrait = nullptr;
    CommonControls::ButtonNormal* m_writeButton = nullptr;
    CommonControls::ButtonNormal* m_deleteButton = nullptr;
    CommonControls::ButtonNormal* m_addButton = nullptr;
    gx::extension::GxControlButton* m_closeButton = nullptr;
};
