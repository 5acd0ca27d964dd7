#pragma once

// What the gold mint asks and gives, shared by the mint's window and the local server's rules.

// Gems the k-th mint of the day costs (k from 1; the price rises by tiers of the day's mints).
int mintCost(int k);
// Copper the k-th mint of the day yields at account level level, before any critical multiplier:
// floor((k + 100) × (level² + 200 × level + 40000) / 400), in 64-bit integers so that the preview, the
// batch total and the server agree to the coin; held at the largest int.
int mintCopper(int k, int level);
