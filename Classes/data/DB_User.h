#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/base/GameListener.h"

class EveryDay;

// The client's copy of the player's account, filled once per login from the login data (parseUserInfo)
// and changed afterwards only through its own operations and the account updates that server replies
// announce as game events. Every operation that changes a value of the top bar posts kUserInfoChanged,
// without an object, for the panels to redraw; the others post nothing.
//
// It is also the game's clock: getServerTime is the time source of the clock's timers, of the push poll
// and of every comparison with times the server sends.
//
// Main thread only (the login data, the server's replies, the push poll's observers and the screens all
// arrive there).
class DB_User : public ConfigSingleton<DB_User>, public GameListener {
public:
    // Listens to the events of the account updates for its whole life.
    DB_User();
    ~DB_User();

    // ---- The login data ("User/GetInfo"; DB_UserLogin.cpp) --------------------------------------------

    // The "%"-separated fields of the login data; extra ones are ignored.
    static constexpr int kLoginFields = 37;
    // A hand-pattern list shorter than this is not taken.
    static constexpr size_t kMinPokerPatterns = 20;
    // The push key of a changed hand-pattern count.
    static constexpr const char* kPokerPatternPushKey = "2";

    // Fills the record from the whole reply (status character included) and announces the parts other
    // areas keep (LoginAnnouncer), the last once the record is filled. False, with nothing changed and
    // nothing announced, for a text of fewer than kLoginFields fields. Posts nothing:
    // the screens built after login read the record directly.
    bool parseUserInfo(const std::string& loginData);
    // Takes the hand-pattern counts (","-separated, empty pieces skipped) when there are at least
    // kMinPokerPatterns; an index already counted keeps its count. The first list taken registers the
    // push observer that updates a count.
    void initPokerPatternCount(const std::string& counts);

    // ---- The account (DB_User.cpp) ----------------------------------------------------------------------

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

    int getGem() const { return m_gems; }
    void setGem(int gems);
    // Held to the range of int; answers the gems after the addition.
    int addGem(int gems);
    int getCappedCounter() const { return m_cappedCounter; }
    // The counter plus value, but never above the counter's cap (which nothing raises from 0).
    void addCappedCounter(int value);

    int getTotalRecharge() const { return m_totalRecharge; }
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

    // The server's time in seconds since 1970 UTC: the device's time of day less the server offset. No
    // time zone enters it; TimeManager turns it into the server's wall-clock fields (UTC+8). The device's
    // time of day is the director's clock, which tests replace with one they step by hand.
    int64_t getServerTime() const;
    // The seconds of the server's clock since a time the game stamped with it. A stamp ahead of the clock
    // (the device's clock was set back since) counts as long past, so no throttle waits for ever.
    int64_t secondsSince(int64_t serverTime) const;
    // The weekday of the server's wall clock, 1 Monday to 7 Sunday, whatever the device's time zone.
    int getWeekday() const;
    // Device seconds minus server seconds, taken at login.
    int64_t getServerOffset() const { return m_serverOffset; }
    void setServerOffset(int64_t offset) { m_serverOffset = offset; }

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

    // The tutorial's finished groups. The tutorial chooses what each group waits for from this list when
    // it reads its script, so the login data sets it first. Setting sends nothing; adding appends the
    // group (repeats included) and sends the whole list to the server.
    void setFinishedGuideSteps(std::vector<int> groupIds) { m_finishedGuideSteps = std::move(groupIds); }
    void addFinishedGuideStep(int groupId);
    bool isGuideStepFinished(int groupId) const;
    // The count of the hand pattern, -1 when the index has none.
    int getPokerPatternCount(int index) const;
    // Whether a long touch on a battle card reports itself; the first battle turns it off.
    bool isPokerLongTouchEnabled() const { return m_pokerLongTouch; }
    void setPokerLongTouchEnabled(bool enabled) { m_pokerLongTouch = enabled; }
    // Made empty on the first call, whenever that comes; lives with the record.
    EveryDay* getEveryDay();

    // A general's card changed in the bag.
    void notifyGeneralItemChange(int generalId);
    // A fragment changed in the bag: the general it makes ("ItemValue") is told when the bag holds it.
    // An item the item table lacks changes nothing.
    void notifyFragmentChange(int itemId);
    // Every general, after rewards of several kinds were credited.
    void notifyGeneralsRefresh();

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
    void onPokerPatternPush(const std::string& payload);
    // Refreshes the general information of one general (0: all) and tells its observers why.
    void tellGeneralInfo(int generalId, int reason) const;

    std::string m_name;
    unsigned int m_accountId = 0;
    bool m_renamed = false;
    int m_level = 1;
    int m_maxLevel = 1;
    int m_gems = 0;
    int m_cappedCounter = 0;
    int m_counterCap = 0;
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
    // The sign-in keeps its rules above the record, so the record knows its class by name only: the sign-in
    // defines how it is made (with EveryDay), and the shared pointer brings the deleter along.
    static std::shared_ptr<EveryDay> makeEveryDay();
    std::shared_ptr<EveryDay> m_everyDay;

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
