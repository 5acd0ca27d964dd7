#pragma once

#include <string>
#include <vector>

#include "Classes/battle/Poker.h"
#include "engine/nodes/GxLayer.h"

class CPeople;
class CPokerView;

// One card of the battle hand: its face (CPokerView) with, over it, the effect of its kind and the glow of
// its general's card effect. Made with the one reference its creator holds (not autoreleased).
//
// Kinds: 1 to 5 show the buff visual 130000 + kind, 8 (a seal on one of the card's types) 130008; taps on
// kinds 1, 3 and 8 are ignored, and 6 and 7 show nothing. A tap (at priority -129, swallowed) posts
// "PokerTouchInEvent346" or, on a chosen card, "PokerTouchOutEvent236" with the card, which the card
// manager answers; a press of more than 0.6 s, while the account allows long presses, posts
// "PokerLongTouchInEvent304" and its release "PokerLongTouchOutEvent378" (with the card's index) instead of
// a tap. A chosen card stands 30 points higher in its slot (x = slot x 117). Main thread only.
class CPoker : public gx::GxLayer {
public:
    static constexpr int kSealKind = 8;
    static constexpr int kGlowTag = 4359309;
    static constexpr float kSlotWidth = 117.0f;
    static constexpr float kRaise = 30.0f;
    static constexpr float kLongPress = 0.6f;

    // The card of a wire text ("cardId,generalId,number,kind"; values it lacks read 0) at the place index,
    // under the seal its hand has in force (0 none).
    static CPoker* create(int index, const std::string& text, int seal = 0);
    static CPoker* createWithPoker(const Poker& poker, int seal = 0);

    ~CPoker() override;

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override {}
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    virtual bool isSent() const { return m_sent; }
    virtual void setSent(bool sent) { m_sent = sent; }
    virtual const Poker& getPoker() const { return m_poker; }
    // Overwrites the values; the face stays.
    virtual void setPoker(const Poker& poker) { m_poker = poker; }

    // Stores the card and turns it over to its new face: 0.1 s edge-on, the gold frame, 0.1 s back, the new
    // face under the gold frame for 0.5 s, then turned once more to show it.
    void setPokerWithFlip(const Poker& poker);
    // Kinds outside 0 to 8 and the kind the card has are ignored.
    void setKind(int kind);
    // A seal on a type: kind 8 when it is one of the card's record's types, else kind 0; 0 lifts it. The card
    // keeps the seal for the faces it turns over to.
    void setMarkedType(int type);
    void setNumber(int number);

    void select();
    void unselect();
    bool isSelected() const { return m_selected; }
    void postTouchIn();
    void postTouchOut();
    // To the card's place in its slot, in 0.1 s when animated (the card counts as moving meanwhile).
    void moveToSlot(bool animated);
    // Fades out over 0.2 s and leaves its parent.
    void discard();
    void showGoldFrame();
    void hideGoldFrame();

    // The glow of the general's card effect for a chosen general card on the stage that is among the cards
    // forming its hand's type (handType, handCards) and meets one of the general's conditions at his office
    // grade; answers whether it shows.
    bool refreshEffectGlow(int handType, const std::vector<CPoker*>& handCards);
    void showEffectGlow();
    void removeEffectGlow();

    int getIndex() const { return m_poker.index; }
    void setIndex(int index) { m_poker.index = index; }
    int getNumber() const { return m_poker.number; }
    int getCardId() const { return m_poker.cardId; }
    int getKind() const { return m_poker.kind; }
    int getMarkedType() const { return m_markedType; }
    int getValue() const { return m_value; }
    CPokerView* getView() const { return m_view; }
    gx::GxNode* getEffectLayer() const { return m_effectLayer; }
    gx::GxNode* getGlowLayer() const { return m_glowLayer; }
    int getTouchKey() const { return m_slot; }
    void setTouchKey(int slot) { m_slot = slot; }
    bool isGeneralCard() const { return m_poker.isGeneralCard(); }
    // The type3 of the card's record (the general's for his own card, else the troop's): 21 to 24, 0 for a
    // card without record.
    int getSuit() const;
    // The card's general or troop record is in its table.
    bool hasRecord() const { return record() != nullptr; }
    bool isMoving() const { return m_moving; }
    bool isGlowShown() const { return m_glowShown; }

private:
    CPoker() = default;
    bool initWithPoker(const Poker& poker, int seal);
    // The face, the layers and the value of the stored card; its kind and the seal applied.
    void build();
    // Ends the visual of the current kind.
    void removeKindEffect();
    // The general of a general's card, else the troop of the card id; null when the tables lack it.
    const CPeople* record() const;
    bool isUnder(gx::GxTouch* touch);
    void onMoved();
    void onFaceDown();

    bool m_sent = false;
    Poker m_poker;
    CPokerView* m_view = nullptr;         // a child
    gx::GxNode* m_effectLayer = nullptr;  // a child
    gx::GxNode* m_glowLayer = nullptr;    // a child
    bool m_glowShown = false;
    int m_markedType = 0;
    int m_seal = 0;  // the seal in force on the card's hand, as its maker or the hand last told it
    int m_slot = -1;
    int m_value = 0;
    bool m_selected = false;
    bool m_touching = false;
    bool m_longPressed = false;
    float m_pressTime = 0.0f;
    bool m_moving = false;
};
