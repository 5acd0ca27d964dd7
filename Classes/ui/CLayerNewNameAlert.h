#pragma once

#include <string>

#include "engine/nodes/GxLayer.h"

namespace gx {
namespace extension {
class GxControlButton;
}
}  // namespace gx

// "名字已成功更改为" and the name the server gave, with one button that closes it. A window on the stack;
// modal. Main thread only.
class CLayerNewNameAlert : public gx::GxLayer {
public:
    // The window factory; arg is the new name itself (GxString). Null for anything else.
    static gx::GxLayer* create(gx::GxObject* arg, int touchPriority);

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch*, gx::GxEvent*) override {}
    void touchEnded(gx::GxTouch*, gx::GxEvent*) override {}

    void onOk(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);

    const std::string& getNewName() const { return m_newName; }
    gx::extension::GxControlButton* getOkButton() const { return m_okButton; }

private:
    CLayerNewNameAlert() = default;
    bool initWithName(gx::GxObject* arg, int touchPriority);
    void buildLayout();

    int m_touchPriority = 0;
    int m_buttonPriority = 0;
    gx::GxNode* m_content = nullptr;
    std::string m_newName;
    gx::extension::GxControlButton* m_okButton = nullptr;
};
