#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "Classes/base/ConfigSingleton.h"

namespace gx {
class GxNode;
}

// The red-dot reminders: one value per kind (kind 5 is the town's red dot, shown for 1), and the nodes
// that redraw their dots when a value changes. A stand-in until the reminders are built: the values are
// set directly (every kind 0 until then) and init only counts its calls, which it also writes to
// StandInCalls; the real one computes them from the managers and the account record. Main thread only.
class GameTips : public ConfigSingleton<GameTips> {
public:
    using Listener = std::function<void()>;

    static constexpr int kMainPageRedDot = 5;

    void init();

    int getTipState(int kind) const;
    // Tells every listener when the value changes.
    void setTipState(int kind, int value);

    // One listener per node: a second registration replaces the first. The node must remove itself
    // before it goes.
    void addListener(gx::GxNode* node, Listener listener);
    void removeListener(gx::GxNode* node);
    bool hasListener(const gx::GxNode* node) const;

private:
    std::map<int, int> m_states;
    std::vector<std::pair<gx::GxNode*, Listener>> m_listeners;
};
