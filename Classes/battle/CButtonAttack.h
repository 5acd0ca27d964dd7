#pragma once

#include "engine/base/GxSelectors.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxAction;
class GxSprite;
}  // namespace gx

// The battle screen's play-cards button. It takes its orders from two notifications only: a playable
// choice of cards ("unLuckAttackButton") shows it pulsing under a breathing glow, an empty choice or a turn
// going out ("luckAttackButton") hides it and stops it. A tap on its picture while it shows calls the
// target's callback and clicks; a touch anywhere else, or while it is hidden, is left to those below.
//
// The pulse and the glow are two retained endless actions run again and again on the same two sprites: a
// sprite's actions are always stopped before one is started, so no second copy of either ever runs at
// once. Main thread only.
class CButtonAttack : public gx::GxLayer {
public:
    // Asked before the battle's controls; swallows only the touches it claims.
    static constexpr int kTouchPriority = -128;

    // Autoreleased, hidden until it enters; null when it cannot be built. No target: a tap only clicks.
    static CButtonAttack* create(gx::GxObject* target, gx::GxCallFuncSelector callback);

    ~CButtonAttack() override;

    bool init(gx::GxObject* target, gx::GxCallFuncSelector callback);
    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override {}
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override;

    // Shows the button and starts the pulse, unless it is lit already.
    void light();
    // Hides the button with its pulse stopped, its glow out and its picture at rest.
    void dim();

    bool isLit() const { return m_lit; }
    bool isPressed() const { return m_pressed; }
    gx::GxSprite* getButtonSprite() const { return m_buttonSprite; }
    gx::GxSprite* getGlowSprite() const { return m_glowSprite; }

private:
    CButtonAttack() = default;

    void onLight(gx::GxObject*) { light(); }
    void onDim(gx::GxObject*) { dim(); }
    // The two endless actions started afresh on their sprites.
    void startPulse();
    // Both sprites still: the glow out, the button picture at full opacity.
    void stopPulse();
    bool isOnButton(gx::GxTouch* touch);

    bool m_pressed = false;
    bool m_lit = false;
    gx::GxCallFuncSelector m_callback = nullptr;
    gx::GxObject* m_target = nullptr;        // not held: the target owns the button
    gx::GxSprite* m_buttonSprite = nullptr;  // a child
    gx::GxSprite* m_glowSprite = nullptr;    // retained, a child of the button picture
    gx::GxAction* m_pulseAction = nullptr;   // retained
    gx::GxAction* m_glowAction = nullptr;    // retained
};
