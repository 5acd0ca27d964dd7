#pragma once

// What an extra attempt at the pursuit event costs, shared by the event's card and the local server's
// rules.

// Gems the n-th attempt bought in a day costs (n from 1): 50 for the first two, 100 to the sixth, 200 to the
// ninth, 300 to the twelfth, 400 from the thirteenth on; a number below 1 is priced as the first.
int weekBattlePrice(int purchase);
