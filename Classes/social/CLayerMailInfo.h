#pragma once

#include "Classes/social/MailInfoWindow.h"

namespace CommonControls {
class ButtonNormal;
}

// A letter from another player: "发件人:" and his name, the body, and "回复", which for a friend closes the
// window and opens the letter to him, else says "只能向好友发送信件" and stays. Modal. Main thread only.
class CLayerMailInfo : public MailInfoWindow {
public:
    static constexpr const char* kNotFriendText = "只能向好友发送信件";

    // The window factory. args: the mail's id, a GxInteger. Null otherwise, or for a mail the mailbox does
    // not hold.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void onEnter() override;
    void onReply();

    CommonControls::ButtonNormal* getReplyButton() const { return m_replyButton; }

private:
    CLayerMailInfo() = default;
    bool init(gx::GxObject* args, int touchPriority);
    void buildView();

    CommonControls::ButtonNormal* m_replyButton = nullptr;
};
