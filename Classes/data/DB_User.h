#pragma once

#include <cstdint>

#include "Classes/data/ConfigSingleton.h"

// The player's account record. Only the account level and its cap, for the stores that read them, and the
// game clock are here yet. The level and cap are set directly until the login data fills them (level 1 and
// cap 1 before that); so is the server offset, which the login data takes from the server's time.
class DB_User : public ConfigSingleton<DB_User> {
public:
    int getLevel() const { return m_level; }
    void setLevel(int level) { m_level = level; }
    // The highest account level, which also caps the generals' levels.
    int getMaxLevel() const { return m_maxLevel; }
    void setMaxLevel(int maxLevel) { m_maxLevel = maxLevel; }

    // The server's time in seconds since 1970 UTC: the device's time of day less the server offset. No
    // time zone enters it; TimeManager turns it into the server's wall-clock fields. The device's time of
    // day is the director's clock, which tests replace with one they step by hand.
    int64_t getServerTime() const;
    // Device seconds minus server seconds, taken at login.
    int64_t getServerOffset() const { return m_serverOffset; }
    void setServerOffset(int64_t offset) { m_serverOffset = offset; }

private:
    int m_level = 1;
    int m_maxLevel = 1;
    int64_t m_serverOffset = 0;
};
