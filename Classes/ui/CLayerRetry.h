#pragma once

#include <string>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxArray;
class GxCallFunc;
}  // namespace gx

namespace CommonControls {
class ButtonNormal;
}

// The popup of the errors that stop the game: a failed request with its retry (and, when its creator gives
// one, a way out), a failed login, the outdated client. The shared popup panel with the message and one
// button ("重试" unless told), or two with a way out. Its
// creators add it to the running scene above everything else. It takes every touch at its own fixed
// priority, and touches reach it even under touch locks: while any retry popup is on stage, delivery
// stays on; when the last leaves, it goes back to what the locks say. Sounds: "popup_window" when made,
// "click_normal" on the button, which also reports "select" to the tutorial. Main thread only.
class CLayerRetry : public gx::GxLayer {
public:
    // Where the popup takes touches, whatever priority it was made with.
    static constexpr int kTouchPriority = -2147483645;

    // args: 0 a GxString, the message, "#" and the title (without "#" the title is "测试使用"); 1 an
    // optional GxCallFunc (or subclass) run by the button; 2 an optional GxString, the button's caption
    // ("重试" by default). An element of another class counts as absent. The button takes touches 100
    // steps before touchPriority, or before anything else when that would not come before the popup.
    // Null for an argument that is not an array with a text first.
    static CLayerRetry* create(gx::GxArray* args, int touchPriority);
    ~CLayerRetry() override;

    void onEnter() override;
    // Lets the action go; touch delivery follows the locks again when no other retry popup is shown.
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    // The button: "click_normal", "select", the action, then the popup leaves (when the action has not
    // taken it away already). The popup and the action are held until it returns.
    void onRetry();
    // A second button, left of the first, that runs action (retained) and removes the popup: a way out
    // of what the first button would try again. Once per popup.
    void addWayOut(gx::GxCallFunc* action, const std::string& title);
    // The way out's button, pressed as the first one is.
    void onWayOut();

    const std::string& getMessage() const { return m_message; }
    const std::string& getTitle() const { return m_title; }
    const std::string& getButtonTitle() const { return m_buttonTitle; }
    gx::GxCallFunc* getAction() const { return m_action; }
    CommonControls::ButtonNormal* getButton() const { return m_button; }
    // The button's box in the popup's space.
    gx::GxRect getButtonBox() const;
    CommonControls::ButtonNormal* getWayOutButton() const { return m_wayOut; }
    // The way out's box; empty without one.
    gx::GxRect getWayOutBox() const;
    const std::string& getWayOutTitle() const { return m_wayOutTitle; }

private:
    CLayerRetry() = default;
    bool initWithArgs(gx::GxArray* args, int touchPriority);
    void buildLayout();
    CommonControls::ButtonNormal* makeButton(const std::string& title, float centreX);
    void press(gx::GxCallFunc* action);

    int m_touchPriority = 0;
    std::string m_message;
    std::string m_title;
    std::string m_buttonTitle;
    CommonControls::ButtonNormal* m_button = nullptr;
    gx::GxCallFunc* m_action = nullptr;  // retained until the popup leaves the scene
    std::string m_wayOutTitle;
    CommonControls::ButtonNormal* m_wayOut = nullptr;
    gx::GxCallFunc* m_wayOutAction = nullptr;  // the same
    bool m_keepsTouchesOpen = false;
};
