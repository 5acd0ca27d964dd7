#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/data/ConfigSingleton.h"

// The player's account record. A stand-in until the record is built: the account level and its cap, set
// directly (level 1 and cap 1 before that), the gems, the server offset (which the login data will take from
// the server's time) and the account changes that reward grants make, which it only writes down in the order
// they come. The real record applies them (levels, the stamina maximum, the capped counter), posts the top
// bar's change notice and tells the general information of items that changed.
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
    // The weekday of the server's wall clock (UTC+8) at getServerTime: 1 Monday to 7 Sunday.
    int getWeekday() const;
    // Device seconds minus server seconds, taken at login.
    int64_t getServerOffset() const { return m_serverOffset; }
    void setServerOffset(int64_t offset) { m_serverOffset = offset; }

    int getGem() const { return m_gems; }
    void setGem(int gems) { m_gems = gems; }
    // Adds (held to the range of int) and answers the gems after the addition.
    int addGem(int gems);

    void addMoney(int money);
    // Answers the experience after the addition; the stand-in keeps none and answers 0.
    int64_t addExp(int64_t exp);
    // Mode 1 ignores the stamina maximum. Answers the stamina after the addition; the stand-in keeps none
    // and answers 0.
    int addPower(int amount, int mode);
    void addCappedCounter(int value);
    void notifyGeneralItemChange(int generalId);
    void notifyFragmentChange(int itemId);

    // Every call above but the getters and setters, in order, as "addPower(30, 1)".
    const std::vector<std::string>& getRecordedCalls() const { return m_calls; }

private:
    void record(const std::string& call) { m_calls.push_back(call); }

    int m_level = 1;
    int m_maxLevel = 1;
    int64_t m_serverOffset = 0;
    int m_gems = 0;
    std::vector<std::string> m_calls;
};
