#pragma once

#include <string>
#include <vector>

#include "Classes/battle/Poker.h"
#include "engine/base/GxObject.h"

class CLayerPokerTable;
class CPoker;

// The hand of cards of the battle screen. A stand-in until the hand is built: it keeps the hand type it is
// given, the text of the chosen cards, the seal, the cards that form the hand type (all set from outside)
// and the card table, and writes what the turn replies tell it to StandInCalls.
class CPokerManager : public gx::GxObject {
public:
    ~CPokerManager() override;

    virtual int getTypeId() const { return m_typeId; }
    virtual void setTypeId(int typeId);
    // The cards the server counted in the hand it played (card id and number tell them apart).
    void collectUnusedCards(const std::vector<Poker>& played);
    // The chosen cards' indices joined by ",", as a turn sends them; set from outside until the hand is
    // built.
    std::string getSelectedIndexText() const { return m_selectedIndexText; }
    void setSelectedIndexText(const std::string& text) { m_selectedIndexText = text; }

    // The seal value every card takes (0 for none).
    int getSeal() const { return m_seal; }
    void setSeal(int seal) { m_seal = seal; }
    // The cards that form the current hand type.
    const std::vector<CPoker*>& getHandCards() const { return m_handCards; }
    void setHandCards(const std::vector<CPoker*>& cards) { m_handCards = cards; }

    // The card table, made on first use and held; resetTable lets it go (taking it off its parent), so the
    // next getTable makes a new one.
    CLayerPokerTable* getTable();
    void resetTable();

private:
    int m_typeId = -1;
    std::string m_selectedIndexText;
    int m_seal = 0;
    std::vector<CPoker*> m_handCards;
    CLayerPokerTable* m_table = nullptr;  // retained
};
