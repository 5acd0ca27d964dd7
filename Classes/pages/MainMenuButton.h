#pragma once

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxCallFunc;
class GxSprite;
}  // namespace gx

// A button of the main page's menu: its picture, a pressed picture shown while a touch that began on it
// lasts, and a red reminder dot. A touch that begins on the picture is taken (and swallowed) and runs the
// click action when it ends on it. Touch priority -129 while on stage. Main thread only.
class MainMenuButton : public gx::GxLayer {
public:
    static constexpr int kTouchPriority = -129;
    static constexpr const char* kRedDotPicture = "zhu_jie_mian_hong_dian.png";

    // The click action is kept and may be null.
    static MainMenuButton* create(const char* image, const char* pressedImage, gx::GxCallFunc* onClick);
    using gx::GxLayer::init;
    virtual bool init(const char* image, const char* pressedImage, gx::GxCallFunc* onClick);

    // Runs the click action, when there is one.
    virtual void onClicked();
    virtual void setRedDotVisible(bool visible);

    void onEnter() override;
    void onExit() override;
    // Lets the click action go: its target usually holds the button, and would keep it forever.
    void cleanup() override;

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    // The picture shows unpressed again; nothing runs.
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override;

    gx::GxSprite* getIcon() const { return m_icon; }
    gx::GxSprite* getPressedIcon() const { return m_pressedIcon; }
    gx::GxSprite* getRedDot() const { return m_redDot; }
    bool isRedDotVisible() const;

protected:
    MainMenuButton() = default;

    // The reminder buttons' pictures are centred on the button, their dot at its upper right.
    void centreOnButton();

private:
    bool hits(gx::GxTouch* touch);
    void showPressed(bool pressed);

    bool m_touchedInside = false;
    gx::GxRetainRef m_onClick;
    gx::GxSprite* m_icon = nullptr;
    gx::GxSprite* m_pressedIcon = nullptr;
    gx::GxSprite* m_redDot = nullptr;
    bool m_registered = false;
};
