#pragma once

#include <string>

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

// The confirm/cancel dialog: a title, a message and two buttons. A window by default, so each button
// first pops the top window; a dialog shown outside the window stacks is told not to
// (setPopWindowOnClose(false)) and is taken down by whoever showed it. Modal: it takes every touch at its
// priority. A stand-in until the common dialogs are built: a plain panel of colour layers, without the
// tutorial's trigger. Main thread only.
class CLayerConfirmationDialog : public gx::GxLayer {
public:
    // The window factory. args, a GxArray: 0 a GxString, the message, "#" and the title (without "#" the
    // title is "测试使用"); 1 an optional GxCallFunc run on confirm; 2 an optional one run on cancel. An
    // element of another class counts as absent. Null for an argument that is not an array with a text first.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void setPopWindowOnClose(bool pop) { m_popWindowOnClose = pop; }
    bool getPopWindowOnClose() const { return m_popWindowOnClose; }

    // Closes its window (when it pops one), then runs the confirm action. Only the first answer of either
    // button counts: the dialog is on its way out after it.
    void confirm();
    // The same with the cancel action.
    void cancel();

    // Lets go of the actions, whose targets may hold the scene the dialog stood on.
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;

    const std::string& getMessage() const { return m_message; }
    const std::string& getTitle() const { return m_title; }
    // The buttons' boxes in the dialog's space.
    gx::GxRect getConfirmBox() const;
    gx::GxRect getCancelBox() const;

private:
    CLayerConfirmationDialog() = default;
    bool initWithArgs(gx::GxObject* args, int touchPriority);
    void buildLayout();
    gx::GxNode* makeButton(const char* caption, float centreX, float y);
    void answer(const char* sound, gx::GxRetainRef action);

    std::string m_message;
    std::string m_title;
    // Held until the dialog leaves the scene.
    gx::GxRetainRef m_onConfirm;
    gx::GxRetainRef m_onCancel;
    gx::GxNode* m_confirmButton = nullptr;
    gx::GxNode* m_cancelButton = nullptr;
    bool m_popWindowOnClose = true;
    bool m_answered = false;
};
