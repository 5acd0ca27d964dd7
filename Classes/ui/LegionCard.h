#pragma once

#include "engine/nodes/GxNode.h"

namespace gx {
namespace extension {
class GxScale9Sprite;
}
}  // namespace gx

// A general's tall card in the legion screens, centred on the node's origin: his portrait in the border of
// his star value, a star per star (the owned general's when the player holds his card, else the general
// table's) and his troop type. A greyed card (a general the legion cannot take) shows every picture grey
// in the plain border of star 1. Main thread only.
class LegionCard : public gx::GxNode {
public:
    static constexpr float kWidth = 137.0f;
    static constexpr float kHeight = 317.0f;

    // The slot and extra do not change the card.
    static LegionCard* create(const int& generalId, const int& slot, int extra, bool greyed);
    bool initWithGeneral(int generalId, bool greyed);

    // The leader's mark at the card's top left.
    void addLeaderMark();

    gx::extension::GxScale9Sprite* getBorder() const { return m_border; }

private:
    gx::extension::GxScale9Sprite* m_border = nullptr;
};
