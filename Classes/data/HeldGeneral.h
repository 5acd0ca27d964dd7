#pragma once

#include "Classes/data/LegionFormation.h"

class CGeneral;
class TroopTable;

// A general as an account holds him: level, office grade, rarity and the bonuses his equipment added. What
// the player's own stores hold of his generals, reckoned from the tables alone: the local server sums its
// accounts' legions with it as the legion editor sums the player's (LegionPower::ofGenerals).
struct HeldGeneral {
    int level = 1;
    int grade = 0;
    int rarity = 0;
    int equipAtk = 0;
    int equipDef = 0;
    int equipHp = 0;

    // Adds the general's values so held, and each troop of his list led by him (a troop the table lacks adds
    // nothing), to the sums.
    void addTo(LegionPower& sums, const CGeneral& general, const TroopTable& troops) const;
};
