#include "Classes/battle/CPokerManager.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/CPokerView.h"
#include "Classes/battle/StrategyButton.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/ui/FrameAnimationSprite.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncN.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/actions/GxHide.h"
#include "engine/actions/GxMoveBy.h"
#include "engine/actions/GxMoveTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxTargetedAction.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/nodes/GxScene.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr const char* kChosenNotice = "unLuckAttackButton";
constexpr const char* kNoneChosenNotice = "luckAttackButton";
constexpr const char* kTypeNotice = "PokerATKChange";
constexpr float kFadeTime = 0.5f;
constexpr float kDealWait = 0.5f;
constexpr float kSortWait = 0.7f;
constexpr float kReturnStep = 0.05f;
constexpr float kGatherWait = 0.2f;
constexpr float kGatherMove = 0.1f;
constexpr float kBreakWait = 1.5f;
constexpr float kShakeStep = 0.067f;
constexpr float kBreakFrameTime = 0.067f;
constexpr int kBreakFrames = 13;
constexpr float kBrokenWait = 0.335f;
// The shakes before and after the break animation starts: they add up to nothing.
constexpr float kShakesBefore[] = {-1.0f, 1.0f, -2.0f, 2.0f};
constexpr float kShakesAfter[] = {-4.0f, 5.0f, -6.0f, 7.0f, -8.0f, 9.0f, -10.0f, 7.0f};

void post(const char* name, gx::GxObject* object = nullptr) {
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
}

void playSound(const char* name) {
    CAudio::getInstance()->playEffect(name);
}

void erase(std::vector<CPoker*>& list, CPoker* card) {
    list.erase(std::remove(list.begin(), list.end(), card), list.end());
}

bool contains(const std::vector<CPoker*>& list, const CPoker* card) {
    return std::find(list.begin(), list.end(), card) != list.end();
}

}  // namespace

CPokerManager::CPokerManager() {
    gx::GxNotificationCenter* centre = gx::GxNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, gx::gxSelector(&CPokerManager::onTouchIn), NOTICE_POKER_TOUCH_IN, nullptr);
    centre->addObserver(this, gx::gxSelector(&CPokerManager::onTouchOut), NOTICE_POKER_TOUCH_OUT, nullptr);
}

CPokerManager::~CPokerManager() {
    gx::GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    resetTable();
}

void CPokerManager::setTable(gx::GxNode* cardHolder, gx::GxNode* background) {
    resetTable();
    if (cardHolder) {
        cardHolder->retain();
    }
    if (background) {
        background->retain();
    }
    m_cardHolder = cardHolder;
    m_background = background;
}

void CPokerManager::resetTable() {
    // The cards go with the table: nothing may point at them any more, and nothing waiting on them may call
    // back, as those calls hold this manager.
    dropNewCards();
    m_hand.clear();
    m_selected.clear();
    m_unplayed.clear();
    m_handCards.clear();
    m_replacements.clear();
    m_typeId = -1;
    m_seal = 0;
    if (m_cardHolder) {
        m_cardHolder->stopAllActions();
        if (gx::GxArray* cards = m_cardHolder->getChildren()) {
            for (unsigned int i = 0; i < cards->count(); ++i) {
                static_cast<gx::GxNode*>(cards->objectAtIndex(i))->stopAllActions();
            }
        }
        m_cardHolder->release();
        m_cardHolder = nullptr;
    }
    if (m_background) {
        m_background->release();
        m_background = nullptr;
    }
}

CPoker* CPokerManager::rowCard(gx::GxObject* object) const {
    auto* card = dynamic_cast<CPoker*>(object);
    return card && contains(m_hand, card) ? card : nullptr;
}

void CPokerManager::onTouchIn(gx::GxObject* object) {
    CPoker* card = rowCard(object);
    if (!card || contains(m_selected, card) || static_cast<int>(m_selected.size()) >= kMostChosen) {
        return;
    }
    card->select();
    m_selected.push_back(card);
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
    if (m_selected.empty()) {
        post(kNoneChosenNotice);
    } else {
        const auto found = std::find(m_selected.begin(), m_selected.end(), card);
        if (found != m_selected.end()) {
            m_selected.erase(found);
        }
        if (m_selected.empty()) {
            post(kNoneChosenNotice);
        }
    }
    refreshHandType();
    playSound("card_move");
}

void CPokerManager::refreshHandType() {
    generatePokerType();
    post(kTypeNotice, gx::GxInteger::create(m_typeId));
    for (CPoker* card : std::vector<CPoker*>(m_selected)) {
        card->refreshEffectGlow();
    }
}

void CPokerManager::addNewCard(CPoker* card, int slot) {
    card->setTouchKey(-1);
    card->moveToSlot(false);
    card->setTouchKey(slot);
    m_newCards.push_back(card);
}

void CPokerManager::dealHand(const std::string& text) {
    int index = 0;
    for (const std::string& piece : splitString(text, "$")) {
        if (piece.empty()) {
            continue;
        }
        if (CPoker* card = CPoker::create(index, piece)) {
            addNewCard(card, index);
            ++index;
        }
    }
    if (!m_cardHolder) {
        gx::GxLog("CPokerManager: a hand dealt with no table; its cards wait for none");
        return;
    }
    if (m_background) {
        m_background->runAction(gx::GxFadeIn::create(kFadeTime));
    }
    if (StrategyButton* button = StrategyButton::getCurrent()) {
        button->runAction(gx::GxFadeTo::create(kFadeTime, 255));
    }
    m_cardHolder->runAction(
        gx::makeSequence(gx::GxDelayTime::create(kDealWait),
                         gx::GxCallFunc::create(this, gx::gxSelector(&CPokerManager::putNewCardsOnTable))));
}

void CPokerManager::putNewCardsOnTable() {
    if (!m_cardHolder) {
        gx::GxLog("CPokerManager: new cards with no table to put them on");
        return;
    }
    std::vector<CPoker*> waiting;
    for (CPoker* card : m_newCards) {
        if (!card->getParent()) {
            waiting.push_back(card);
        }
    }
    for (CPoker* card : waiting) {
        m_cardHolder->addChild(card);
        card->release();
    }
    arrangeAfterDeal();
    playSound("card_come_2");
}

void CPokerManager::arrangeAfterDeal() {
    compactSlots(kRowLength - static_cast<int>(m_hand.size()), m_hand);
    compactSlots(0, m_newCards);
    m_cardHolder->runAction(
        gx::makeSequence(gx::GxDelayTime::create(kSortWait),
                         gx::GxCallFunc::create(this, gx::gxSelector(&CPokerManager::mergeAndSortHand))));
}

void CPokerManager::compactSlots(int base, const std::vector<CPoker*>& cards) {
    std::vector<CPoker*> bySlot(cards);
    std::stable_sort(bySlot.begin(), bySlot.end(),
                     [](const CPoker* a, const CPoker* b) { return a->getTouchKey() < b->getTouchKey(); });
    for (size_t position = 0; position < bySlot.size(); ++position) {
        CPoker* card = bySlot[position];
        const int slot = base + static_cast<int>(position);
        card->setTouchKey(slot);
        // Cards bound for the right end start first.
        card->runAction(
            gx::makeSequence(gx::GxDelayTime::create(static_cast<float>(kRowLength - 1 - slot) * kReturnStep),
                             gx::GxCallFuncN::create(this, gx::gxSelector(&CPokerManager::onCardReturn))));
    }
}

void CPokerManager::onCardReturn(gx::GxNode* node) {
    if (auto* card = dynamic_cast<CPoker*>(node)) {
        card->moveToSlot(true);
        card->hideGoldFrame();
    }
}

void CPokerManager::mergeAndSortHand() {
    m_hand.insert(m_hand.end(), m_newCards.begin(), m_newCards.end());
    m_newCards.clear();
    std::vector<CPoker*> sorted(m_hand);
    std::stable_sort(sorted.begin(), sorted.end(), aceHighBefore);
    for (size_t slot = 0; slot < sorted.size(); ++slot) {
        sorted[slot]->setTouchKey(static_cast<int>(slot));
    }
    for (CPoker* card : m_hand) {
        const gx::GxSize& size = card->getContentSize();
        const gx::GxPoint gathering((size.width + 6.0f) * 3.0f + 56.0f, 0.0f);
        card->runAction(gx::makeSequence(
            gx::GxDelayTime::create(kGatherWait), gx::GxMoveTo::create(kGatherMove, gathering),
            gx::GxCallFunc::create(card, gx::gxSelector(&CPoker::showGoldFrame)),
            gx::GxDelayTime::create(kGatherWait),
            gx::GxCallFuncN::create(this, gx::gxSelector(&CPokerManager::onCardReturn))));
    }
    playSound("card_come_2");
}

std::string CPokerManager::getSelectedIndexText() const {
    std::vector<int> indices;
    for (const CPoker* card : m_selected) {
        indices.push_back(card->getIndex());
    }
    return joinInts(indices);
}

void CPokerManager::discardSelected() {
    for (CPoker* card : std::vector<CPoker*>(m_selected)) {
        forget(card);
        card->discard();
    }
    m_selected.clear();
    generatePokerType();
    post(kTypeNotice, gx::GxInteger::create(m_typeId));
}

void CPokerManager::renumberHand() {
    for (size_t index = 0; index < m_hand.size(); ++index) {
        m_hand[index]->setIndex(static_cast<int>(index));
    }
}

void CPokerManager::addNewCards(const std::vector<std::string>& texts, int count) {
    dropNewCards();
    renumberHand();
    const int first = static_cast<int>(m_hand.size());
    if (count != static_cast<int>(texts.size())) {
        gx::GxLog("CPokerManager: %d new cards announced with %d texts; dealing what both give", count,
                  static_cast<int>(texts.size()));
    }
    const int dealt = std::clamp(count, 0, static_cast<int>(texts.size()));
    for (int i = 0; i < dealt; ++i) {
        if (CPoker* card = CPoker::create(first + i, texts[i] + ",0")) {
            addNewCard(card, i);
        }
    }
    putNewCardsOnTable();
}

void CPokerManager::collectUnusedCards(const std::vector<Poker>& played) {
    m_unplayed.clear();
    for (CPoker* card : m_selected) {
        const bool counted = std::any_of(played.begin(), played.end(), [card](const Poker& record) {
            return record.cardId == card->getCardId() && record.number == card->getNumber();
        });
        if (!counted) {
            m_unplayed.push_back(card);
        }
    }
}

void CPokerManager::hideUnusedCards() {
    for (CPoker* card : m_unplayed) {
        card->setVisible(false);
    }
    m_unplayed.clear();
}

void CPokerManager::breakCards(const std::vector<Poker>& replacements) {
    for (int index = 0; index < static_cast<int>(replacements.size()); ++index) {
        shakeCard(index);
    }
    m_replacements = replacements;
    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    if (!scene) {
        gx::GxLog("CPokerManager: cards broke with no scene running; the replacements come at once");
        onBreakDone(m_cardHolder);
        return;
    }
    scene->runAction(gx::makeSequence(
        gx::GxDelayTime::create(kBreakWait),
        gx::GxCallFuncO::create(this, gx::gxSelector(&CPokerManager::onBreakDone), m_cardHolder)));
}

void CPokerManager::shakeCard(int index) {
    CPoker* card = findCardByIndex(index);
    if (!card) {
        return;
    }
    gx::GxArray* steps = gx::GxArray::create();
    for (const float by : kShakesBefore) {
        steps->addObject(gx::GxMoveBy::create(kShakeStep, gx::GxPoint(by, 0.0f)));
    }
    steps->addObject(gx::GxCallFuncN::create(this, gx::gxSelector(&CPokerManager::playBreakAnimation)));
    for (const float by : kShakesAfter) {
        steps->addObject(gx::GxMoveBy::create(kShakeStep, gx::GxPoint(by, 0.0f)));
    }
    steps->addObject(gx::GxTargetedAction::create(card->getView(), gx::GxHide::create()));
    steps->addObject(gx::GxDelayTime::create(kBrokenWait));
    steps->addObject(gx::GxHide::create());
    card->runAction(gx::GxSequence::create(steps));
}

void CPokerManager::playBreakAnimation(gx::GxNode* node) {
    auto* card = dynamic_cast<CPoker*>(node);
    if (!card) {
        return;
    }
    if (gx::GxSprite* shards =
            createFrameAnimationSprite("card_posui", kBreakFrames, 1, nullptr, "_", kBreakFrameTime)) {
        shards->setPosition(card->getView()->getPosition());
        card->addChild(shards);
    }
}

void CPokerManager::onBreakDone(gx::GxObject* table) {
    // A break of a battle whose table has gone in the meantime brings nothing to the next one.
    if (!table || table != m_cardHolder) {
        return;
    }
    dropNewCards();
    removeFirstCards(static_cast<int>(m_replacements.size()));
    renumberHand();
    const int first = static_cast<int>(m_hand.size());
    std::vector<Poker> replacements;
    replacements.swap(m_replacements);
    for (size_t i = 0; i < replacements.size(); ++i) {
        Poker record = replacements[i];
        record.index = first + static_cast<int>(i);
        if (CPoker* card = CPoker::createWithPoker(record)) {
            addNewCard(card, static_cast<int>(i));
        }
    }
    putNewCardsOnTable();
    playSound("card_break");
}

void CPokerManager::removeFirstCards(int count) {
    for (int i = 0; i < count && !m_hand.empty(); ++i) {
        CPoker* card = m_hand.front();
        forget(card);
        card->removeFromParent();
    }
}

void CPokerManager::applySeal(int value) {
    if (value == m_seal) {
        return;
    }
    clearSeal(m_seal);
    m_seal = value;
    for (CPoker* card : m_hand) {
        card->setMarkedType(value);
    }
}

void CPokerManager::clearSeal(int value) {
    if (value != m_seal) {
        return;
    }
    m_seal = 0;
    for (CPoker* card : m_hand) {
        card->setMarkedType(0);
    }
}

CPoker* CPokerManager::findCardByIndex(int index) const {
    const auto found = std::find_if(m_hand.begin(), m_hand.end(),
                                    [index](const CPoker* card) { return card->getIndex() == index; });
    return found == m_hand.end() ? nullptr : *found;
}

CPoker* CPokerManager::findCardByKey(int slot) const {
    const auto found = std::find_if(m_hand.begin(), m_hand.end(),
                                    [slot](const CPoker* card) { return card->getTouchKey() == slot; });
    return found == m_hand.end() ? nullptr : *found;
}

void CPokerManager::unselectAll() {
    for (CPoker* card : std::vector<CPoker*>(m_hand)) {
        if (card->isSelected()) {
            card->unselect();
            card->postTouchOut();
        }
    }
}

void CPokerManager::selectCardsOfKind3() {
    for (CPoker* card : std::vector<CPoker*>(m_hand)) {
        if (!card->isSelected() && card->getKind() == 3) {
            card->postTouchIn();
        }
    }
}

void CPokerManager::clearViewHighlights() {
    for (CPoker* card : m_hand) {
        card->getView()->unselect();
    }
}

void CPokerManager::selectByIndexList(const std::string& text) {
    std::string_view indices(text);
    while (!indices.empty() && indices.front() == ',') {
        indices.remove_prefix(1);
    }
    while (!indices.empty() && indices.back() == ',') {
        indices.remove_suffix(1);
    }
    if (indices.empty()) {
        return;
    }
    for (const int index : splitToInts(indices, ",")) {
        if (CPoker* card = findCardByIndex(index)) {
            m_selected.push_back(card);
        }
    }
}

void CPokerManager::removeFromHand(CPoker* card) {
    const auto found = std::find(m_hand.begin(), m_hand.end(), card);
    if (found != m_hand.end()) {
        m_hand.erase(found);
    }
}

void CPokerManager::forget(CPoker* card) {
    erase(m_hand, card);
    erase(m_selected, card);
    erase(m_newCards, card);
    erase(m_unplayed, card);
    erase(m_handCards, card);
}

void CPokerManager::dropNewCards() {
    for (CPoker* card : m_newCards) {
        if (!card->getParent()) {
            card->release();
        }
    }
    m_newCards.clear();
}
