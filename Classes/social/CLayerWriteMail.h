#pragma once

#include <string>

#include "Classes/base/GameListener.h"
#include "engine/nodes/GxLayer.h"
#include "extensions/editbox/GxEditBoxDelegate.h"

class OtherPlayerInfo;

namespace gx {
class GxLabelTTF;
namespace extension {
class GxControlButton;
class GxEditBox;
}  // namespace extension
}  // namespace gx

namespace CommonControls {
class ButtonNormal;
}

// The window in which the player writes a letter to a friend ("收件人:" and the name) and sends it
// ("User/SendMail"). The label always shows the letter; the edit box (at most 200 characters) only takes
// the keys, moved out of sight while editing and back over the text area when editing ends. It starts with
// the text kept for that friend; a window closed without a successful send keeps its text for the next.
// An empty letter, or one holding "#" or "%" (the mail record's separators), is refused with a toast. The
// server's acceptance (event 41) clears the kept text, closes the window and says "邮件发送成功". Modal.
// Main thread only.
class CLayerWriteMail : public gx::GxLayer, public gx::extension::GxEditBoxDelegate, public GameListener {
public:
    static constexpr int kMaxLength = 200;
    static constexpr const char* kEmptyText = "请输入内容再发送";
    static constexpr const char* kSeparatorText = "邮件内容不能包含#或%";
    static constexpr const char* kSentText = "邮件发送成功";

    // The window factory. args: the addressee's id, a GxInteger, whose profile the other-player cache
    // holds. Null otherwise.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void onEvent(int eventId, std::string payload) override;

    void editBoxEditingDidBegin(gx::extension::GxEditBox* editBox) override;
    void editBoxEditingDidEnd(gx::extension::GxEditBox* editBox) override;
    void editBoxTextChanged(gx::extension::GxEditBox* editBox, const std::string& text) override;
    void editBoxReturn(gx::extension::GxEditBox* editBox) override;

    void onSend();
    void onClose(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);

    const std::string& getText() const { return m_text; }
    gx::extension::GxEditBox* getEditBox() const { return m_editBox; }
    gx::GxLabelTTF* getTextLabel() const { return m_textLabel; }
    gx::GxLabelTTF* getTitleLabel() const { return m_title; }
    CommonControls::ButtonNormal* getSendButton() const { return m_sendButton; }
    gx::extension::GxControlButton* getCloseButton() const { return m_closeButton; }

private:
    CLayerWriteMail() = default;
    bool initWithArgs(gx::GxObject* args, int touchPriority);
    void buildLayout();
    void showText(const std::string& text);

    gx::extension::GxEditBox* m_editBox = nullptr;
    gx::GxLabelTTF* m_textLabel = nullptr;
    gx::GxLabelTTF* m_title = nullptr;
    int m_addresseeId = 0;
    // Owned by the other-player cache, which keeps it for the run.
    OtherPlayerInfo* m_addressee = nullptr;
    std::string m_text;
    int m_touchPriority = 0;
    bool m_sent = false;
    gx::GxNode* m_panel = nullptr;
    CommonControls::ButtonNormal* m_sendButton = nullptr;
    gx::extension::GxControlButton* m_closeButton = nullptr;
};
