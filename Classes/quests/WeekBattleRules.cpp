/*
 * The first limit that the purchase number does not exceed sets the price: 7 costs 200.
 */
#include "Classes/quests/WeekBattleRules.h"

int weekBattlePrice(int purchase) {
    if (purchase <= 2) {
        return 50;
    }
    if (purchase <= 6) {
        return 100;
    }
    if (purchase <= 9) {
        return 200;
    }
    if (purchase <= 12) {
        return 300;
    }
    return 400;
}
