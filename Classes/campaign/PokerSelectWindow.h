#pragma once

#include <climits>
#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/battle/BattleScreenAccess.h"
#include "Classes/battle/Poker.h"
#include "engine/base/GxGeometry.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxArray;
class GxLayerColor;
class GxNode;
namespace extension {
class GxControlButton;
class GxScale9Sprite;
}  // namespace extension
}  // namespace gx
class CPokerView;
class CStrategy;

// The base of the strategy target windows, which replace the battle's strategy list when a strategy needs
// a target: a framed panel with the strategy's name, title and tip, a confirm button and a centre node for
// the window's row of choices; where the strategy works on the hand, seven touch zones over the hand row
// through which the player chooses hand cards (by the strategy's selection rule). A window is left through
// its confirm path, or, where it would otherwise hold the player (a refused request, an offer that fails or
// holds nothing, a friend list without friends), through a close button that returns to the battle.
//
// Made by each window's factory with a GxInteger holding the strategy id. Modal: it swallows every touch at
// its window priority; the zones, the offered cards and the buttons are asked first. Main thread only.
class PokerSelectWindow : public gx::GxLayer, public GameListener {
public:
    // The zones and the offered cards: the smallest int plus 3.
    static constexpr int kChoicePriority = INT_MIN + 3;
    // The confirm and close buttons: the smallest int plus 1003.
    static constexpr int kButtonPriority = INT_MIN + 1003;
    static constexpr int kHandKeys = 7;
    // Between offered cards, and between number cells.
    static constexpr float kChoiceGap = 36.0f;

    // The factory body of each target window; null when the argument names no strategy of the table.
    template <class Window>
    static gx::GxLayer* make(gx::GxObject* arg, int touchPriority) {
        auto* window = new Window();
        return gx::gxAutoreleaseIfInit(window, window->init(arg, touchPriority));
    }

    virtual bool init(gx::GxObject* arg, int touchPriority);
    // Builds the common panel; each window adds its own after calling it.
    virtual void initWithUI();
    virtual gx::GxSize getPanelSize() const = 0;
    virtual void onConfirm() = 0;
    // The seven zones over the hand row; the dim leaves the row bright.
    virtual void showHandSelectedPanel();
    virtual void clearHandHighlights();
    virtual int countSelectedHandCards() const;
    // The position indices of the chosen hand cards, in the order chosen, joined by ",".
    virtual std::string getSelectedPositions() const;

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch*, gx::GxEvent*) override {}
    void touchEnded(gx::GxTouch*, gx::GxEvent*) override {}
    // A refused strategy request (event 96) leaves the window open: the close button comes.
    void onEvent(int eventId, std::string payload) override;

    // The selection rule for a tap on the zone of a touch key.
    void onHandZoneTapped(int key);
    // Adds the close button (once).
    void showCloseButton();
    // The close button: the window leaves and the battle goes on.
    void onClose(gx::GxObject* sender, unsigned int event);
    void onConfirmPressed(gx::GxObject* sender, unsigned int event);

    int getStrategyId() const { return m_strategyId; }
    const CStrategy* getStrategy() const { return m_strategy; }
    int getInnerPriority() const { return m_innerPriority; }
    int getSingleChoice() const { return m_singleChoice; }
    const std::vector<int>& getChosenKeys() const { return m_chosenKeys; }
    gx::GxNode* getCentreNode() const { return m_centre; }
    gx::GxLayer* getContentLayer() const { return m_content; }
    gx::extension::GxScale9Sprite* getFrame() const { return m_frame; }
    gx::GxLayerColor* getDimLayer() const { return m_dim; }
    gx::extension::GxControlButton* getConfirmButton() const { return m_confirmButton; }
    // Null unless shown.
    gx::extension::GxControlButton* getCloseButton() const { return m_closeButton; }
    const std::vector<Poker>& getOffers() const { return m_offers; }
    const std::vector<CPokerView*>& getOfferViews() const { return m_offerViews; }
    // The hand zones, by touch key; empty without them.
    const std::vector<gx::GxNode*>& getHandZones() const { return m_handZones; }

protected:
    PokerSelectWindow() = default;

    // The battle hand's cards in row order; none without a battle screen.
    static std::vector<BattleScreenAccess::HandCard> handCards();
    // Raises the frame and the content layer by dy.
    void raisePanel(float dy);
    // Shifts the centre node left by half a row of count choices spaced step apart (in whole points).
    void centreRow(int count, float step);
    // Locks touches for a strategy request and hands the lock to the strategy manager, whose reply (or
    // CWeb's failure handling) gives it back.
    static void lockForStrategyRequest();

    // The offer windows (several or one card of those the server offers).
    // Asks for the offer (the strategy's use with no cards and no number) and waits for it; the close
    // button stays until an offer is shown.
    void requestOffers();
    // The answer to requestOffers, the whole reply: the offered cards in a centred row, or, without any,
    // the close button.
    void onOfferReply(gx::GxObject* reply);
    // The strategy type an offer reply must name; 0 takes any.
    virtual int wantedOfferType() const { return 0; }
    int countSelectedOffers() const;
    // The offered cards of an offer reply (the whole reply): the fifth non-empty "#" field, "$" between
    // cards of four ","-separated numbers; a card of fewer values is skipped. Empty when the reply is not
    // one of success, or of another strategy type than wanted (0: any).
    static std::vector<Poker> readOffers(const std::string& reply, int wantedType);
    // An offered card at its place in the row: its view in a zone of its size that hands the view to
    // onOfferTouched when a touch begins inside it. Answers the view.
    CPokerView* addOfferView(int ordinal, const Poker& card);
    virtual bool onOfferTouched(int ordinal, CPokerView* view) { return false; }
    // Sends the choice ("user/end_wait") under the window's own lock and waits for the flips.
    void sendChoice(const std::string& indexList, const std::string& changeList);
    // "WEB_SelectedPoker_success": each "position#a,b,c,d" turns that hand card over; then the window
    // closes and gives its lock back.
    void onChoiceAccepted(gx::GxObject* payload);
    // The choice given up at its error popup: the window stops waiting, gives its lock back and shows its
    // close button; the offers stay, to be chosen again.
    void onChoiceGivenUp();

    int m_touchPriority = 0;
    int m_innerPriority = 0;
    int m_strategyId = -1;
    const CStrategy* m_strategy = nullptr;
    gx::GxLayerColor* m_dim = nullptr;                 // a child
    gx::extension::GxScale9Sprite* m_frame = nullptr;  // a child
    gx::GxLayer* m_content = nullptr;                  // a child
    gx::GxNode* m_centre = nullptr;                    // in the content layer
    gx::extension::GxControlButton* m_confirmButton = nullptr;
    gx::extension::GxControlButton* m_closeButton = nullptr;
    std::vector<gx::GxNode*> m_handZones;  // children
    // The offered cards, in offer order, and their views (in the centre row).
    std::vector<Poker> m_offers;
    std::vector<CPokerView*> m_offerViews;
    int m_singleChoice = -1;
    std::vector<int> m_chosenKeys;
    bool m_waitingForChoice = false;
};
