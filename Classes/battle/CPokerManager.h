#pragma once

#include <string>
#include <vector>

#include "Classes/battle/Poker.h"
#include "engine/base/GxObject.h"

// The hand of cards of the battle screen. A stand-in until the hand is built: it keeps the hand type it is
// given and the text of the chosen cards, and writes what the turn replies tell it to StandInCalls.
class CPokerManager : public gx::GxObject {
public:
    virtual int getTypeId() const { return m_typeId; }
    virtual void setTypeId(int typeId);
    // The cards the server counted in the hand it played (card id and number tell them apart).
    void collectUnusedCards(const std::vector<Poker>& played);
    // The chosen cards' indices joined by ",", as a turn sends them; set from outside until the hand is
    // built.
    std::string getSelectedIndexText() const { return m_selectedIndexText; }
    void setSelectedIndexText(const std::string& text) { m_selectedIndexText = text; }

private:
    int m_typeId = -1;
    std::string m_selectedIndexText;
};
