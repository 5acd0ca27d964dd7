/*
 * Runs the battle row by joining three parties: the rules object holds the lists and decides, the
 * view moves nodes, and this code posts notices and plays sounds between them. A touch
 * notification ends in a changed choice, after which the hand type is worked out again and
 * announced. Dealt, refilled and broken cards share one path: they are created off the table,
 * listed as new, put on the table, walked to slots and, after a wait, merged into the row and
 * sorted. The lists hold plain pointers, so a card has to leave them before the table lets it go.
 */
#include "Classes/battle/CPokerManager.h"

#include <algorithm>
#include <string>

#include "Classes/base/BoxedValues.h"
#include "Classes/base/TextUtils.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/HandView.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameConstants.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxFloat.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/services/GxNotificationCenter.h"

namespace {

constexpr const char* kChosenNotice = NOTICE_ATTACK_BUTTON_LIGHT;
constexpr const char* kNoneChosenNotice = NOTICE_ATTACK_BUTTON_DIM;
constexpr float kDealWait = 0.5f;
constexpr float kSortWait = 0.7f;
constexpr float kBreakWait = 1.5f;
constexpr const char* kNumberSound = "card_number_change";

void post(const char* name, gx::GxObject* object = nullptr) {
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
}

void playSound(const char* name) {
    CAudio::getInstance()->playEffect(name);
}

}  // namespace

CPokerManager::CPokerManager() : m_view(HandView::create()) {
    gx::GxNotificationCenter* centre = gx::GxNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, gx::gxSelector(&CPokerManager::onTouchIn), NOTICE_POKER_TOUCH_IN, nullptr);
    centre->addObserver(this, gx::gxSelector(&CPokerManager::onTouchOut), NOTICE_POKER_TOUCH_OUT, nullptr);
}

// Observers go first so that no notification reaches a manager half taken down. The table is reset
// while the view still exists, since both that and the effect layer go through it; the view's
// reference is given up last.
CPokerManager::~CPokerManager() {
    gx::GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    resetTable();
    setEffectLayer(nullptr);
    m_view->release();
}

void CPokerManager::setTable(gx::GxNode* cardHolder, gx::GxNode* background) {
    resetTable();
    m_view->setTable(cardHolder, background);
}

void CPokerManager::resetTable() {
    // The cards go with the table: nothing may point at them any more, and nothing waiting on them may call
    // back, as those calls hold this manager.
    dropNewCards();
    // Like the new cards, the pairs of a replacement carry references of their own, so both are
    // released before the rules forget the lists and the view lets go of the table.
    dropReplacements();
    m_rules.clear();
    m_replacements.clear();
    m_view->resetTable();
}

gx::GxNode* CPokerManager::getCardHolder() const {
    return m_view->getCardHolder();
}

// Touch notices are heard from any sender, so the object is checked twice: it must be a card, and
// it must be in this row. A card still waiting among the new ones is not answered.
CPoker* CPokerManager::rowCard(gx::GxObject* object) const {
    auto* card = dynamic_cast<CPoker*>(object);
    return card && m_rules.inRow(card) ? card : nullptr;
}

// A refused choice returns before anything changes: the card stays down and no notice or sound
// follows. The card is marked selected before it moves, because its place in the slot depends on
// that mark.
void CPokerManager::onTouchIn(gx::GxObject* object) {
    CPoker* card = rowCard(object);
    if (!card || !m_rules.mayChoose(card)) {
        return;
    }
    card->select();
    m_rules.choose(card);
    card->moveToSlot(true);
    post(kChosenNotice);
    refreshHandType();
    playSound("card_move");
}

void CPokerManager::onTouchOut(gx::GxObject* object) {
    CPoker* card = rowCard(object);
    if (!card) {
        return;
    }
    card->unselect();
    card->moveToSlot(true);
    if (m_rules.drop(card)) {
        post(kNoneChosenNotice);
    }
    refreshHandType();
    playSound("card_move");
}

// The type is worked out first because the notice and the glows both read it. Every chosen card is
// then asked again, since one card more or less can change which cards form the hand and so which
// glow may show.
void CPokerManager::refreshHandType() {
    generatePokerType();
    post(NOTICE_POKER_ATK_CHANGE, gx::GxInteger::create(getTypeId()));
    for (CPoker* card : std::vector<CPoker*>(m_rules.chosen())) {
        card->refreshEffectGlow(getTypeId(), getHandCards());
    }
}

void CPokerManager::addNewCard(CPoker* card, int slot) {
    m_view->waitLeftOfRow(card);
    m_rules.addNew(card, slot);
}

// The counter moves on only when a card was made, so empty or failed pieces leave no gap: "a$$b"
// gives places 0 and 1. The same number serves as the card's index and its slot. Without a table
// the cards stay on the new list, each with its creation reference, until dropNewCards releases
// them.
void CPokerManager::dealHand(const std::string& text) {
    int index = 0;
    for (const std::string& piece : splitString(text, "$")) {
        if (piece.empty()) {
            continue;
        }
        if (CPoker* card = CPoker::create(index, piece, m_rules.seal())) {
            addNewCard(card, index);
            ++index;
        }
    }
    if (!m_view->getCardHolder()) {
        gx::GxLog("CPokerManager: a hand dealt with no table; its cards wait for none");
        return;
    }
    m_view->fadeIn();
    m_view->after(kDealWait,
                  gx::GxCallFunc::create(this, gx::gxSelector(&CPokerManager::putNewCardsOnTable)));
}

void CPokerManager::putNewCardsOnTable() {
    if (!m_view->getCardHolder()) {
        gx::GxLog("CPokerManager: new cards with no table to put them on");
        return;
    }
    m_view->putOnTable(m_rules.newCards());
    arrangeAfterDeal();
    playSound("card_come_2");
}

// The old row moves to the right end and the new cards fill in from the left. With 4 cards in hand
// and 3 new ones, the hand starts at slot 7 - 4 = 3 and takes 3 to 6, while the new cards take 0
// to 2. On a first deal the hand is empty, so only the new cards walk. Merging waits 0.7 s to let
// the walks be seen.
void CPokerManager::arrangeAfterDeal() {
    compactSlots(kRowLength - static_cast<int>(m_rules.hand().size()), m_rules.hand());
    compactSlots(0, m_rules.newCards());
    m_view->after(kSortWait, gx::GxCallFunc::create(this, gx::gxSelector(&CPokerManager::mergeAndSortHand)));
}

void CPokerManager::compactSlots(int base, const std::vector<CPoker*>& cards) {
    m_view->walkToSlots(m_rules.compactSlots(base, cards));
}

void CPokerManager::mergeAndSortHand() {
    m_rules.mergeAndSort();
    m_view->gatherAndReturn(m_rules.hand());
    playSound("card_come_2");
}

std::string CPokerManager::getSelectedIndexText() const {
    return m_rules.chosenIndexText();
}

// Works on a copy, because forgetting a card takes it out of the very list being walked. Each card
// leaves the lists before its fade starts, so no list names it when it leaves its parent. The type
// is then announced for the emptied choice.
void CPokerManager::discardSelected() {
    for (CPoker* card : std::vector<CPoker*>(m_rules.chosen())) {
        m_rules.forget(card);
        card->discard();
    }
    generatePokerType();
    post(NOTICE_POKER_ATK_CHANGE, gx::GxInteger::create(getTypeId()));
}

void CPokerManager::renumberHand() {
    m_rules.renumber();
}

// New cards left over from an earlier deal are let go first. Indices continue after the renumbered
// row while slots start at 0: with 4 cards in hand, 3 new ones get indices 4 to 6 and slots 0 to
// 2.
void CPokerManager::addNewCards(const std::vector<std::string>& texts, int count) {
    dropNewCards();
    renumberHand();
    const int first = static_cast<int>(m_rules.hand().size());
    if (count != static_cast<int>(texts.size())) {
        gx::GxLog("CPokerManager: %d new cards announced with %d texts; dealing what both give", count,
                  static_cast<int>(texts.size()));
    }
    // The smaller of count and texts wins, and a negative count deals none: 5 announced with 3
    // texts deals 3.
    const int dealt = std::clamp(count, 0, static_cast<int>(texts.size()));
    for (int i = 0; i < dealt; ++i) {
        // These texts carry three values; the added ",0" supplies the fourth, the kind, as a plain
        // card.
        if (CPoker* card = CPoker::create(first + i, texts[i] + ",0", m_rules.seal())) {
            addNewCard(card, i);
        }
    }
    putNewCardsOnTable();
}

void CPokerManager::collectUnusedCards(const std::vector<Poker>& played) {
    m_rules.collectUnplayed(played);
}

// The cards are only made invisible here; they are not removed from their parent.
void CPokerManager::hideUnusedCards() {
    for (CPoker* card : m_rules.takeUnplayed()) {
        card->setVisible(false);
    }
}

void CPokerManager::breakCards(const std::vector<Poker>& replacements) {
    for (int index = 0; index < static_cast<int>(replacements.size()); ++index) {
        shakeCard(index);
    }
    // Kept in a member because the delayed call can carry just one object, and that place is taken
    // by the card holder, which onBreakDone compares with the current one.
    m_replacements = replacements;
    gx::GxNode* holder = m_view->getCardHolder();
    if (!m_view->afterOnScene(
            kBreakWait, gx::GxCallFuncO::create(this, gx::gxSelector(&CPokerManager::onBreakDone), holder))) {
        gx::GxLog("CPokerManager: cards broke with no scene running; the replacements come at once");
        // With no scene to carry the wait, the call is made directly, or the row would keep its
        // broken cards and the replacements would never come.
        onBreakDone(holder);
    }
}

void CPokerManager::shakeCard(int index) {
    if (CPoker* card = findCardByIndex(index)) {
        m_view->shake(card);
    }
}

void CPokerManager::onBreakDone(gx::GxObject* table) {
    // A break of a battle whose table has gone in the meantime brings nothing to the next one.
    if (!table || table != m_view->getCardHolder()) {
        return;
    }
    dropNewCards();
    // The count is read before the list is swapped out below. With 7 cards and 2 replacements,
    // cards 0 and 1 leave, the other five become 0 to 4, and the replacements get indices 5 and 6,
    // whatever index their records came with.
    removeFirstCards(static_cast<int>(m_replacements.size()));
    renumberHand();
    const int first = static_cast<int>(m_rules.hand().size());
    std::vector<Poker> replacements;
    replacements.swap(m_replacements);
    for (size_t i = 0; i < replacements.size(); ++i) {
        Poker record = replacements[i];
        record.index = first + static_cast<int>(i);
        if (CPoker* card = CPoker::createWithPoker(record, m_rules.seal())) {
            addNewCard(card, static_cast<int>(i));
        }
    }
    putNewCardsOnTable();
    playSound("card_break");
}

void CPokerManager::removeFirstCards(int count) {
    for (CPoker* card : m_rules.takeFirst(count)) {
        card->removeFromParent();
    }
}

void CPokerManager::applySeal(int value) {
    markRow(m_rules.applySeal(value));
}

void CPokerManager::clearSeal(int value) {
    markRow(m_rules.clearSeal(value));
}

// Each mark goes to the whole row before the next one starts, so the last mark is the one that
// stands.
void CPokerManager::markRow(const std::vector<int>& marks) {
    for (const int mark : marks) {
        for (CPoker* card : m_rules.hand()) {
            card->setMarkedType(mark);
        }
    }
}

// The cap matters while a replacement is under way: its new card is appended before the old one
// leaves, so a full row briefly lists 8 cards, and the eighth must not be named as a position.
int CPokerManager::rowSize() const {
    return std::min(static_cast<int>(m_rules.hand().size()), kRowLength);
}

// The position is a place in the row's list, not a card index. A card without a parent is refused,
// as the new one has to wait in its place on the table. Until the swap both cards share one index;
// the renumbering there sets them apart.
bool CPokerManager::prepareReplacement(int position, const std::string& text) {
    if (position < 0 || position >= rowSize()) {
        return false;
    }
    CPoker* old = m_rules.hand()[static_cast<size_t>(position)];
    CPoker* replacement = old->getParent() ? CPoker::create(old->getIndex(), text, m_rules.seal()) : nullptr;
    if (!replacement) {
        return false;
    }
    m_view->coverReplacement(old, replacement);
    appendToHand(replacement);
    // Matches the creation reference the replacement already has, so both cards of the pair can be
    // released alike in swapReplacedCards or dropReplacements.
    old->retain();
    m_swaps.emplace_back(old, replacement);
    return true;
}

// Reads the pairs without changing them, so both turns, old cards and new, must be built before
// swapReplacedCards empties the list.
gx::GxFiniteTimeAction* CPokerManager::turnReplacedCards(bool newCards) {
    std::vector<CPoker*> cards;
    for (const auto& [old, replacement] : m_swaps) {
        cards.push_back(newCards ? replacement : old);
    }
    return m_view->turnOver(cards, newCards);
}

// The pairs are moved out first, so the member is already empty while cards change. The extra
// reference keeps an old card alive until it has left the lists and the table. Afterwards the row
// is numbered anew, and a replacement of kind 3 gets chosen at once.
void CPokerManager::swapReplacedCards() {
    std::vector<std::pair<CPoker*, CPoker*>> swaps;
    swaps.swap(m_swaps);
    for (auto& [old, replacement] : swaps) {
        replacement->setVisible(true);
        takeOffTable(old);
        old->release();
        replacement->release();
    }
    renumberHand();
    selectCardsOfKind3();
}

void CPokerManager::dropReplacements() {
    for (auto& [old, replacement] : m_swaps) {
        old->release();
        replacement->release();
    }
    m_swaps.clear();
}

// The sound plays as the action is built, not after its wait. For an index not in the row the
// answer is null and the follow-up action is left unused.
gx::GxFiniteTimeAction* CPokerManager::flashNumber(int index, float wait, gx::GxFiniteTimeAction* then) {
    CPoker* card = findCardByIndex(index);
    if (!card) {
        return nullptr;
    }
    gx::GxFiniteTimeAction* aimed = m_view->flashNumber(card, wait, then);
    playSound(kNumberSound);
    return aimed;
}

void CPokerManager::changeNumber(int index, int number) {
    if (CPoker* card = findCardByIndex(index)) {
        card->setNumber(number);
    }
    selectCardsOfKind3();
}

void CPokerManager::setEffectLayer(gx::GxNode* layer) {
    m_view->setEffectLayer(layer);
}

bool CPokerManager::sendCard(float delay, const gx::GxPoint& target, int level, int cardId, int number,
                             std::function<void()> onArrival) {
    CPoker* card = m_rules.launch(cardId, number);
    if (!card) {
        return false;
    }
    // Each launch gets its own key, so several cards can be in flight and each arrival finds its
    // own continuation. The key travels boxed in the arguments because a delayed call takes an
    // object, not a function.
    const int key = m_launchCounter++;
    m_arrivals[key] = std::move(onArrival);
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(card);
    args->addObject(gx::GxInteger::create(key));
    args->addObject(gx::GxFloat::create(target.x));
    args->addObject(gx::GxFloat::create(target.y));
    args->addObject(gx::GxInteger::create(level));
    // The wait holds the manager and the card until the flight starts.
    if (!(delay > 0.01f &&
          m_view->afterOnScene(
              delay, gx::GxCallFuncO::create(this, gx::gxSelector(&CPokerManager::flyCard), args)))) {
        // Taken for delays of 0.01 s or less, and also when the wait could not be started, so a
        // launched card flies either way.
        flyCard(args);
    }
    return true;
}

// Unpacks what sendCard packed, in the same order: card, key, x, y, level. An array of another
// length, or one without a card in front, starts no flight.
void CPokerManager::flyCard(gx::GxObject* object) {
    auto* args = dynamic_cast<gx::GxArray*>(object);
    CPoker* card = args && args->count() == 5 ? dynamic_cast<CPoker*>(args->objectAtIndex(0)) : nullptr;
    if (!card) {
        return;
    }
    m_view->fly(card, gx::GxPoint(floatAt(args, 2), floatAt(args, 3)), intAt(args, 4),
                gx::GxCallFuncO::create(this, gx::gxSelector(&CPokerManager::onCardArrived),
                                        gx::GxInteger::create(intAt(args, 1))));
}

void CPokerManager::onCardArrived(gx::GxObject* key) {
    auto* number = dynamic_cast<gx::GxInteger*>(key);
    const auto found = number ? m_arrivals.find(number->getValue()) : m_arrivals.end();
    if (found == m_arrivals.end()) {
        return;
    }
    // Erased before it runs: the continuation may launch the next card.
    std::function<void()> arrival = std::move(found->second);
    m_arrivals.erase(found);
    if (arrival) {
        arrival();
    }
}

CPoker* CPokerManager::findCardByIndex(int index) const {
    return m_rules.findByIndex(index);
}

CPoker* CPokerManager::findCardByKey(int slot) const {
    return m_rules.findBySlot(slot);
}

// Each risen card is lowered and then announced, which comes back through onTouchOut and takes it
// off the chosen list. What remains on that list afterwards was put there without rising.
void CPokerManager::unselectAll() {
    for (CPoker* card : std::vector<CPoker*>(m_rules.hand())) {
        if (card->isSelected()) {
            card->unselect();
            card->postTouchOut();
        }
    }
    // Cards put on the list as they are (selectByIndexList) never rose: they leave it here, or a turn
    // after a refused one would send them again beside its own.
    if (m_rules.dropAll()) {
        post(kNoneChosenNotice);
        refreshHandType();
    }
}

void CPokerManager::announceChoice() {
    if (m_rules.chosen().empty()) {
        return;
    }
    post(kChosenNotice);
    refreshHandType();
}

// Taps on this kind are ignored by the card itself, so its choice is made here. It still passes
// through onTouchIn, where the rules may refuse it.
void CPokerManager::selectCardsOfKind3() {
    for (CPoker* card : std::vector<CPoker*>(m_rules.hand())) {
        if (!card->isSelected() && card->getKind() == 3) {
            card->postTouchIn();
        }
    }
}

void CPokerManager::clearViewHighlights() {
    m_view->clearHighlights(m_rules.hand());
}

// Raises no card and posts no notice, so the button and the type panel are not told from here.
void CPokerManager::selectByIndexList(const std::string& text) {
    m_rules.listChosen(text);
}

void CPokerManager::removeFromHand(CPoker* card) {
    m_rules.removeFromRow(card);
}

void CPokerManager::appendToHand(CPoker* card) {
    m_rules.append(card);
}

// The lists are cleared of the card first, because leaving the parent may drop its last reference.
void CPokerManager::takeOffTable(CPoker* card) {
    if (!card) {
        return;
    }
    m_rules.forget(card);
    card->removeFromParentAndCleanup(true);
}

// A parent tells who owns a card: one on the table belongs to its holder, while one that never got
// there still has its creation reference, which is given back here. This must run before the list
// is forgotten.
void CPokerManager::dropNewCards() {
    for (CPoker* card : m_rules.newCards()) {
        if (!card->getParent()) {
            card->release();
        }
    }
    m_rules.forgetNewCards();
}

void CPokerManager::generatePokerType() {
    m_rules.evaluate();
}

bool CPokerManager::aceHighBefore(const CPoker* a, const CPoker* b) {
    return HandRules<CPoker>::aceHighBefore(a, b);
}
