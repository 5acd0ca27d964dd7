#include "Classes/quests/MintRules.h"

#include <climits>
#include <cstdint>

namespace {

struct CostTier {
    int lastMint;
    int gems;
};

// The last mint of each tier and its price; later mints cost kTopCost.
constexpr CostTier kCostTiers[] = {{5, 10}, {20, 20}, {50, 40}, {100, 60}, {150, 100}, {200, 150}};
constexpr int kTopCost = 200;

}  // namespace

int mintCost(int k) {
    for (const CostTier& tier : kCostTiers) {
        if (k <= tier.lastMint) {
            return tier.gems;
        }
    }
    return kTopCost;
}

int mintCopper(int k, int level) {
    // Levels and counts far beyond the game's overflow 64 bits: those yield as much as an int holds.
    const int64_t l = level;
    int64_t copper = 0;
    if (__builtin_mul_overflow(static_cast<int64_t>(k) + 100, l * l + 200 * l + 40000, &copper)) {
        return INT_MAX;
    }
    copper /= 400;
    return copper > INT_MAX ? INT_MAX : copper < INT_MIN ? INT_MIN : static_cast<int>(copper);
}
