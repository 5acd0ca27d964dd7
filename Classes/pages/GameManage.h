#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Classes/base/GameListener.h"
#include "engine/base/GxObject.h"

namespace gx {
class GxScheduler;
}

// Takes the game from the start screen to its first page and keeps two small things going afterwards.
// When the login data arrives ("GetInfoSuccess") it fills the account record, starts the one-second
// stamina tick, loads the new-content flags, asks for the current event (answers: events 101 to 103) and
// the explore data, then for the running battle: "0#0" sends the stored recharges and shows the main
// page, any other battle state the battle page. Each later login runs the whole sequence again.
//
// The stamina tick changes no value: once per recovery period it posts "SYSTEM_USERINFO_CHANGE", and the
// top bar, reading the stamina, applies the recovery due by then. Time spent in the background counts as
// one tick, so coming back posts at most once.
//
// One instance, made on first use. Main thread only.
class GameManage : public gx::GxObject, public GameListener {
public:
    static constexpr const char* kLoginNotification = "GetInfoSuccess";
    static constexpr const char* kBattleStateNotification = "GetBattle";
    static constexpr const char* kNoBattle = "0#0";
    // Posted, with an empty payload, once the current event's rank is in the account record.
    static constexpr int kEventRankStored = 10086;

    // The account record's operations the flow calls, in one place so that each can be pointed elsewhere
    // (tests record them). parseUserInfo answers false for login data the record refuses.
    struct AccountRecord {
        std::function<bool(const std::string& loginData)> parseUserInfo;
        std::function<void(const std::string& body)> setCurEventInfo;
        std::function<void(int rank)> setCurEventMyRank;
        std::function<void(const std::string& list)> setCurEventRankList;
    };
    static AccountRecord gameAccountRecord();

    static GameManage* getInstance();
    // Tests start each case from a fresh manager; the game keeps its one for the whole run.
    static void destroyInstance();

    // What the game sets up before its first page: the server link reports to the loading overlay, the
    // retry popups and the toasts, the push poll reads the account record's clock, the account record
    // reaches the generals' information and makes the sign-in, and the areas' managers take their parts of
    // the login data. Again sets up the same.
    static void connectAreas();
    // connectAreas, then shows the loading page, which carries the start screen.
    bool enterLoadingPage();

    // The "GetInfoSuccess" observer; object is the login data as a GxString. Login data the record
    // refuses stops here with the error popup, whose retry asks for the login data again.
    void userDataAnalysis(gx::GxObject* object);
    // Observes "GetBattle" and sends "User/GetBattle".
    void requestBattleState();
    // The "GetBattle" observer, which takes one answer per login. A battle state the battle data cannot
    // take leads to the main page rather than to an empty battle page.
    void onGetBattle(gx::GxObject* object);
    // Sends the stored recharges, then shows the main page.
    void enterMainPage();

    void onEvent(int eventId, std::string payload) override;

    // The scheduled stamina tick: posts once elapsed reaches the recovery period, then counts from 0.
    void tickPower(float seconds);
    // The time left to the next recovery announcement.
    float getSecondsToNextRecovery() const { return m_recoveryPeriod - m_elapsed; }
    float getRecoveryPeriod() const { return m_recoveryPeriod; }
    // Each login reads it from "secondsPerRegularPowerRecovery"; set directly, the tick counts afresh.
    void setRecoveryPeriod(float seconds) {
        m_recoveryPeriod = seconds;
        m_elapsed = 0.0f;
    }

    void onEnterBackground();
    void onEnterForeground();

    void setAccountRecord(AccountRecord record) { m_record = std::move(record); }

private:
    GameManage();
    ~GameManage() override;

    void retryLogin();

    AccountRecord m_record;
    // The scheduler the tick runs on, retained: the manager may go after the director.
    gx::GxScheduler* m_scheduler = nullptr;
    // The device's time of going to the background, in whole seconds.
    int64_t m_backgroundSince = 0;
    float m_elapsed = 0.0f;
    float m_recoveryPeriod = 0.0f;
};
