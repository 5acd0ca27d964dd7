#pragma once

#include <string>

#include "Classes/base/GameListener.h"
#include "engine/nodes/GxLayer.h"

namespace gx::extension {
class GxControlButton;
}

namespace CommonControls {
class ButtonNormal;
}

// "好友邀请": an invitation mail's sender "邀请您成为好友", with "同意" (accepts: "User/addFriend" with the
// mail's id) and "拒绝" (closes; the mail stays). While an acceptance is under way the buttons rest; the
// server's refusal (event 40) says "你们已经是好友了" (payload "1") or "添加好友失败" and wakes them; the new
// friend's arrival (event 10076) says "你和 <name> 成为了好友", deletes the mail and closes the window. It
// keeps the mail's id, not the mail: one removed meanwhile leaves the buttons inert. Modal. Main thread
// only.
class CLayerMailInvite : public gx::GxLayer, public GameListener {
public:
    static constexpr const char* kAlreadyFriendsText = "你们已经是好友了";
    static constexpr const char* kFailedText = "添加好友失败";

    // The window factory. args: the invitation mail's id, a GxInteger. Null otherwise, or for a mail the
    // mailbox does not hold.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void onEvent(int eventId, std::string payload) override;

    void onAccept();
    void onRefuse();
    void onClose(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);

    int getMailId() const { return m_mailId; }
    bool areActionsEnabled() const { return m_actionsEnabled; }
    const std::string& getSenderName() const { return m_senderName; }
    CommonControls::ButtonNormal* getAcceptButton() const { return m_acceptButton; }
    CommonControls::ButtonNormal* getRefuseButton() const { return m_refuseButton; }

private:
    CLayerMailInvite() = default;
    bool initWithArgs(gx::GxObject* args, int touchPriority);
    void buildLayout();

    bool m_actionsEnabled = true;
    int m_mailId = 0;
    std::string m_senderName;
    int m_touchPriority = 0;
    CommonControls::ButtonNormal* m_acceptButton = nullptr;
    CommonControls::ButtonNormal* m_refuseButton = nullptr;
};
