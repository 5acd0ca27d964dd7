#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/ConfigSingleton.h"

class EveryDay;

// The client's copy of the player's account, filled once per login from the login data (parseUserInfo)
// and changed afterwards only through its own operations. Every operation that changes a value of the top
// bar posts kUserInfoChanged, without an object, for the panels to redraw; the others post nothing.
//
// It is also the game's clock: getServerTime is the time source of the clock's timers, of the push poll
// and of every comparison with times the server sends.
//
// Main thread only (the login data, the server's replies, the push poll's observers and the screens all
// arrive there).
class DB_User : public ConfigSingleton<DB_User> {
public:
    static constexpr const char* kUserInfoChanged = "SYSTEM_USERINFO_CHANGE";
    // The "%"-separated fields of the login data; extra ones are ignored.
    static constexpr int kLoginFields = 37;
    static constexpr int kMaxVipLevel = 15;
    // A hand-pattern list shorter than this is not taken.
    static constexpr size_t kMinPokerPatterns = 20;
    // The push key of a changed hand-pattern count.
    static constexpr const char* kPokerPatternPushKey = "2";

    DB_User();
    ~DB_User();

    // ---- The login data ("User/GetInfo") -------------------------------------------------------------

    // Fills the record from the whole reply (status character included) and hands its other fields to
    // the managers that own them, then starts the clock's timers and the daily sign-in chain. False, with
    // nothing changed and nothing handed on, for a text of fewer than kLoginFields fields. Posts nothing:
    // the screens built after login read the record directly.
    bool parseUserInfo(const std::string& loginData);
    // Takes the hand-pattern counts (","-separated, empty pieces skipped) when there are at least
    // kMinPokerPatterns; an index already counted keeps its count. The first list taken registers the
    // push observer that updates a count.
    void initPokerPatternCount(const std::string& counts);

    // ---- The account ----------------------------------------------------------------------------------

    std::string getName() const { return m_name; }
    // Also marks the name as changed.
    void setName(const std::string& name);
    unsigned int getAccountId() const { return m_accountId; }
    bool isRenamed() const { return m_renamed; }

    int getLevel() const { return m_level; }
    // Does not recompute the stamina maximum.
    void setLevel(int level);
    // The highest account level ("maxPlayerLevel" of the configuration, read at each login), which also
    // caps the generals' levels.
    int getMaxLevel() const { return m_maxLevel; }
    void setMaxLevel(int maxLevel) { m_maxLevel = maxLevel; }
    int64_t getExp() const { return m_exp; }
    void setExp(int64_t exp) { m_exp = exp; }

    int getMoney() const { return m_money; }
    void setMoney(int money);
    // Held to the range of int.
    void addMoney(int money);
    int getGem() const { return m_gems; }
    void setGem(int gems);
    // Held to the range of int; answers the gems after the addition.
    int addGem(int gems);
    int getCappedCounter() const { return m_cappedCounter; }
    // The counter plus value, but never above the counter's cap (which nothing raises from 0).
    void addCappedCounter(int value);

    int getPowerBuyCount() const { return m_powerBuyCount; }

    int getVipLevel() const { return m_vipLevel; }
    int getVipPoints() const { return m_vipPoints; }
    int getTotalRecharge() const { return m_totalRecharge; }
    // The stamina purchases a day that the VIP level allows; 0 for a level the VIP table lacks.
    int getVipPowerBuyLimit() const;
    // Stores the points and raises the VIP level while the points reach the level's "needpoint", up to
    // kMaxVipLevel; it never lowers it, and stops at a level the VIP table lacks.
    void setVipPoints(int points);

    int getMintCount() const { return m_mintCount; }
    void setMintCount(int count) { m_mintCount = count; }
    int getWeekBattleCount() const { return m_weekBattleCount; }
    // A negative count changes nothing.
    void setWeekBattleCount(int count);
    void addWeekBattleCount(int count);
    int getWeekBattleBuyCount() const { return m_weekBattleBuyCount; }
    void setWeekBattleBuyCount(int count) { m_weekBattleBuyCount = count; }
    // The "#"-joined score of the last battle, kept as it came.
    void setLastBattleScore(const std::string& score) { m_lastBattleScore = score; }
    const std::string& getLastBattleScore() const { return m_lastBattleScore; }

    // ---- The clock --------------------------------------------------------------------------------------

    // The server's time in seconds since 1970 UTC: the device's time of day less the server offset. No
    // time zone enters it; TimeManager turns it into the server's wall-clock fields (UTC+8). The device's
    // time of day is the director's clock, which tests replace with one they step by hand.
    int64_t getServerTime() const;
    // The weekday of the server's wall clock, 1 Monday to 7 Sunday, whatever the device's time zone.
    int getWeekday() const;
    // Device seconds minus server seconds, taken at login.
    int64_t getServerOffset() const { return m_serverOffset; }
    void setServerOffset(int64_t offset) { m_serverOffset = offset; }

    // ---- The running activity -------------------------------------------------------------------------

    // The answer of "user/GetActivity" ("1#" event id "#" value); a shorter one clears both.
    void setCurEventInfo(const std::string& body);
    int getCurEventId() const { return m_curEventId; }
    int getCurEventValue() const { return m_curEventValue; }
    int getCurEventPoints() const { return m_curEventPoints; }
    void setCurEventPoints(int points) { m_curEventPoints = points; }
    int getCurEventMyRank() const { return m_curEventRank; }
    // Without points there is no rank: 0 is stored.
    void setCurEventMyRank(int rank);
    std::string getCurEventRankList() const { return m_curEventRankList; }
    void setCurEventRankList(const std::string& list) { m_curEventRankList = list; }

    // ---- Tutorial, battle hand and daily sign-in ------------------------------------------------------

    // Appends the group (repeats included) and sends the whole list to the server.
    void addFinishedGuideStep(int groupId);
    bool isGuideStepFinished(int groupId) const;
    // The count of the hand pattern, -1 when the index has none.
    int getPokerPatternCount(int index) const;
    // Whether a long touch on a battle card reports itself; the first battle turns it off.
    bool isPokerLongTouchEnabled() const { return m_pokerLongTouch; }
    void setPokerLongTouchEnabled(bool enabled) { m_pokerLongTouch = enabled; }
    // Made empty on the first call; lives with the record.
    EveryDay* getEveryDay();

    // ---- Changes of the generals ----------------------------------------------------------------------

    // A general's card changed in the bag.
    void notifyGeneralItemChange(int generalId);
    // A fragment changed in the bag: the general it makes ("ItemValue") is told when the bag holds it.
    // An item the item table lacks changes nothing.
    void notifyFragmentChange(int itemId);
    // Every general, after rewards of several kinds were credited.
    void notifyGeneralsRefresh();

    // ---- Stamina --------------------------------------------------------------------------------------

    int getPower() const { return m_power; }
    int getMaxPower() const { return m_maxPower; }
    // Server seconds of the last stamina recovery.
    int getLastRecoveryTime() const { return m_lastRecoveryTime; }

    // ---- Stand-ins until stamina and experience are built ---------------------------------------------

    // Answers the experience after the addition; the stand-in keeps none and answers 0.
    int64_t addExp(int64_t exp);
    // Mode 1 ignores the stamina maximum. Answers the stamina after the addition; the stand-in keeps none
    // and answers 0.
    int addPower(int amount, int mode);
    // The two calls above, in order, as "addPower(30, 1)".
    const std::vector<std::string>& getRecordedCalls() const { return m_calls; }

private:
    void postUserInfoChanged() const;
    void onPokerPatternPush(const std::string& payload);
    void tellGeneralInfo(int generalId, int reason) const;
    void record(const std::string& call) { m_calls.push_back(call); }

    std::string m_name;
    unsigned int m_accountId = 0;
    bool m_renamed = false;
    int m_level = 1;
    int m_maxLevel = 1;
    int64_t m_exp = 0;
    int m_money = 0;
    int m_gems = 0;
    int m_cappedCounter = 0;
    int m_counterCap = 0;
    int m_powerBuyCount = 0;
    int m_vipLevel = 0;
    int m_vipPoints = 0;
    int m_totalRecharge = 0;
    int m_mintCount = 0;
    int m_weekBattleCount = 0;
    int m_weekBattleBuyCount = 0;
    std::string m_lastBattleScore;

    int64_t m_serverOffset = 0;

    int m_curEventId = 0;
    int m_curEventValue = 0;
    int m_curEventPoints = 0;
    int m_curEventRank = 0;
    std::string m_curEventRankList;

    std::vector<int> m_finishedGuideSteps;
    std::map<int, int> m_pokerPatterns;
    bool m_pokerPatternObserved = false;
    bool m_pokerLongTouch = true;
    std::unique_ptr<EveryDay> m_everyDay;

    int m_power = 0;
    int m_maxPower = 0;
    int m_lastRecoveryTime = 0;

    std::vector<std::string> m_calls;
};
