#pragma once

#include <vector>

#include "engine/nodes/GxLayer.h"
#include "engine/sprites/GxSprite.h"

class CPoker;

// The table the battle hand lies on: the background "xin_zhan_dou_zhong_bei_jing.png" along the bottom of
// the battle screen, unseen until the card manager fades it in at the first deal, and the holder of the
// cards at (7, 4), in which the cards take their slots. Main thread only.
class CLayerPokerTable : public gx::GxLayer {
public:
    static CLayerPokerTable* create();

    bool init() override;

    // Puts the cards, in order, on the holder.
    void addCards(const std::vector<CPoker*>& cards);
    gx::GxSprite* getBackground() const { return m_background; }
    gx::GxNode* getCardHolder() const { return m_cardHolder; }

private:
    gx::GxSprite* m_background = nullptr;  // a child
    gx::GxNode* m_cardHolder = nullptr;    // a child
};
