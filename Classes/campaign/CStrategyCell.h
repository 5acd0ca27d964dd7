#pragma once

#include <string>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxNode;
}

// One card of the battle's strategy list: the strategy's icon, name and cost in strategy points on a
// framed card, greyed out for the window's life when the player cannot use it now (too few points, or the
// friend assist already used this battle). A tap (a press that moved no more than 10 points sideways, so
// a drag scrolls the row instead) on a usable card asks for confirmation, and a confirmed use acts by the
// strategy's panel type: used at once (type 0: "user/Sp" under a touch lock handed to the strategy
// manager, the list staying open) or the list replaced by the strategy's target window (1 to 5). A tap on
// a grey card says why it is grey. Main thread only.
class CStrategyCell : public gx::GxLayer {
public:
    static constexpr int kFriendAssistId = 153001;
    static constexpr float kDragLimit = 10.0f;
    static constexpr float kPressedScale = 0.98f;

    // Null when the strategy has no item record.
    static CStrategyCell* create(int strategyId, int touchPriority);

    // The cost of a strategy item's value: "0" (or none) costs nothing and shows no cost; otherwise the
    // second ","-separated number, shown as written. A value without a second number costs nothing.
    static int costOf(const std::string& itemValue, std::string* shown = nullptr);

    void onEnter() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override;

    // The confirmation's action: the use by panel type.
    void onConfirm();
    // Adds the grey cover; for the window's life.
    void setDisabled();

    int getStrategyId() const { return m_strategyId; }
    int getCost() const { return m_cost; }
    bool isDisabled() const { return m_disabled; }
    bool isPressed() const { return m_pressed; }
    gx::GxNode* getContainer() const { return m_container; }

private:
    CStrategyCell() = default;
    bool init(int strategyId, int touchPriority);
    bool initUI();
    // The press ends: the card returns to its size, and a tap (act) is answered.
    void endPress(bool act);

    int m_strategyId = 0;
    int m_cost = 0;
    gx::GxNode* m_container = nullptr;  // a child
    bool m_pressed = false;
    bool m_disabled = false;
    float m_touchStartX = 0.0f;
};
