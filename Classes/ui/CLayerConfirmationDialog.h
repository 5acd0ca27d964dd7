#pragma once

#include <string>

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

namespace CommonControls {
class ButtonNormal;
}

// The confirm/cancel dialog: the shared popup panel with a title, a message and the buttons "确认" and
// "取消". A window by default, so each button first closes its window; a dialog shown outside the window
// stacks is told not to (setPopWindowOnClose(false)) and is taken down by whoever showed it. Modal: it
// takes every touch at its priority, its buttons 100 steps before it. Sounds: "popup_window" when made,
// "click_normal" and "click_02" on the buttons, which also report "select" to the tutorial. Only the first
// answer counts. Main thread only.
class CLayerConfirmationDialog : public gx::GxLayer {
public:
    // The window factory. args, a GxArray: 0 a GxString, the message, "#" and the title (without "#" the
    // title is "测试使用"); 1 an optional GxCallFunc (or subclass) run on confirm; 2 an optional one run on
    // cancel; 3 an optional GxInteger, the touch priority in place of touchPriority. An element of another
    // class counts as absent. Null for an argument that is not an array with a text first.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void setPopWindowOnClose(bool pop) { m_popWindowOnClose = pop; }
    bool getPopWindowOnClose() const { return m_popWindowOnClose; }

    // "click_normal", the window closed (when it pops one), "select", then the confirm action. The dialog
    // and the action are held until it returns: the action may open the next window.
    void onConfirm();
    // "click_02", "select", the window closed (when it pops one), then the cancel action.
    void onCancel();

    void onEnter() override;
    // Lets go of the actions, whose targets may hold the scene the dialog stood on.
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;

    const std::string& getMessage() const { return m_message; }
    const std::string& getTitle() const { return m_title; }
    CommonControls::ButtonNormal* getConfirmButton() const { return m_confirmButton; }
    CommonControls::ButtonNormal* getCancelButton() const { return m_cancelButton; }
    // The buttons' boxes in the dialog's space.
    gx::GxRect getConfirmBox() const;
    gx::GxRect getCancelBox() const;

private:
    CLayerConfirmationDialog() = default;
    bool initWithArgs(gx::GxObject* args, int touchPriority);
    void buildLayout();
    // The first answer: the sound, "select" and the window closed (in that order, or with the report
    // last), then the action.
    void answer(const char* sound, const gx::GxRetainRef& chosen, bool reportFirst);

    std::string m_message;
    std::string m_title;
    CommonControls::ButtonNormal* m_confirmButton = nullptr;
    CommonControls::ButtonNormal* m_cancelButton = nullptr;
    // Held until the dialog leaves the scene.
    gx::GxRetainRef m_onConfirm;
    gx::GxRetainRef m_onCancel;
    bool m_popWindowOnClose = true;
    bool m_answered = false;
};
