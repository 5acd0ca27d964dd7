/*
 * Adds one general's strength, and that of the troops he leads, to a legion's running sums.
 */
#include "Classes/data/HeldGeneral.h"

#include "Classes/data/CGeneral.h"
#include "Classes/data/CTroop.h"
#include "Classes/data/TroopTable.h"

void HeldGeneral::addTo(LegionPower& sums, const CGeneral& general, const TroopTable& troops) const {
    sums.add(general.getAtkAt(level, grade, rarity, equipAtk),
             general.getDefAt(level, grade, rarity, equipDef),
             general.getHpAt(level, grade, rarity, equipHp));
    for (const int troopId : general.getTroopList()) {
        // Troop id 0 is skipped without a lookup. Rarity and equipment bonuses are passed only for
        // the general himself; troops get his level and grade.
        if (const CTroop* troop = troopId != 0 ? troops.find(troopId) : nullptr) {
            sums.add(troop->getAtkLedBy(&general, level, grade), troop->getDefLedBy(&general, level, grade),
                     troop->getHpLedBy(&general, level, grade));
        }
    }
}
