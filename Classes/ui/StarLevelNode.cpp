/*
 * Places a level's stars in fixed slots running right from x = 0, with StarTier choosing the
 * pictures and the filled count, so a slot's place does not depend on the level.
 */
#include "Classes/ui/StarLevelNode.h"

#include "Classes/ui/StarTier.h"
#include "engine/sprites/GxSprite.h"

namespace CommonControls {

StarLevelNode* StarLevelNode::create(int level, int spacing) {
    auto* row = new StarLevelNode();
    return gx::gxAutoreleaseIfInit(row, row->init(level, spacing, true));
}

bool StarLevelNode::init(int level, int spacing, bool showEmpty) {
    if (!GxNode::init()) {
        return false;
    }
    const StarTier tier = StarTier::forLevel(level);
    for (int slot = 0; slot < StarTier::kSlots; ++slot) {
        const bool filled = slot < tier.filled;
        // Filled slots come first, so only the tail is left out: level 9 gives three stars.
        if (!filled && !showEmpty) {
            continue;
        }
        gx::GxSprite* star = gx::GxSprite::create(filled ? tier.filledImage : tier.emptyImage);
        star->setPosition(gx::GxPoint(static_cast<float>(slot * spacing), 0.0f));
        addChild(star);
    }
    return true;
}

}  // namespace CommonControls
