#pragma once

#include "Classes/data/ConfigSingleton.h"

// The player's account record. Only the account level and its cap are here yet, for the stores that read
// them, and both are set directly until the login data fills them: level 1 and cap 1 before that.
class DB_User : public ConfigSingleton<DB_User> {
public:
    int getLevel() const { return m_level; }
    void setLevel(int level) { m_level = level; }
    // The highest account level, which also caps the generals' levels.
    int getMaxLevel() const { return m_maxLevel; }
    void setMaxLevel(int maxLevel) { m_maxLevel = maxLevel; }

private:
    int m_level = 1;
    int m_maxLevel = 1;
};
