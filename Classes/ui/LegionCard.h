#pragma once

#include <array>

#include "engine/nodes/GxNode.h"

namespace gx {
class GxSprite;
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
    // Shows another general, or the same one greyed or not, with the nodes the card has: a list that
    // reuses its cells makes a new node only for a border of a star value the card has not shown yet.
    void setGeneral(int generalId, bool greyed);

    // The leader's mark at the card's top left.
    void addLeaderMark();

    gx::extension::GxScale9Sprite* getBorder() const { return m_border; }

private:
    // A star per rarity up to the top one; those beyond the general's are hidden.
    static constexpr int kMostStars = 6;

    gx::GxSprite* m_portrait = nullptr;
    gx::extension::GxScale9Sprite* m_border = nullptr;
    // The borders made so far, by star value, all children; only the general's is visible.
    std::array<gx::extension::GxScale9Sprite*, kMostStars + 1> m_borders{};
    std::array<gx::GxSprite*, kMostStars> m_stars{};
    gx::GxSprite* m_troop = nullptr;
    int m_troopType = -1;
};
