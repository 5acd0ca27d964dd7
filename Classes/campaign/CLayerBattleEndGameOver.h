#pragma once

#include <vector>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxCallFunc;
}  // namespace gx

// The defeat window over the battle screen: the dim, the defeat caption and three panels of advice
// (training, equipment, promotion), built up over 0.28 s. A tap afterwards closes it: it posts
// "SYSTEM_BATTLE_REWARD_WINDOW_CLOSE", goes, and runs the close call it was made with once (the battle asks
// the server to cancel the battle). Taps before are swallowed. It shows no rewards and asks nothing of the
// server itself. Main thread only.
class CLayerBattleEndGameOver : public gx::GxLayer {
public:
    static constexpr int kTouchPriority = -10000;

    // The call is kept (retained) until it has run; it may be null.
    static CLayerBattleEndGameOver* create(gx::GxCallFunc* closeCall);
    ~CLayerBattleEndGameOver() override;

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override {}
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override {}

    bool isAnimating() const { return m_animating; }
    // The advice panels once shown, left to right.
    const std::vector<gx::GxNode*>& getPanels() const { return m_panels; }

private:
    CLayerBattleEndGameOver() = default;

    bool initWithCall(gx::GxCallFunc* closeCall);
    void showCaption();
    void showPanels();

    gx::GxCallFunc* m_closeCall = nullptr;  // retained until run
    bool m_animating = true;
    bool m_closed = false;
    std::vector<gx::GxNode*> m_panels;
};
