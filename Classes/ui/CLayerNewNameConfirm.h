#pragma once

#include <string>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxCallFunc;
namespace extension {
class GxControlButton;
}
}  // namespace gx

// "将要使用名字 <name> 确定吗?" with confirm, which runs the given action (the rename dialog's sending) and
// closes, and cancel, which only closes. A window on the stack; modal. Main thread only.
class CLayerNewNameConfirm : public gx::GxLayer {
public:
    // The window factory. args: an array of [0] the new name (GxString, required), [1] the confirm action
    // (GxCallFunc, optional: another class counts as absent). Null for anything else.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    ~CLayerNewNameConfirm() override;

    // Lets the action go.
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch*, gx::GxEvent*) override {}
    void touchEnded(gx::GxTouch*, gx::GxEvent*) override {}

    void onConfirm(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);
    void onCancel(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);

    const std::string& getNewName() const { return m_newName; }
    gx::extension::GxControlButton* getConfirmButton() const { return m_confirmButton; }
    gx::extension::GxControlButton* getCancelButton() const { return m_cancelButton; }

private:
    CLayerNewNameConfirm() = default;
    bool initWithArgs(gx::GxObject* args, int touchPriority);
    void buildLayout();
    void releaseAction();

    int m_touchPriority = 0;
    int m_buttonPriority = 0;
    gx::GxNode* m_content = nullptr;
    std::string m_newName;
    gx::GxCallFunc* m_action = nullptr;  // retained until the window leaves the stage
    gx::extension::GxControlButton* m_confirmButton = nullptr;
    gx::extension::GxControlButton* m_cancelButton = nullptr;
};
