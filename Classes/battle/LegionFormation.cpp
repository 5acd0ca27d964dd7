/*
 * Keeps the general ids in a vector that grows as far as the highest position set, so hasNoGeneral
 * searches just those entries.
 */
#include "Classes/battle/LegionFormation.h"

#include <algorithm>

void LegionFormation::setGeneral(int position, int generalId) {
    if (position < 0 || position >= kPositions) {
        return;
    }
    if (static_cast<size_t>(position) >= m_generals.size()) {
        // Setting position 3 first makes four entries, the skipped ones 0.
        m_generals.resize(position + 1);
    }
    m_generals[position] = generalId;
}

bool LegionFormation::hasNoGeneral(int generalId) const {
    return std::find(m_generals.begin(), m_generals.end(), generalId) == m_generals.end();
}
