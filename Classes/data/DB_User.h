#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Classes/data/ConfigSingleton.h"
#include "Classes/shell/GameListener.h"

// The player's account record. Partly a stand-in until the record is built: the account level and its
// cap, set directly (level 1 and cap 1 before that), the gems, the server offset (which the login data
// will take from the server's time), and the grants' capped counter and general notices, which it only
// writes down in the order they come. Stamina, experience, levels, money and the VIP level are real (below),
// and so are the account updates that server replies announce as game events.
class DB_User : public ConfigSingleton<DB_User>, public GameListener {
public:
    // Listens to the events of the account updates for its whole life.
    DB_User();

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

    void addCappedCounter(int value);
    void notifyGeneralItemChange(int generalId);
    void notifyFragmentChange(int itemId);

    // Every call above but the getters and setters, in order, as "addCappedCounter(10)".
    const std::vector<std::string>& getRecordedCalls() const { return m_calls; }

    // --- Stamina, experience, levels, and the account updates of server replies (DB_UserProgress.cpp).
    //
    // Every change of a value the top bar shows posts the notification kUserInfoChanged, without object.
    // The record listens to the reply events of WebEvent.h that change the account, and to the exchange's.
    // Numbers are held to the range of int (experience to 64 bits) whatever the server or a grant sends.

    static constexpr const char* kUserInfoChanged = "SYSTEM_USERINFO_CHANGE";
    // Game events the record posts.
    static constexpr int kEventLevelUp = 10005;
    static constexpr int kEventCounselorApplied = 10079;
    static constexpr int kEventStrategiesApplied = 10080;
    static constexpr int kEventVipRecharged = 10091;

    // What the level-up popup shows of the last level-up.
    struct LevelUpInfo {
        int levelBefore = 0;
        int levelAfter = 0;
        int powerBefore = 0;
        int powerAfter = 0;
        int maxPowerBefore = 0;
        int maxPowerAfter = 0;
    };

    // Server seconds: the device's time of day less the server offset, no time zone. The stamina clock
    // runs on them, as the login's last recovery time does.
    int64_t getServerSeconds() const;

    // Credits the whole recovery periods passed since the last recovery first.
    int getPower();
    void setPower(int power);
    // No lower bound; posts and answers the stamina.
    int subtractPower(int amount);
    int getMaxPower() const { return m_maxPower; }
    // Filled by the login data.
    void setMaxPower(int maxPower) { m_maxPower = maxPower; }
    void setLastPowerRecoveryTime(int64_t serverSeconds) { m_lastPowerRecovery = serverSeconds; }
    int64_t getLastPowerRecoveryTime() const { return m_lastPowerRecovery; }
    // Mode 1 (rewards) adds without bound. Any other mode adds up to the maximum and changes nothing when
    // the stamina is there already. A change restarts the recovery period and posts. Answers the stamina.
    int addPower(int amount, int mode);
    // Adds the value of every whole period of "secondsPerRegularPowerRecovery" since the last recovery
    // ("regularPowerRecoveryValue" each), up to the maximum; the partial period is dropped. A period of 0
    // or less regains nothing. Answers the stamina the periods were worth (0 when none passed).
    int recoverPowerOffline();

    int64_t getExp() const { return m_exp; }
    // Filled by the login data and the sweep result; posts nothing.
    void setExp(int64_t exp) { m_exp = exp; }
    // Gains at most one level per call: a remainder beyond the next level's need stays as experience. At or
    // above the level cap nothing changes and nothing is posted; below it, a level without a row in the
    // account-level table is never reached (the experience still adds up). Answers the experience.
    int64_t addExp(int64_t amount);
    int64_t getExpToNextLevel() const { return getExpForLevel(m_level + 1); }
    // The account-level table's experience for the level, 0 without a row.
    int64_t getExpForLevel(int level) const;
    // The level has just gone up: the maximum follows the level, a bonus of stamina is added, the popup's
    // information is kept, and the generals' information follows.
    void onLevelUp();
    // The last level-up's information once: nothing when none happened since the last take.
    std::optional<LevelUpInfo> takeLevelUpInfo();
    bool hasLevelUpInfo() const { return m_levelUpPending; }

    int getMoney() const { return m_money; }
    void setMoney(int money);
    void addMoney(int money);

    // Stamina purchases today; filled by the login data.
    int getPowerBuyCount() const { return m_powerBuyCount; }
    void setPowerBuyCount(int count) { m_powerBuyCount = count; }
    int getVipLevel() const { return m_vipLevel; }
    // Filled by the login data.
    void setVipLevel(int level) { m_vipLevel = level; }
    int getVipPoints() const { return m_vipPoints; }
    // Stores the points and raises the VIP level through every level whose "needpoint" they reach, never
    // above 15 and never down; a level without a row in the VIP table ends the climb.
    void setVipPoints(int points);
    // The stamina purchases a day of the VIP level ("BuyEn"); 0 when the VIP table lacks the level.
    int getVipPowerBuyLimit() const;

    // Applies an account update announced by a server reply (the ids above and of WebEvent.h). A body that
    // lacks a field its handler reads, or holds text where a number is due, changes nothing and is logged.
    void onEvent(int eventId, std::string payload) override;
    // Event 13, "1#power#gems#purchases today".
    void onPowerBought(const std::string& body);
    // Event 84, "1#gems#VIP points#VIP level": the server's VIP level wins over the one the points give.
    void onRecharge(const std::string& body);
    // Event 90, "1#money#general#level".
    void onGeneralTrained(const std::string& body);
    // Event 92, "1#general#grade": the new grade's equipment slots start empty.
    void onGeneralPromoted(const std::string& body);
    // Event 104, "1#general#rarity": a rise takes the fragments it needs from the bag.
    void onRarityUp(const std::string& body);
    // Event 106, "1#general#equipment#slot".
    void onEquipPutOn(const std::string& body);
    // Event 108, "1#counsellor".
    void onCounselorChanged(const std::string& body);
    // Event 110, "1#setup entry" (the counsellor's id, then each slot's strategy id, joined by ",").
    void onStrategyChanged(const std::string& body);
    // Event 10021.
    void onExchangeApplied(const std::string& text);

private:
    void record(const std::string& call) { m_calls.push_back(call); }

    int m_level = 1;
    int m_maxLevel = 1;
    int64_t m_serverOffset = 0;
    int m_gems = 0;
    std::vector<std::string> m_calls;

    // --- Stamina, experience, levels (DB_UserProgress.cpp).
    static void postUserInfoChanged();

    int m_power = 0;
    int m_maxPower = 0;
    int64_t m_lastPowerRecovery = 0;
    int64_t m_exp = 0;
    int m_money = 0;
    int m_powerBuyCount = 0;
    int m_vipLevel = 0;
    int m_vipPoints = 0;
    LevelUpInfo m_levelUpInfo;
    bool m_levelUpPending = false;
};
