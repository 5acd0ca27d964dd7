/*
 * Builds the shared panel of the strategy target windows and runs two ways of choosing: hand cards
 * through zones over the hand row, and offered cards fetched from the server. For an offer,
 * requestOffers sends the request, onOfferReply parses the answer and fills the centre row, and
 * sendChoice returns the pick; onChoiceAccepted or onChoiceGivenUp then ends the wait. Each wait
 * adds its observer before its request goes out and removes it when the answer arrives.
 * m_waitingForChoice records that the window holds the touch lock taken in sendChoice, and
 * whichever path clears the flag gives that lock back.
 */
#include "Classes/campaign/PokerSelectWindow.h"

#include <algorithm>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleScreenAccess.h"
#include "Classes/battle/Poker.h"
#include "Classes/battle/StrategyManager.h"
#include "Classes/data/CStrategy.h"
#include "Classes/data/StrategyTable.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/WebEvent.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/ButtonNode.h"
#include "Classes/ui/CPokerView.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxString.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr const char* kStrategyUseNotice = "WEBDATA_STRATEGY_USE_SUCCESS";
constexpr const char* kChoiceNotice = "WEB_SelectedPoker_success";
const gx::GxPoint kFrameCorner(22.0f, 22.0f);
constexpr float kHeaderBelowTop = 40.0f;
constexpr float kHeaderWidth = 600.0f;
constexpr float kNameSize = 26.0f;
constexpr gx::gxColor3B kNameColour{252, 208, 35};
constexpr float kOrnamentMargin = 50.0f;
constexpr const char* kTextFont = "Arial-BoldMT";
constexpr float kTextSize = 24.0f;
constexpr float kTitleBelowTop = 86.0f;
const gx::GxSize kTipBarSize(407.0f, 36.0f);
constexpr float kTipY = 98.0f;
const gx::GxSize kConfirmSize(150.0f, 50.0f);
constexpr float kConfirmY = 46.0f;
constexpr const char* kConfirmFont = "GurmukhiMN-Bold";
constexpr float kConfirmTextSize = 25.0f;
const gx::GxSize kCloseSize(70.0f, 70.0f);
constexpr float kCloseInset = 24.0f;
// The hand row stays bright below the dim: the bottom 163 points.
constexpr float kHandRowHeight = 163.0f;
// The zones' x positions run from 60 for key 0 to 60 + 6 * 117 = 762 for key 6.
constexpr float kZoneX = 60.0f;
constexpr float kZoneStep = 117.0f;
constexpr float kZoneY = 83.5f;
constexpr int kOfferField = 4;
constexpr size_t kOfferValues = 4;
constexpr int kSuccessStatus = 1;

gx::GxNotificationCenter* notifications() {
    return gx::GxNotificationCenter::sharedNotificationCenter();
}

void addSprite(gx::GxNode* parent, const char* picture, const gx::GxPoint& position) {
    if (gx::GxSprite* sprite = gx::GxSprite::create(picture)) {
        sprite->setPosition(position);
        parent->addChild(sprite);
    }
}

}  // namespace

std::vector<BattleScreenAccess::HandCard> PokerSelectWindow::handCards() {
    BattleScreenAccess* screen = BattleScreenAccess::get();
    return screen ? screen->handCards() : std::vector<BattleScreenAccess::HandCard>();
}

bool PokerSelectWindow::init(gx::GxObject* arg, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    m_innerPriority = CommonUtils::priorityBefore(touchPriority, 1);
    // A null argument and one of another type both end up as a null id, are logged as -1 and fail
    // the init before anything is built.
    auto* id = dynamic_cast<gx::GxInteger*>(arg);
    m_strategy = id ? StrategyTable::getInstance()->find(id->getValue()) : nullptr;
    if (!m_strategy) {
        gx::GxLog("strategy window: no strategy row for %d", id ? id->getValue() : -1);
        return false;
    }
    m_strategyId = id->getValue();
    DialogParts::makeModal(this, touchPriority);
    // Comes after m_strategy is set, because the panel reads its name, title and tip without a
    // null check. The call is virtual, so a derived window's own additions are built here as well.
    initWithUI();
    return true;
}

void PokerSelectWindow::initWithUI() {
    const gx::GxSize size = getPanelSize();
    m_frame =
        CommonUtils::addStretched(this, "wu_jiang_xin_zhong_bei_1.png", kFrameCorner, size, DESIGN_CENTER);
    // The layer's origin is the panel's lower left corner, so its children are placed in panel
    // coordinates. It is a sibling of the frame, not its child, which is why raisePanel has to
    // move both.
    m_content = gx::GxLayer::create();
    m_content->setPosition(
        gx::GxPoint(DESIGN_CENTER.x - size.width / 2.0f, DESIGN_CENTER.y - size.height / 2.0f));
    addChild(m_content);

    gx::GxNode* header = gx::GxNode::create();
    header->setPosition(gx::GxPoint(size.width / 2.0f, size.height - kHeaderBelowTop));
    m_content->addChild(header);
    if (auto* band = gx::extension::GxScale9Sprite::create("wu_jiang_xin_zhong_bei_2.png")) {
        band->setPreferredSize(gx::GxSize(kHeaderWidth, band->getOriginalSize().height));
        header->addChild(band);
    }
    gx::GxLabelTTF* name = DialogParts::addText(header, m_strategy->getName(), kNameSize, gx::GxSize(),
                                                gx::kGxTextAlignmentCenter, kNameColour, gx::GxPoint());
    gx::GxSprite* left = gx::GxSprite::create("wu_jiang_xin_xiao_hua_wen.png");
    const float ornamentWidth = left ? left->getContentSize().width : 0.0f;
    // Half of the name, two ornaments and the margin together, cut to whole points. With an
    // ornament 40 wide and a name 101 wide it is (80 + 101 + 50) / 2 = 115.5, so the ornaments
    // stand at -115 and 115. The left picture's width serves for both sides and counts as 0 when
    // that picture is missing.
    const float reach = static_cast<float>(
        static_cast<int>((2.0f * ornamentWidth + name->getContentSize().width + kOrnamentMargin) / 2.0f));
    if (left) {
        left->setPosition(gx::GxPoint(-reach, 0.0f));
        header->addChild(left);
    }
    addSprite(header, "wu_jiang_xin_xiao_hua_wen_1.png", gx::GxPoint(reach, 0.0f));

    DialogParts::addText(m_content, m_strategy->getTitle(), kTextSize, gx::GxSize(),
                         gx::kGxTextAlignmentCenter, DialogParts::kWhite,
                         gx::GxPoint(size.width / 2.0f, size.height - kTitleBelowTop), 0, kTextFont);
    CommonUtils::addStretched(m_content, "xuan_guan_bei_jing_3.png", kFrameCorner, kTipBarSize,
                              gx::GxPoint(size.width / 2.0f, kTipY));
    DialogParts::addText(m_content, m_strategy->getTip(), kTextSize, gx::GxSize(), gx::kGxTextAlignmentCenter,
                         DialogParts::kWhite, gx::GxPoint(size.width / 2.0f, kTipY), 0, kTextFont);

    m_confirmButton =
        DialogParts::addButton(m_content, "wu_jiang_xin_an_niu_up.png", "wu_jiang_xin_an_niu_down.png",
                               kConfirmSize, gx::GxPoint(size.width / 2.0f, kConfirmY), kButtonPriority, this,
                               gx::gxSelector(&PokerSelectWindow::onConfirmPressed));
    if (m_confirmButton) {
        DialogParts::addText(m_confirmButton, "确定", kConfirmTextSize, gx::GxSize(),
                             gx::kGxTextAlignmentCenter, DialogParts::kWhite,
                             gx::GxPoint(kConfirmSize.width / 2.0f, kConfirmSize.height / 2.0f), 1,
                             kConfirmFont);
    }
    m_centre = gx::GxNode::create();
    m_centre->setPosition(gx::GxPoint(size.width / 2.0f, size.height / 2.0f));
    m_content->addChild(m_centre);
    // Covers the whole design area at z -1, behind the frame and the content;
    // showHandSelectedPanel replaces it with a shorter one.
    m_dim = gx::GxLayerColor::create(MASK_COLOR, DESIGN_SIZE.width, DESIGN_SIZE.height);
    addChild(m_dim, -1);
}

void PokerSelectWindow::showHandSelectedPanel() {
    // The method can run again on the same window: the old dim and the old zones are taken away
    // first, so neither is ever stacked on its predecessor.
    if (m_dim) {
        m_dim->removeFromParent();
    }
    m_dim = gx::GxLayerColor::create(MASK_COLOR, DESIGN_SIZE.width, DESIGN_SIZE.height - kHandRowHeight);
    m_dim->setPosition(gx::GxPoint(0.0f, kHandRowHeight));
    addChild(m_dim, -1);
    // The choice starts empty, its highlights with it.
    m_chosenKeys.clear();
    clearHandHighlights();
    for (gx::GxNode* zone : m_handZones) {
        zone->removeFromParent();
    }
    // Holds plain pointers to the children just removed, so it is emptied before the new zones go
    // in. Zones are pushed in key order, which makes the index in this vector the touch key.
    m_handZones.clear();
    for (int key = 0; key < kHandKeys; ++key) {
        CommonUtils::ButtonNode* zone = CommonUtils::ButtonNode::create(CARD_SIZE);
        zone->setTouchPriority(kChoicePriority);
        zone->setPosition(gx::GxPoint(kZoneX + kZoneStep * static_cast<float>(key), kZoneY));
        // Wherever the touch ends, the card of the zone is (un)chosen.
        zone->setEndedCallback([this, key](bool) { onHandZoneTapped(key); });
        addChild(zone);
        m_handZones.push_back(zone);
    }
}

// The slot is looked up afresh on each tap, so a key without a card is ignored and the card's
// present highlight decides what the tap means. m_chosenKeys changes together with the highlights
// and keeps the order of choosing.
void PokerSelectWindow::onHandZoneTapped(int key) {
    BattleScreenAccess* screen = BattleScreenAccess::get();
    BattleScreenAccess::HandCard card;
    if (!screen || !screen->handCardInSlot(key, card)) {
        return;
    }
    // The ban is tested ahead of both selection modes, so a refused card leaves the present choice
    // as it was.
    const int ban = m_strategy->getBanPlayerSelected();
    if (ban == CStrategy::kOnlyTroopCards && card.generalCard) {
        WindowManager::getInstance()->showToast("只允许选部队牌");
        return;
    }
    if (ban == CStrategy::kOnlyGeneralCards && !card.generalCard) {
        WindowManager::getInstance()->showToast("只允许选武将牌");
        return;
    }
    // With a maximum of 1 a tap moves the choice instead of toggling it: tapping another card
    // replaces the first, and tapping the chosen card again leaves it chosen.
    if (m_strategy->getSelectedCountMax() == 1) {
        clearHandHighlights();
        screen->setHandCardHighlighted(key, true);
        m_singleChoice = key;
        m_chosenKeys = {key};
        return;
    }
    // Letting a card go never depends on the limit; adding one does. With a maximum of 3 and three
    // cards highlighted, a tap on a fourth does nothing and shows no toast until one of the three
    // is tapped off.
    if (card.highlighted) {
        screen->setHandCardHighlighted(key, false);
        m_chosenKeys.erase(std::remove(m_chosenKeys.begin(), m_chosenKeys.end(), key), m_chosenKeys.end());
    } else if (countSelectedHandCards() < m_strategy->getSelectedCountMax()) {
        screen->setHandCardHighlighted(key, true);
        m_chosenKeys.push_back(key);
    }
}

void PokerSelectWindow::clearHandHighlights() {
    if (BattleScreenAccess* screen = BattleScreenAccess::get()) {
        screen->clearHandHighlights();
    }
}

int PokerSelectWindow::countSelectedHandCards() const {
    // Counts the highlights the battle screen reports, not m_chosenKeys, so without a battle
    // screen the count is 0.
    const std::vector<BattleScreenAccess::HandCard> cards = handCards();
    return static_cast<int>(
        std::count_if(cards.begin(), cards.end(),
                      [](const BattleScreenAccess::HandCard& card) { return card.highlighted; }));
}

// Translates touch keys into the cards' position indices at the moment of the call. Keys {4, 1}
// whose cards have indices 6 and 2 give "6,2"; a key whose slot no longer holds a card is left
// out.
std::string PokerSelectWindow::getSelectedPositions() const {
    std::vector<int> positions;
    BattleScreenAccess* screen = BattleScreenAccess::get();
    BattleScreenAccess::HandCard card;
    for (const int key : m_chosenKeys) {
        if (screen && screen->handCardInSlot(key, card)) {
            positions.push_back(card.index);
        }
    }
    return joinInts(positions);
}

void PokerSelectWindow::onEnter() {
    GxLayer::onEnter();
    GameListener::addListener(kWebEventStrategyRefused, this);
}

void PokerSelectWindow::onExit() {
    GameListener::removeListener(kWebEventStrategyRefused, this);
    // Also drops the observer of an offer or a choice still unanswered, so a late notice no longer
    // reaches this window.
    notifications()->removeAllObservers(this);
    // Concerns only the lock of sendChoice. The one taken in lockForStrategyRequest does not set
    // this flag and is not released here.
    if (m_waitingForChoice) {
        // Taken off the screen before the answer came (the battle left): the lock goes with it.
        m_waitingForChoice = false;
        CommonUtils::unlockTouches();
    }
    GxLayer::onExit();
}

bool PokerSelectWindow::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void PokerSelectWindow::onEvent(int eventId, std::string) {
    if (eventId == kWebEventStrategyRefused) {
        showCloseButton();
    }
}

void PokerSelectWindow::showCloseButton() {
    if (!m_content) {
        return;
    }
    // An existing button is shown again, so repeated calls never add a second one.
    if (m_closeButton) {
        m_closeButton->setVisible(true);
        return;
    }
    const gx::GxSize size = getPanelSize();
    m_closeButton = DialogParts::addButton(
        m_content, "xin_zhan_dou_guan_bi_an_up.png", "xin_zhan_dou_guan_bi_an_down.png", kCloseSize,
        gx::GxPoint(size.width - kCloseInset, size.height - kCloseInset), kButtonPriority, this,
        gx::gxSelector(&PokerSelectWindow::onClose));
}

void PokerSelectWindow::onClose(gx::GxObject*, unsigned int) {
    CAudio::getInstance()->playEffect("click_02");
    // Closing may drop the last other reference to the window; this one keeps it alive until the
    // method returns.
    const gx::GxRetainRef keep(this);
    clearHandHighlights();
    if (!CommonUtils::closeWindowIfTop(this)) {
        removeFromParent();
    }
    // The battle goes on only after the window has left, and without a battle screen there is
    // nothing to resume.
    if (BattleScreenAccess* screen = BattleScreenAccess::get()) {
        screen->chooseKind3Cards();
    }
}

void PokerSelectWindow::onConfirmPressed(gx::GxObject*, unsigned int) {
    // onConfirm belongs to the derived window and may end in closing it, so the window is held
    // until the call has returned.
    const gx::GxRetainRef keep(this);
    onConfirm();
}

void PokerSelectWindow::raisePanel(float dy) {
    // Only these two move. The dim and the hand zones are children of the window itself and stay
    // aligned with the hand row.
    for (gx::GxNode* node : {static_cast<gx::GxNode*>(m_frame), static_cast<gx::GxNode*>(m_content)}) {
        if (node) {
            node->setPositionY(node->getPositionY() + dy);
        }
    }
}

void PokerSelectWindow::centreRow(int count, float step) {
    if (count > 1) {
        // The shift is relative to where the node stands, so each call adds to the one before.
        // Four choices 117 apart give 117 * 3 / 2 = 175.5, cut to 175 points; a count of 0 or 1
        // moves nothing.
        m_centre->setPositionX(m_centre->getPositionX() - static_cast<float>(static_cast<int>(
                                                              step * static_cast<float>(count - 1) / 2.0f)));
    }
}

void PokerSelectWindow::lockForStrategyRequest() {
    CommonUtils::lockTouches();
    StrategyManager::getInstance()->acceptTouchLock();
}

void PokerSelectWindow::requestOffers() {
    showCloseButton();
    // Registered before the request is sent, so the reply cannot arrive unobserved.
    notifications()->addObserver(this, gx::gxSelector(&PokerSelectWindow::onOfferReply), kStrategyUseNotice,
                                 nullptr);
    lockForStrategyRequest();
    CWeb::getInstance()->strategySelect(m_strategyId, "", 0);
}

void PokerSelectWindow::onOfferReply(gx::GxObject* reply) {
    notifications()->removeObserver(this, kStrategyUseNotice);
    auto* text = dynamic_cast<gx::GxString*>(reply);
    // A payload that is not a string is read as empty text, which yields no offers and so leads to
    // the close button.
    m_offers = readOffers(text ? text->getString() : std::string(), wantedOfferType());
    m_offerViews.clear();
    for (const Poker& offer : m_offers) {
        // A card whose view cannot be made is left out of m_offerViews, so an index in that vector
        // need not match the one in m_offers.
        if (CPokerView* view = addOfferView(offer.index, offer)) {
            m_offerViews.push_back(view);
        }
    }
    // Counts the offers, not the views, because each view stands at its offer's ordinal and a
    // missing one leaves its place empty. The step matches addOfferView's spacing as long as a
    // view is as wide as CARD_SIZE.
    centreRow(static_cast<int>(m_offers.size()), CARD_SIZE.width + kChoiceGap);
    if (m_offerViews.empty()) {
        showCloseButton();
    } else if (m_closeButton) {
        m_closeButton->removeFromParent();
        // Cleared with the removal, so that a later showCloseButton builds a new button instead of
        // touching the removed one.
        m_closeButton = nullptr;
    }
}

int PokerSelectWindow::countSelectedOffers() const {
    return static_cast<int>(std::count_if(m_offerViews.begin(), m_offerViews.end(),
                                          [](const CPokerView* view) { return view->isSelected(); }));
}

std::vector<Poker> PokerSelectWindow::readOffers(const std::string& reply, int wantedType) {
    const std::vector<std::string> fields = splitTrimmed(reply, "#");
    std::vector<Poker> offers;
    // The field count is tested first, which makes the reads of fields 0, 3 and 4 valid. With type
    // 7 wanted, "1#a#b#7#10,2,3,4$11,5,6,7" passes and gives two cards.
    if (fields.size() <= static_cast<size_t>(kOfferField) || stringToInt(fields[0]) != kSuccessStatus ||
        (wantedType != 0 && stringToInt(fields[3]) != wantedType)) {
        gx::GxLog("strategy window: no offer in \"%s\"", reply.c_str());
        return offers;
    }
    for (const std::string& text : splitString(fields[kOfferField], "$")) {
        const std::vector<int> values = splitToInts(text, ",");
        // Tested before any value is read, since values[3] needs four of them.
        if (splitString(text, ",").size() < kOfferValues) {
            gx::GxLog("strategy window: offer \"%s\" skipped", text.c_str());
            continue;
        }
        // The index is the number of cards accepted so far, so a skipped entry leaves no gap: when
        // the second of three is skipped, the third gets index 1.
        offers.push_back({values[0], values[1], values[2], static_cast<int>(offers.size()), values[3]});
    }
    return offers;
}

CPokerView* PokerSelectWindow::addOfferView(int ordinal, const Poker& card) {
    CPokerView* view = CPokerView::create(card.cardId, card.number);
    if (!view) {
        return nullptr;
    }
    const gx::GxSize size = view->getContentSize();
    CommonUtils::ButtonNode* zone = CommonUtils::ButtonNode::create(size);
    zone->setTouchPriority(kChoicePriority);
    // Views 100 wide stand at x 0, 136 and 272; centreRow(3, 136) then moves the centre node 136
    // to the left, which puts the second card in the middle.
    zone->setPosition(gx::GxPoint(static_cast<float>(ordinal) * (size.width + kChoiceGap), 0.0f));
    zone->addChild(view);
    zone->setTouchBeganHandler(
        [this, ordinal, view](CommonUtils::ButtonNode* node, gx::GxTouch* touch, gx::GxEvent*) {
            return node->isTouchInside(touch) && onOfferTouched(ordinal, view);
        });
    m_centre->addChild(zone);
    return view;
}

void PokerSelectWindow::sendChoice(const std::string& indexList, const std::string& changeList) {
    CommonUtils::lockTouches();
    // Set before the request goes out, so that either outcome finds the window marked as holding
    // the lock.
    m_waitingForChoice = true;
    notifications()->addObserver(this, gx::gxSelector(&PokerSelectWindow::onChoiceAccepted), kChoiceNotice,
                                 nullptr);
    // The callback holds its own reference, so the window still exists when it runs, even if it
    // has left the screen by then.
    CWeb::getInstance()->endWait(indexList, changeList,
                                 [self = gx::GxRetainRef(this)](const WebResponseInfo&) {
                                     static_cast<PokerSelectWindow*>(self.get())->onChoiceGivenUp();
                                 });
    clearHandHighlights();
}

void PokerSelectWindow::onChoiceGivenUp() {
    // After onExit or onChoiceAccepted the lock has already been given back; going on would
    // release one this window no longer holds.
    if (!m_waitingForChoice) {
        return;
    }
    m_waitingForChoice = false;
    notifications()->removeObserver(this, kChoiceNotice);
    CommonUtils::unlockTouches();
    showCloseButton();
}

void PokerSelectWindow::onChoiceAccepted(gx::GxObject* payload) {
    notifications()->removeObserver(this, kChoiceNotice);
    const gx::GxRetainRef keep(this);
    auto* text = dynamic_cast<gx::GxString*>(payload);
    for (const std::string& entry : splitString(text ? text->getString() : std::string(), "$")) {
        const std::vector<std::string> parts = splitString(entry, "#");
        int position = -1;
        // The tests run from left to right, so parts[1] is read only when it exists. A malformed
        // entry is skipped and the remaining ones are still applied.
        if (parts.size() < 2 || !parseLeadingInt(parts[0], position) ||
            splitString(parts[1], ",").size() < kOfferValues) {
            gx::GxLog("strategy window: changed card \"%s\" skipped", entry.c_str());
            continue;
        }
        const std::vector<int> values = splitToInts(parts[1], ",");
        BattleScreenAccess* screen = BattleScreenAccess::get();
        // The position goes in fourth, before the last value: "2#15,3,0,1" becomes {15, 3, 0, 2,
        // 1}. A card that cannot be turned over is only logged, and the window closes all the
        // same.
        if (!screen || !screen->turnOverHandCard({values[0], values[1], values[2], position, values[3]})) {
            gx::GxLog("strategy window: no hand card at position %d", position);
            continue;
        }
    }
    // The flag is copied and cleared before the window closes, because onExit unlocks whenever it
    // finds the flag set. Left set, it would cause a second unlock for a single lock.
    const bool locked = m_waitingForChoice;
    m_waitingForChoice = false;
    if (!CommonUtils::closeWindowIfTop(this)) {
        removeFromParent();
    }
    if (locked) {
        CommonUtils::unlockTouches();
    }
}
