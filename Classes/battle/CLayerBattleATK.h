#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxLabelBMFont;
class GxSprite;
}  // namespace gx
class CPoker;

// The attack multiplier panel over the hand: what the chosen hand is worth, as the sum of the values of the
// cards that form it followed by "x", the hand type's picture and its multiplier, in a bigger font for a
// stronger type. The hand type comes with "PokerATKChange"; the panel shows with the play-cards button
// ("unLuckAttackButton") and hides with it ("luckAttackButton"), and hides too for a hand type
// "t_pokerSkill.xml" lacks or whose level is outside 0 to 3, rather than keep stale numbers. The battle's
// controls build a new panel for every battle and tell it where the hand's cards are; leaving the stage
// empties it. Main thread only.
class CLayerBattleATK : public gx::GxLayer {
public:
    // Autoreleased, the frame hidden; null when it cannot be built.
    static CLayerBattleATK* create();

    ~CLayerBattleATK() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Where showHand finds the cards that form the hand type; without it, a hand type has no cards.
    void setHandCards(std::function<std::vector<CPoker*>()> handCards) { m_handCards = std::move(handCards); }
    // The hand type over the cards the hand says form it.
    void showHand(int handType);
    // The hand type over these cards: a card whose id neither the general nor the troop table knows is
    // left out. The multiplier of a hand whose cards share one type3 is multiplyColor, with the "_s"
    // picture, when it differs from multiply.
    void showHand(int handType, const std::vector<CPoker*>& cards);

    gx::GxSprite* getBackground() const { return m_background; }
    gx::GxSprite* getHandIcon() const { return m_handIcon; }
    gx::GxLabelBMFont* getSumLabel() const { return m_sumLabel; }
    gx::GxLabelBMFont* getMultiplierLabel() const { return m_multiplierLabel; }
    const std::string& getMultiplierText() const { return m_multiplierText; }
    // The picture the hand icon was last given, "" before the first hand.
    const std::string& getHandPicture() const { return m_handPicture; }
    bool isMixedTypes() const { return m_mixedTypes; }

private:
    CLayerBattleATK() = default;

    void onHandTypeChange(gx::GxObject* object);
    void onButtonLit(gx::GxObject*);
    void onButtonDimmed(gx::GxObject*);

    gx::GxSprite* m_background = nullptr;  // a child while on the stage
    std::string m_multiplierText;
    std::string m_handPicture;
    gx::GxSprite* m_handIcon = nullptr;              // retained
    gx::GxLabelBMFont* m_sumLabel = nullptr;         // retained
    gx::GxLabelBMFont* m_multiplierLabel = nullptr;  // retained
    bool m_mixedTypes = false;
    std::function<std::vector<CPoker*>()> m_handCards;
};
