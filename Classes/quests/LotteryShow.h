#pragma once

#include <vector>

#include "Classes/data/_ItemInfo.h"
#include "Classes/quests/QuestInfo.h"
#include "engine/base/GxGeometry.h"
#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

class LotteryShowCell;

namespace gx {
class GxLayerColor;
class GxNode;
}  // namespace gx

// What an explore draw yielded, shown over the whole game: a treasure chest opens and deals the results
// out of it one by one (a grid of up to five a row for more than one), pausing on a new general or troop
// for the new-card reveal until a tap after the reveal is done; then the buttons to draw the same way
// again and to close. It takes every touch while it is on stage, and joins the scene as a pop-up, so a
// page switch takes it down. It sends nothing: the items are granted before it opens.
//
// More than ten results show the first ten; none shows nothing (the show goes at once). Main thread only.
class LotteryShow : public gx::GxLayer {
public:
    static constexpr int kTouchPriority = -2147483644;
    static constexpr int kButtonPriority = -2147483645;
    static constexpr int kCardPriority = -2147483648 + 10003;
    static constexpr size_t kMostResults = 10;
    // Between two dealt cells, and a cell's flight.
    static constexpr float kDealInterval = 0.2f;
    // A new-card reveal that hands over nothing by then ends the pause.
    static constexpr float kCardWait = 3.0f;

    // drawAgain (a GxCallFunc, retained) runs once the show has gone, when the player draws again.
    static LotteryShow* create(const std::vector<_ItemInfo>& results, int price, QuestType questType,
                               gx::GxObject* drawAgain);
    bool init() override;
    // Adds the show to the game scene as a pop-up.
    void addToScene();

    void onEnter() override;
    void onExit() override;
    // Claims every touch; a tap after a new card's reveal resumes the dealing.
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;

    virtual bool isPausedForCard() const { return m_pausedForCard; }
    // Deals the next result, or pauses for its new card; after the last adds the buttons.
    void showNext();
    void addButton();
    // The closing animation; then the show goes and, with drawAgain, the repeat action runs.
    void close(bool drawAgain);
    // The new-card reveal is done; closeAction (a GxCallFunc, else nothing) takes it down.
    void onCardShown(gx::GxObject* closeAction);

    // Where the cell of that index lands among count results, in the stage's space.
    static gx::GxPoint targetOf(size_t index, size_t count);

    const std::vector<_ItemInfo>& getResults() const { return m_results; }
    size_t getNextIndex() const { return m_nextIndex; }
    bool isCardPlaying() const { return m_cardPlaying; }
    LotteryShowCell* getCell(size_t index) const;
    gx::GxNode* getStage() const { return m_stage; }
    gx::GxNode* getAgainButton() const { return m_againButton; }
    gx::GxNode* getConfirmButton() const { return m_confirmButton; }
    gx::GxNode* getCurrencyIcon() const { return static_cast<gx::GxNode*>(m_currencyIcon.get()); }
    gx::GxNode* getPriceLabel() const { return static_cast<gx::GxNode*>(m_priceLabel.get()); }
    gx::GxNode* getAgainNormal() const { return static_cast<gx::GxNode*>(m_againNormal.get()); }
    gx::GxNode* getConfirmNormal() const { return static_cast<gx::GxNode*>(m_confirmNormal.get()); }
    gx::GxNode* getCardAnimation() const { return static_cast<gx::GxNode*>(m_cardAnimation.get()); }

private:
    LotteryShow(const std::vector<_ItemInfo>& results, int price, QuestType questType,
                gx::GxObject* drawAgain);

    void onStep(gx::GxObject* step);
    void openChest();
    void deal(size_t index);
    void pauseForCard(size_t index);
    void resumeAfterCard();
    void onCardWaitOver();
    void finishClose();
    void finishCloseAndDrawAgain();
    gx::GxNode* makeButton(gx::GxRetainRef& normal, gx::GxRetainRef& pressed, const gx::GxPoint& position,
                           bool drawAgain);

    std::vector<_ItemInfo> m_results;
    bool m_pausedForCard = false;
    bool m_cardPlaying = false;
    size_t m_nextIndex = 0;
    QuestType m_questType;
    int m_price = 0;
    gx::GxNode* m_stage = nullptr;
    gx::GxLayerColor* m_dimLayer = nullptr;
    gx::GxNode* m_chest = nullptr;
    gx::GxNode* m_againButton = nullptr;
    gx::GxNode* m_confirmButton = nullptr;
    gx::GxRetainRef m_againNormal, m_againPressed, m_againText, m_currencyIcon, m_priceLabel;
    gx::GxRetainRef m_confirmNormal, m_confirmPressed, m_confirmText;
    gx::GxRetainRef m_pendingCardClose;
    gx::GxRetainRef m_cardAnimation;
    gx::GxRetainRef m_drawAgain;
    std::vector<gx::GxRetainRef> m_cells;
    bool m_registered = false;
    bool m_closing = false;
};
