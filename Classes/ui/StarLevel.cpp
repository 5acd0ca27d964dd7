/*
 * Builds a centred row once, in init: StarTier gives the pictures and the filled count for the
 * level, and one sprite is added per shown slot, filled ones first.
 */
#include "Classes/ui/StarLevel.h"

#include "Classes/ui/StarTier.h"
#include "engine/sprites/GxSprite.h"

namespace CommonControls {

namespace {

constexpr float kStarScale = 0.85f;

}  // namespace

StarLevel* StarLevel::create(int level, int spacing) {
    auto* row = new StarLevel();
    return gx::gxAutoreleaseIfInit(row, row->init(level, spacing, true));
}

bool StarLevel::init(int level, int spacing, bool showEmpty) {
    if (!GxNode::init()) {
        return false;
    }
    const StarTier tier = StarTier::forLevel(level);
    const bool slotsShown = showEmpty && !tier.first;
    const int shown = slotsShown ? StarTier::kSlots : tier.filled;
    // Half the row's length to the left of 0: six slots 20 apart start at 20 * -5 / 2 = -50 and
    // end at 50.
    const float first = static_cast<float>(spacing) * static_cast<float>(1 - shown) / 2.0f;
    for (int slot = 0; slot < shown; ++slot) {
        gx::GxSprite* star = gx::GxSprite::create(slot < tier.filled ? tier.filledImage : tier.emptyImage);
        star->setScale(kStarScale);
        star->setPosition(gx::GxPoint(first + static_cast<float>(slot * spacing), 0.0f));
        addChild(star);
    }
    return true;
}

}  // namespace CommonControls
