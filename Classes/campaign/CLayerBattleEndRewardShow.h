#pragma once

#include <string>

#include "engine/base/GxSelectors.h"
#include "engine/nodes/GxLayer.h"

// The victory window over the battle screen, made from the server's answer to the end of a won battle. A
// stand-in until the window is built: a dimmed "胜利" that keeps the reward text, tells its creator it is
// done at once (the finish operation on the finish target) and leaves the battle on a tap.
class CLayerBattleEndRewardShow : public gx::GxLayer {
public:
    // The window takes every touch above the battle's controls.
    static constexpr int kTouchPriority = -2147483644;

    // finish runs on finishTarget, which the window does not keep.
    static CLayerBattleEndRewardShow* create(const std::string& reward, gx::GxObject* finishTarget,
                                             gx::GxCallFuncSelector finish, const std::string& annotation,
                                             bool credit);

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;

    const std::string& getReward() const { return m_reward; }

private:
    bool initWithReward(const std::string& reward, gx::GxObject* finishTarget, gx::GxCallFuncSelector finish);

    std::string m_reward;
    bool m_left = false;
};
