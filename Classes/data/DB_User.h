#pragma once

#include <cstdint>

#include "Classes/data/ConfigSingleton.h"

// The player's account record. Only the game clock is here yet: the offset between the device's clock and
// the server's, which the login data sets, and the server time that follows from it.
class DB_User : public ConfigSingleton<DB_User> {
public:
    // The server's time in seconds since 1970 UTC: the device's time of day less the server offset. No
    // time zone enters it; TimeManager turns it into the server's wall-clock fields. The device's time of
    // day is the director's clock, which tests replace with one they step by hand.
    int64_t getServerTime() const;
    // Device seconds minus server seconds, taken at login.
    int64_t getServerOffset() const { return m_serverOffset; }
    void setServerOffset(int64_t offset) { m_serverOffset = offset; }

private:
    int64_t m_serverOffset = 0;
};
