#pragma once

namespace CommonControls {

// What a star row of a level shows: its six slots, the first `filled` with the tier's star, the others
// with the star of the tier below (or the empty socket for the first tier). Each six levels make a tier.
struct StarTier {
    static constexpr int kSlots = 6;
    static constexpr int kHighestLevel = 30;

    const char* filledImage;
    const char* emptyImage;
    int filled;
    // Levels 0 to 6.
    bool first;

    // Levels below 0 count as 0, above 30 as 30.
    static StarTier forLevel(int level);
};

}  // namespace CommonControls
