#pragma once

#include <functional>
#include <map>

#include "engine/base/GxObject.h"

namespace gx {
class GxNode;
}

// The red-dot reminders: whether something awaits the player in a part of the game, one flag per kind,
// each derived from the manager that owns the data. The flags are kept current by once-a-second checks on
// the server clock (TimeManager) and by the notifications of their managers, and the screen nodes that
// registered are called back when they change, to redraw their dots. init (after each login's sign-in
// data) computes every kind and starts the checks; before it every kind reads false. Main thread only.
class GameTips : public gx::GxObject {
public:
    using Listener = std::function<void()>;

    // The kinds: an event task to hand in; a daily or main task to hand in; a sign-in reward; a general's
    // next step; new mail; a free explore draw of type 2 (the town's red dot), of type 1, and of type 3 (the
    // draw a VIP level opens).
    static constexpr int kEventTask = 0;
    static constexpr int kTask = 1;
    static constexpr int kSignIn = 2;
    static constexpr int kGeneralStep = 3;
    static constexpr int kMail = 4;
    static constexpr int kMainPageRedDot = 5;
    static constexpr int kExploreType1 = 6;
    static constexpr int kExploreVip = 7;

    // Made on the first call, observing the four notifications; computes nothing.
    static GameTips* getInstance();
    // The close path lets it go, before the clock's timers; tests start each case from a fresh one.
    static void destroyInstance();
    // Takes the owner's listener off, if the reminders are still there: the town's buttons leave the
    // stage after shutdown destroyed them, and asking getInstance() then would make a new instance that
    // observes a notification centre about to go.
    static void forgetListener(gx::GxNode* owner);
    ~GameTips() override;

    // Computes every kind (telling nobody) and starts the three once-a-second checks, first stopping those
    // of an earlier login.
    void init();
    // False for a kind never computed.
    bool getTipState(int kind) const;

    // Registers the node's callback, called without argument whenever a kind may have changed; a node
    // already registered keeps its first callback. The node removes itself before it goes.
    void addListener(gx::GxNode* owner, Listener listener);
    void removeListener(gx::GxNode* owner);
    bool hasListener(const gx::GxNode* owner) const;

    // Start the checks of kind 0 and of kind 1, once a second each.
    void GameEventTipsCheckLoop();
    void TaskTipsCheckLoop();
    // Starts the check of the explore kinds (6, 5, then 7), once a second.
    void QuestTipsCheckLoop();

    // "EveryDayReward" and "VipLevelChange": kind 2 again, telling the listeners when it changed.
    void onEveryDayChanged(gx::GxObject* sender);
    // "GeneralPartRemindNotice" and "MailboxRemindNotice": kind 3 or 4 again, telling the listeners always.
    void onGeneralPartRemind(gx::GxObject* sender);
    void onMailboxRemind(gx::GxObject* sender);

    // The checks' timer ids; -1 until started, 0 when the clock was not running.
    int getEventLoopTimerId() const { return m_eventLoopTimerId; }
    int getTaskLoopTimerId() const { return m_taskLoopTimerId; }
    int getQuestLoopTimerId() const { return m_questLoopTimerId; }

private:
    GameTips();

    static bool computeTasks();
    static bool computeSignIn();
    static bool vipOpensExplore();
    // Stores the kind's value; true when it changed.
    bool store(int kind, bool value);
    void notifyListeners();
    void checkEvents();
    void checkTasks();
    void checkQuests();
    int startCheck(void (GameTips::*check)());
    void stopChecks();

    std::map<int, bool> m_tipStates;
    std::map<gx::GxNode*, Listener> m_tipListeners;
    int m_eventLoopTimerId = -1;
    int m_taskLoopTimerId = -1;
    int m_questLoopTimerId = -1;
};
