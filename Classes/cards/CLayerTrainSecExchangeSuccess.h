#pragma once

#include <array>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxCallFunc;
class GxSprite;
}  // namespace gx

// What an accepted exchange shows on the training side menu: the recipe's materials fly into the item
// made (0.36 s), a white glow swells and fades over it and a yellow one flashes behind, the item pulses;
// at 0.86 s the close action given runs once and the popup takes itself away. It takes no touch. Made
// for an item the tables lack, or whose recipe they lack, nothing flies but the close action still runs.
// Main thread only.
class CLayerTrainSecExchangeSuccess : public gx::GxLayer {
public:
    static constexpr int kMaterialNodes = 3;

    // The close action may be null; it is held until the popup leaves the stage. The animation is built
    // and started when the popup first enters it.
    static CLayerTrainSecExchangeSuccess* create(int itemId, gx::GxCallFunc* closeAction, int touchPriority);
    bool init(int itemId, gx::GxCallFunc* closeAction, int touchPriority);
    ~CLayerTrainSecExchangeSuccess() override;

    void onEnter() override;
    void onExit() override;

    void playAnimation();
    // The end: the close action, then the popup goes (at the end of the step, never inside its own
    // action).
    void finish();

    // Null once its flight has ended, or past the recipe's materials.
    gx::GxNode* getMaterialNode(int index) const { return m_materialNodes[index]; }
    int getMaterialCount() const { return m_materialCount; }
    gx::GxSprite* getWhiteGlow() const { return m_whiteGlow; }
    gx::GxSprite* getYellowGlow() const { return m_yellowGlow; }

private:
    // A material or the result node, about to leave.
    void forget(gx::GxNode* node);

    int m_touchPriority = 0;
    int m_itemId = 0;
    int m_materialCount = 0;
    std::array<gx::GxNode*, kMaterialNodes> m_materialNodes{};
    gx::GxCallFunc* m_closeAction = nullptr;
    gx::GxSprite* m_whiteGlow = nullptr;
    gx::GxSprite* m_yellowGlow = nullptr;
    gx::GxNode* m_resultNode = nullptr;
    bool m_started = false;
    bool m_finished = false;
};
