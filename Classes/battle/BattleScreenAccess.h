#pragma once

#include <string>
#include <vector>

class BattleHand;
struct Poker;

// What the windows opened over a battle, and the battle's managers, may ask of the battle screen without
// knowing the screen or its card nodes: the hand's choice and the highlights the strategy windows put on
// its cards, a card turned over to a new face, the enemy the attacks go to and the way out of the battle;
// for the strategy manager, the hand itself, an attack with listed cards and the points shown. The battle
// screen registers itself as it is made and withdraws as it goes. Main thread only.
class BattleScreenAccess {
public:
    // A card of the hand as a window sees it: its place in the row, whether it is a general's own card and
    // whether a window has highlighted it.
    struct HandCard {
        int index = -1;
        bool generalCard = false;
        bool highlighted = false;
    };

    // The enemy the attacks go to until the player chooses one.
    static constexpr int kFirstTarget = 1;

    // The registered screen, or null before one is made.
    static BattleScreenAccess* get();
    // Registers the screen (null withdraws it).
    static void install(BattleScreenAccess* screen);
    // The battle is left for the town: through the screen when there is one, else the battle model is
    // emptied and the town comes, as a screen that never played would do.
    static void leaveBattle();

    virtual ~BattleScreenAccess() = default;

    // Every chosen card of the hand is dropped, as its tap would drop it.
    virtual void unselectHand() = 0;
    // Every card of kind 3 not chosen yet is chosen, as its tap would choose it.
    virtual void chooseKind3Cards() = 0;
    // The hand's cards in row order.
    virtual std::vector<HandCard> handCards() = 0;
    // The card in the hand's slot (0 to 6); false when the slot holds none.
    virtual bool handCardInSlot(int slot, HandCard& card) = 0;
    virtual void setHandCardHighlighted(int slot, bool highlighted) = 0;
    virtual void clearHandHighlights() = 0;
    // The hand's card at card.index turns over to show the card; false when the row has none there.
    virtual bool turnOverHandCard(const Poker& card) = 0;
    // The enemy the player's attacks go to.
    virtual int getTargetPosition() = 0;
    virtual void exitBattle() = 0;

    // The battle hand as the strategies act on it.
    virtual BattleHand* getHand() = 0;
    // The listed hand cards (indices joined by ",") become the choice and attack at once as the turn.
    virtual void attackWithHand(const std::string& indices) = 0;
    // The current strategy button shows the points.
    virtual void showStrategyGauge(int points) = 0;
};
