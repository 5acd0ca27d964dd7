#pragma once

#include "engine/nodes/GxLayer.h"

// A read-only panel about one strategy card: its name, icon, category, strategy value and description on
// a 243 x 483 panel centred on the window's position. It takes no touches. Main thread only.
class CLayerStratDetailWindow : public gx::GxLayer {
public:
    // Null when the layer cannot be made.
    static CLayerStratDetailWindow* create(int strategyId);
    bool initWithStrategy(int strategyId);

    int getStrategyId() const { return m_strategyId; }

private:
    void initUI();

    int m_strategyId = 0;
};
