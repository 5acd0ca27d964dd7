#pragma once

#include <string>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxArray;
class GxCallFunc;
}  // namespace gx

// The popup of the errors that stop the game: a failed request with its retry (and, when its creator
// gives one, a way out), the outdated client. Its creators add it to the running scene above everything else.
// It takes every touch, also under a touch lock; its button runs the action and removes the popup. Main
// thread only.
class CLayerRetry : public gx::GxLayer {
public:
    // Where the popup takes touches, whatever priority it was made with.
    static constexpr int kTouchPriority = -2147483645;

    // args: 0 a GxString, the message, "#" and the title (without "#" the title is "测试使用"); 1 an
    // optional GxCallFunc (or subclass) run by the button; 2 an optional GxString, the button's caption
    // ("重试" by default). An element of another class counts as absent. Null for an argument that is
    // not an array with a text first.
    static CLayerRetry* create(gx::GxArray* args, int touchPriority);
    ~CLayerRetry() override;

    void onEnter() override;
    void onExit() override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    // The button: runs the action, then removes the popup (when the action has not already).
    virtual void onRetry();
    // A second button, left of the first, that runs action (retained) and removes the popup: a way out
    // of what the first button would try again. Once per popup.
    void addWayOut(gx::GxCallFunc* action, const std::string& title);
    void onWayOut();

    const std::string& getMessage() const { return m_message; }
    const std::string& getTitle() const { return m_title; }
    const std::string& getButtonTitle() const { return m_buttonTitle; }
    gx::GxCallFunc* getAction() const { return m_action; }
    // The button's box in the popup's space.
    gx::GxRect getButtonBox() const;
    // The way out's box; empty without one.
    gx::GxRect getWayOutBox() const;
    const std::string& getWayOutTitle() const { return m_wayOutTitle; }

private:
    CLayerRetry() = default;
    bool initWithArgs(gx::GxArray* args, int touchPriority);
    void buildLayout();
    gx::GxNode* makeButton(const std::string& title, float centreX);
    // Runs action, held through it, then removes the popup.
    void press(gx::GxCallFunc* action);

    int m_touchPriority = 0;
    std::string m_message;
    std::string m_title;
    std::string m_buttonTitle;
    gx::GxNode* m_button = nullptr;
    gx::GxCallFunc* m_action = nullptr;  // retained until the popup leaves the scene
    std::string m_wayOutTitle;
    gx::GxNode* m_wayOut = nullptr;
    gx::GxCallFunc* m_wayOutAction = nullptr;  // the same
};
