#pragma once

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxSprite;
}
class CPeople;

// The face of a battle card, its origin at the card's centre: the portrait "<item image>_battle.png",
// the border, the suit "xin_zhan_dou_hua_se_<type3>.png" and the number face (red "xin_zhan_dou_ka_hong_<n>"
// for hearts and diamonds, black "..._hei_<n>" otherwise) of a numbered card, the troop type icon
// "troop_type_<type2>.png", and two frames over it all: the selection frame and the gold frame, which
// covers the face like a card back while cards are dealt, sorted or turned. The record is the troop of the
// card id, else its general; a card id of neither shows no suit and no troop icon, a card without item
// the placeholder portrait. Its content size is the gold frame's. Main thread only.
class CPokerView : public gx::GxLayer {
public:
    static CPokerView* create(int cardId, int number);

    virtual void select();
    virtual void unselect();
    virtual bool isSelected() const { return m_selected; }
    virtual void hideGoldFrame();
    virtual void showGoldFrame();
    // 0 leaves the face without number.
    virtual void setNumberFace(int number);
    virtual void setSuit(int suit);
    virtual void setBorder();
    virtual void setPortrait(const std::string& image);

    int getCardId() const { return m_cardId; }
    int getNumber() const { return m_number; }
    // The troop or general of the card, or null.
    const CPeople* getRecord() const { return m_record; }
    gx::GxSprite* getBorder() const { return m_border; }
    gx::GxSprite* getPortrait() const { return m_portrait; }
    gx::GxSprite* getSuit() const { return m_suit; }
    gx::GxSprite* getNumberFace() const { return m_numberFace; }
    gx::GxSprite* getTroopIcon() const { return m_troopIcon; }
    gx::GxSprite* getSelectionFrame() const { return m_selectionFrame; }
    gx::GxSprite* getGoldFrame() const { return m_goldFrame; }

private:
    CPokerView() = default;
    bool initWithCard(int cardId, int number);
    // The sprite of the slot showing the frame of that name at the position: made and added on the first
    // call, its frame replaced on later ones.
    void show(gx::GxSprite*& slot, const std::string& frame, const gx::GxPoint& position);

    gx::GxSprite* m_border = nullptr;
    gx::GxSprite* m_portrait = nullptr;
    gx::GxSprite* m_suit = nullptr;
    gx::GxSprite* m_numberFace = nullptr;
    gx::GxSprite* m_troopIcon = nullptr;
    gx::GxSprite* m_selectionFrame = nullptr;
    gx::GxSprite* m_goldFrame = nullptr;
    bool m_selected = false;
    int m_cardId = 0;
    const CPeople* m_record = nullptr;
    int m_number = 0;
};
