#pragma once

#include "engine/nodes/GxNode.h"

// A stage card's enemy: the enemy's portrait on black inside the frame of the mode (elite stages have
// their own), and below it a row of stars for the stage's recommended strength.
class BattleGeneralIcon : public gx::GxNode {
public:
    // Autoreleased. An enemy the table lacks shows no portrait (logged).
    static BattleGeneralIcon* create(int enemyId, int stars, int mode);

    int getEnemyId() const { return m_enemyId; }
    int getStars() const { return m_stars; }
    bool isElite() const { return m_elite; }

protected:
    bool init(int enemyId, int stars, int mode);

private:
    int m_enemyId = 0;
    int m_stars = 0;
    bool m_elite = false;
};
