#pragma once

#include <string>

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

// The confirm/cancel dialog, a window. A stand-in until the common dialogs are built: it keeps what it was
// made with and answers its two buttons, but draws nothing and plays no sound.
class CLayerConfirmationDialog : public gx::GxLayer {
public:
    // The window factory. args, a GxArray: 0 a GxString, the message, "#" and the title (without "#" the
    // title is "测试使用"); 1 an optional GxCallFunc run on confirm; 2 an optional one run on cancel. An
    // element of another class counts as absent. Null for an argument that is not an array with a text first.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    // Closes its window, then runs the confirm action.
    void confirm();
    // Closes its window, then runs the cancel action.
    void cancel();

    const std::string& getMessage() const { return m_message; }
    const std::string& getTitle() const { return m_title; }

private:
    CLayerConfirmationDialog() = default;
    bool initWithArgs(gx::GxObject* args, int touchPriority);
    // Pops the window before the action runs: the action may open the next one.
    static void closeAndRun(gx::GxRetainRef action);

    std::string m_message;
    std::string m_title;
    gx::GxRetainRef m_onConfirm;
    gx::GxRetainRef m_onCancel;
};
