#pragma once

// What the card screens know of one owned general. A stand-in until the general information is built:
// only the rarity (stars) is here yet.
struct GeneralInfo {
    int rarity = 0;
};
