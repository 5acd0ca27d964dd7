#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/GxGeometry.h"

// What the battle's playback asks of the screen around the field: the touch lock, the pages and windows,
// music and sounds, the hand's card table, the buttons, panels and banners. Calls that take a function
// run it once what they show is over (at once when they cannot show it), so the playback goes on.
class BattleControlsView {
public:
    virtual ~BattleControlsView() = default;

    // One more, or one fewer, reason to keep the player's touches off.
    virtual void holdTouches() = 0;
    virtual void releaseTouches() = 0;

    // Pages and windows.
    virtual void showBattlePage() = 0;
    virtual void showMainPage() = 0;
    // The retreat's confirmation; false when it cannot be shown (the turn goes on).
    virtual bool openRetreatDialog() = 0;
    virtual void closeRetreatDialog() = 0;
    // The defeat window, whose close confirms the retreat.
    virtual void showDefeatWindow() = 0;
    virtual void playMusic(const char* name) = 0;
    virtual void stopMusic() = 0;
    virtual void playSound(const char* name) = 0;
    // The tutorial's hooks: a wave's cards dealt, a turn's alert over.
    virtual void tutorialWave() = 0;
    virtual void tutorialTurn() = 0;

    // A wave: the black fade lifts (with the bonus pool's number), or comes down; the boss's banner; the
    // wave's conversation; the interface shown or hidden.
    virtual void liftFade() = 0;
    virtual void fadeToBlack() = 0;
    virtual void showBossBanner(int unitId, std::function<void()> done) = 0;
    virtual void showWaveDialogue(int wave, std::function<void()> done) = 0;
    virtual void showInterface(bool shown) = 0;

    // The turn: the new-turn alert (false when it cannot play), the retreat shown or hidden (never in a
    // battle that locks it), the play-cards button and panel dimmed while the reply plays.
    virtual bool playNewRoundAlert(std::function<void()> ended) = 0;
    virtual void showRetreat(bool shown) = 0;
    virtual void dimAttackButton() = 0;

    // The hand. The opening hand dealt; drawn cards dealt after the chosen ones are discarded; cards added.
    virtual void dealOpeningHand(const std::string& hand) = 0;
    virtual void dealDrawnCards(const std::vector<std::string>& cards) = 0;
    virtual void addCards(const std::vector<std::string>& cards) = 0;
    // The last choice announced and the kind-3 cards chosen, as a turn begins.
    virtual void offerTurnCards() = 0;
    // The listed cards (indices joined by ",") become the choice.
    virtual void chooseCards(const std::string& indices) = 0;
    virtual std::string chosenCardText() = 0;
    virtual int chosenCardCount() = 0;
    virtual int handType() = 0;
    // The cards of the choice the reply did not play go back.
    virtual void hideUnusedCards() = 0;
    // Every hand card listed gets the bonus kind, every other 0.
    virtual void markCardBonus(int bonus, const std::vector<int>& indices) = 0;
    // The card of the general flies at the position's standing point; false when the hand has none.
    virtual bool throwCard(int position, int handLevel, int cardId, int number,
                           std::function<void()> landed) = 0;
    // A friend's general flashes in at the position; false when the flash cannot play.
    virtual bool playFriendFlash(int position, std::function<void()> done) = 0;

    // The hand's banner (false when it cannot play), whose end is given; the bursts of the thrown cards.
    virtual bool playHandBanner(const std::string& name, std::function<void()> ended) = 0;
    virtual void playHandBurst() = 0;
    // The strategy gauge shows a gain or a cost.
    virtual void showStrategyPoints(bool gained) = 0;
    // The skill-name banner for the attack; only that attack takes it away.
    virtual void addSkillName(const std::string& name, int attackKey) = 0;
    virtual void removeSkillName(int attackKey) = 0;
    virtual int skillNameOwner() const = 0;

    // The score panel of a score battle.
    virtual void reduceBonusPool() = 0;
    virtual void transferBonus(int amount) = 0;
    virtual void flyScore(const gx::GxPoint& at, int score) = 0;
};
