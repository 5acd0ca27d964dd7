#pragma once

#include <array>
#include <vector>

// The player's strategy setup. A stand-in until the strategy configuration is built: only the four slots'
// strategy ids (0: empty), set directly. Main thread only.
class CStrategyConfig {
public:
    static CStrategyConfig* getInstance();

    std::array<int, 4> getStrategySlots() const { return m_slots; }
    void setStrategySlots(const std::array<int, 4>& slots) { m_slots = slots; }
    // Appends every slot's id that is not 0, in slot order.
    void getEquippedStrategies(std::vector<int>& out) const;

private:
    CStrategyConfig() = default;

    std::array<int, 4> m_slots{};
};
