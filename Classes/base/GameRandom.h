#pragma once

#include <functional>

// The game's random choices (the loading page's picture and tip, the town's speech bubbles): a whole number
// drawn uniformly from 1 to n. Each draw seeds a fresh 32-bit Mersenne twister from the system's random
// device, unless a source has been put in its place. Main thread only.
class GameRandom {
public:
    // Answers a number from 1 to n for n of at least 1.
    using Source = std::function<int(int n)>;

    // From 1 to n; 0 for n below 1, without a draw.
    static int draw(int n);
    // Draws come from source from now on (an answer outside 1 to n is held to it); an empty source puts
    // the random device back. For tests.
    static void setSource(Source source);
};
