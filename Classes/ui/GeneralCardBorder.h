#pragma once

namespace gx {
class GxSize;
namespace extension {
class GxScale9Sprite;
}
}  // namespace gx

// What the general cards share: the border of a star value, and a general's star value as the cards show
// it (the owned general's when the player holds his card, else the general table's).
class GeneralCardBorder {
public:
    // "general_card_border_<star>.png" stretched to size, with 25-point corners.
    static gx::extension::GxScale9Sprite* create(int star, const gx::GxSize& size);
    // 0 for a general the table lacks.
    static int starOf(int generalId);
};
