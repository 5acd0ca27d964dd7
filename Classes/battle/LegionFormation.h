#pragma once

#include <vector>

// One legion as the player arranged it. A stand-in until the legions are built: only the general of each
// of the five positions, set one by one, and the question whether the legion holds a general. It is built
// empty (no position at all).
class LegionFormation {
public:
    static constexpr int kPositions = 5;

    // Places the general at the position (0 to 4; any other position changes nothing); 0 empties it.
    void setGeneral(int position, int generalId);
    // True when no position holds the general; an empty legion holds none.
    bool hasNoGeneral(int generalId) const;

private:
    std::vector<int> m_generals;
};
