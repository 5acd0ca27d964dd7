#pragma once

#include <string>
#include <vector>

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

#include "engine/base/GxArray.h"

namespace gx {
namespace extension {
class GxControlButton;
class GxScale9Sprite;
}  // namespace extension
}  // namespace gx

// A filter popup: a window with a grid of text buttons, one per option (three a row), and a close
// button, over a dimmed screen. Tapping an option calls the caller back with its index as a GxInteger,
// then closes the popup; the close button closes it without a call. Subclasses give the option texts
// (initOptions) and, where they need another panel, its background (initBackground). The base offers the
// kingdoms. Opened through WindowManager::pushWindow with a factory and an argument array whose first
// element is a GxCallFuncO made of the caller and its one-object member function (its object is replaced
// by the index); without one nothing is called back. Modal: it takes every touch at its priority, its buttons
// 100 steps before it. Sounds: "popup_window" on entering, "click_normal" on an option, "click_02" on
// closing. Main thread only.
class CLayerFilter : public gx::GxLayer {
public:
    // The window factory of the kingdom filter. Null for arguments that are not an array.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    CLayerFilter() = default;
    ~CLayerFilter() override;

    void onEnter() override;
    void onExit() override;
    // Claims every touch and offers it to the option buttons in order; the one that takes it hears the
    // rest of it.
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override;

    // Builds the options, the panel (at 0.001 of its size: it grows in on entering), the dimming and the
    // buttons.
    virtual void initUI();
    // The panel at (120, 185) and its 708 x 300 background.
    virtual void initBackground();
    // "click_02" and the popup's window closes (when it is the top one).
    virtual void close();
    // "click_normal"; with a caller, the call with the sender's tag, then close. Reports at most once.
    virtual void onOptionChosen(gx::GxObject* sender);
    // The option texts, by index.
    virtual void initOptions();
    // False for arguments that are not an array.
    virtual bool init(gx::GxArray* args, int touchPriority);

    const std::vector<std::string>& getOptions() const { return m_options; }
    // The option buttons in option order.
    gx::GxArray* getButtons() const { return m_buttons; }
    gx::extension::GxControlButton* getCloseButton() const { return m_closeButton; }
    gx::extension::GxScale9Sprite* getBackground() const { return m_background; }
    gx::GxNode* getPanel() const { return m_panel; }
    bool hasCallbackTarget() const { return static_cast<bool>(m_callback); }

protected:
    // The factory of a filter class F.
    template <class F>
    static gx::GxLayer* createFilter(gx::GxObject* args, int touchPriority) {
        auto* filter = new F();
        return gx::gxAutoreleaseIfInit(static_cast<gx::GxLayer*>(filter),
                                       filter->init(dynamic_cast<gx::GxArray*>(args), touchPriority));
    }

    // The panel at position, holding the stretched background of that size at its origin.
    void buildPanel(const gx::GxPoint& position, const gx::GxSize& size);

    gx::extension::GxScale9Sprite* m_background = nullptr;
    gx::GxNode* m_panel = nullptr;
    std::vector<std::string> m_options;

private:
    gx::extension::GxControlButton* makeOption(int index);
    void onOptionButton(gx::GxObject* sender, unsigned int event);
    void onCloseButton(gx::GxObject* sender, unsigned int event);

    // The caller's GxCallFuncO, held so that its target lives as long as the popup; given the index as
    // its object when an option is chosen.
    gx::GxRetainRef m_callback;
    gx::GxArray* m_buttons = nullptr;  // retained
    gx::extension::GxControlButton* m_closeButton = nullptr;
    gx::extension::GxControlButton* m_touchedButton = nullptr;
    int m_touchPriority = 0;
    bool m_chosen = false;
};
