#pragma once

#include "Classes/campaign/BattleGeneralIcon.h"

// A week battle card's final enemy: the portrait on black in the gilded frame, with a star row of the
// stage's strength below it.
class WeekBattleGeneralIcon : public BattleGeneralIcon {
public:
    // Autoreleased. An enemy the table lacks shows the frame and the stars without a portrait (logged).
    static WeekBattleGeneralIcon* create(int enemyId, int starLevel) {
        auto* icon = new WeekBattleGeneralIcon();
        // The gilded frame is the elite stages' one.
        return gx::gxAutoreleaseIfInit(icon, icon->init(enemyId, starLevel, 1));
    }

    int getStarLevel() const { return getStars(); }
};
