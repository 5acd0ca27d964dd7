#pragma once

#include <string>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxArray;
class GxCallFunc;
}  // namespace gx

// The confirm/cancel dialog: a title, a message and two buttons. A window of the window stacks by
// default, so each button first pops the top window; a dialog shown outside the stacks is told not to
// (setPopWindowOnClose(false)) and is taken down by whoever showed it. Modal: it takes every touch at its
// priority. A plain panel of colour layers for now; the interface's own art comes with the common
// interface. Main thread only.
class CLayerConfirmationDialog : public gx::GxLayer {
public:
    // args: 0 a GxString, the message, "#" and the title (without "#" the title is "测试使用"); 1 an
    // optional GxCallFunc run on confirm; 2 an optional GxCallFunc run on cancel; 3 an optional
    // GxInteger, not used here. Null for an argument that is not an array with a text first.
    static CLayerConfirmationDialog* create(gx::GxArray* args, int touchPriority);
    ~CLayerConfirmationDialog() override;

    void setPopWindowOnClose(bool pop) { m_popWindowOnClose = pop; }
    bool getPopWindowOnClose() const { return m_popWindowOnClose; }

    // Lets go of the actions, whose targets may hold the scene the dialog stood on.
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    // The buttons. Only the first press of either counts: the dialog is on its way out after it.
    virtual void onConfirm();
    virtual void onCancel();

    const std::string& getMessage() const { return m_message; }
    const std::string& getTitle() const { return m_title; }
    // The buttons' boxes in the dialog's space.
    gx::GxRect getConfirmBox() const;
    gx::GxRect getCancelBox() const;

private:
    CLayerConfirmationDialog() = default;
    bool initWithArgs(gx::GxArray* args, int touchPriority);
    void buildLayout();
    gx::GxNode* makeButton(const char* caption, float centreX, float y);
    void answer(const char* sound, gx::GxCallFunc* action);

    std::string m_message;
    std::string m_title;
    // Retained until the dialog leaves the scene.
    gx::GxCallFunc* m_confirm = nullptr;
    gx::GxCallFunc* m_cancel = nullptr;
    gx::GxNode* m_confirmButton = nullptr;
    gx::GxNode* m_cancelButton = nullptr;
    bool m_popWindowOnClose = true;
    bool m_answered = false;
};
