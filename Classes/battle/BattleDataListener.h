#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct BattleTurn;

// Told by the battle model of what it has read and of what its requests came to; the battle screen is the
// game's one listener, so the model never reaches for the screen itself.
class BattleDataListener {
public:
    virtual ~BattleDataListener() = default;
    // A turn has been read from a reply (a turn played, or a friend's attack), before the reply is
    // announced: the turn as the model now keeps it.
    virtual void turnRead(const BattleTurn& turn) = 0;
    // A reply of the type has been read into the model.
    virtual void replyRead(int replyType) = 0;
    // The cards chosen for the turn, each as its card id and number.
    virtual std::vector<std::pair<int, int>> chosenCards() = 0;
    // The turn is the player's again with nothing to play; dropChoice: the chosen cards go back too.
    virtual void turnGivenBack(bool dropChoice) = 0;
    // A leave the server did not take: the turn it waited on is the player's again.
    virtual void leaveGivenUp() = 0;
    // fn runs once delay seconds of the battle's own clock have passed.
    virtual void runLater(float delay, std::function<void()> fn) = 0;
    // The battle is over for the screen: the model emptied, the main page coming.
    virtual void battleLeft() = 0;
    // A won battle's end, with the server's reward text.
    virtual void battleWon(const std::string& reward) = 0;
    // A friend's attack has been read, to be played as the turn.
    virtual void friendAttackRead() = 0;
};
