#pragma once

#include <string>

#include "engine/base/GxObject.h"

namespace gx {
class GxFiniteTimeAction;
}

// Plays the server's answers to the strategies used in battle: it checks a strategy-use reply against the
// strategy item, spends the strategy points the strategy button shows and plays the strategy's effect on
// the battle hand (cards replaced, numbers changed, the chosen cards attacking as a fixed hand type), which
// it reaches through the battle screen's BattleHand and whose steps it times; and it
// plays a friend's assist attack like the answer to an attack turn. The reply to a strategy whose window
// offers cards to choose from (panel types 3 and 4) is that window's: its cost is spent, and nothing else.
//
// The effects run as actions on the running scene, so closing windows meanwhile does not stop them; they
// hold touches from their start until their last step. A strategy window that locks touches for its
// request hands that lock over (acceptTouchLock), and the reply, or CWeb's failure handling, gives it back:
// a reply gives back no lock it was not handed. Made at login, kept for the run. Main thread only.
class StrategyManager : public gx::GxObject {
public:
    // A cost outside 0 to kMostCost spends nothing.
    static constexpr int kMostCost = 100;
    // The step codes of the effects: the effect has ended; a replacement turns its new cards face up (plus
    // the mask of the replaced positions); a card gets a number (plus index × 100 + number).
    static constexpr int kStepDone = 0;
    static constexpr int kStepReplace = 1000000;
    static constexpr int kStepNumber = 1700000;
    // What a number step can carry without spilling into another step.
    static constexpr int kIndexLimit = 1000;
    static constexpr int kNumberLimit = 100;

    // Made on the first call; it observes "WEBDATA_STRATEGY_USE_SUCCESS" and "WEB_friendAttack_success"
    // from then on.
    static StrategyManager* getInstance();
    // Stops observing and lets the instance go (effects under way keep it until they end). For tests.
    static void destroyInstance();

    // The sender of a request took one touch lock for it: the reply gives it back.
    void acceptTouchLock();
    // Gives back one lock handed over, if any; false when none was.
    bool giveBackTouchLock();
    int getHandedLockCount() const { return m_handedLocks; }

    // The reply to a strategy use, the whole reply text as a GxString.
    void onStrategyUseSuccess(gx::GxObject* reply);
    // The reply to a friend's assist attack, the whole reply text as a GxString.
    void onFriendAttackSuccess(gx::GxObject* reply);
    // A step of an effect under way, its code as a GxInteger.
    void onEffectStep(gx::GxObject* code);

private:
    StrategyManager();
    ~StrategyManager() override;

    // Lowers the battle's points by a cost in 0..kMostCost and shows them on the strategy button.
    void spend(int cost);
    void playReplacement(const std::string& payload);
    void playNumberChange(const std::string& payload);
    void playFixedHandAttack(int itemId, const std::string& payload);
    // The hand's replaced cards leave it and their new ones are shown.
    void swapReplacedCards();
    void closeTopWindow();
    // After the notification that brought the reply has reached every observer.
    void closeTopWindowLater();
    gx::GxFiniteTimeAction* stepCall(int code);
    // Runs the action on the running scene and holds touches until its last step.
    void runEffect(gx::GxFiniteTimeAction* action);

    int m_handedLocks = 0;
};
