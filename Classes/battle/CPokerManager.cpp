#include "Classes/battle/CPokerManager.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/NewSKEffectSprite.h"
#include "Classes/battle/StrategyButton.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/ui/CPokerView.h"
#include "Classes/ui/FrameAnimationSprite.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxBezierTo.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncN.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/actions/GxHide.h"
#include "engine/actions/GxMoveBy.h"
#include "engine/actions/GxMoveTo.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxShow.h"
#include "engine/actions/GxSpawn.h"
#include "engine/actions/GxTargetedAction.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxFloat.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxScene.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr const char* kChosenNotice = NOTICE_ATTACK_BUTTON_LIGHT;
constexpr const char* kNoneChosenNotice = NOTICE_ATTACK_BUTTON_DIM;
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

// How a card flies by the level of its hand type: 3, 2, and every other level.
struct Flight {
    const char* overlay;  // a picture over the card; null: skeleton effect 20001 and the card rises itself
    const char* effect;
    int frames;
    float scale;
    float wait;
    float time;
    float peak;  // world y; 0: 50 over the target
    bool hitsGround;
};
constexpr Flight kFlights[] = {
    {nullptr, "xiaoq_3", 15, 1.0f, 0.0f, 0.4f, 900.0f, true},
    {"xin_zhan_dou_wu_jiang_ka_tou_ming_1.png", "xiaoq_2", 15, 1.0f, 0.12f, 0.4f, 700.0f, true},
    {"xin_zhan_dou_wu_jiang_ka_tou_ming.png", "xiaoq", 10, 0.5f, 0.12f, 0.2f, 0.0f, false},
};
const Flight& flightOf(int level) {
    return level == 3 ? kFlights[0] : level == 2 ? kFlights[1] : kFlights[2];
}
constexpr int kTopZ = 2147483646;
constexpr float kRise = 20.0f;
constexpr float kRiseTime = 0.12f;
constexpr float kFlightFrame = 0.04f;
constexpr float kShowWait = 0.1f;
constexpr float kGroundHitAbove = 50.0f;
constexpr int kGroundHitEvent = 3;

int intAt(gx::GxArray* array, unsigned int at) {
    auto* value = at < array->count() ? dynamic_cast<gx::GxInteger*>(array->objectAtIndex(at)) : nullptr;
    return value ? value->getValue() : 0;
}

float floatAt(gx::GxArray* array, unsigned int at) {
    auto* value = at < array->count() ? dynamic_cast<gx::GxFloat*>(array->objectAtIndex(at)) : nullptr;
    return value ? value->getValue() : 0.0f;
}

void post(const char* name, gx::GxObject* object = nullptr) {
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
}

void playSound(const char* name) {
    CAudio::getInstance()->playEffect(name);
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
    setEffectLayer(nullptr);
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
    m_rules.clear();
    m_replacements.clear();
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
    return card && m_rules.inRow(card) ? card : nullptr;
}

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

void CPokerManager::refreshHandType() {
    generatePokerType();
    post(NOTICE_POKER_ATK_CHANGE, gx::GxInteger::create(getTypeId()));
    for (CPoker* card : std::vector<CPoker*>(m_rules.chosen())) {
        card->refreshEffectGlow();
    }
}

void CPokerManager::addNewCard(CPoker* card, int slot) {
    card->setTouchKey(-1);
    card->moveToSlot(false);
    m_rules.addNew(card, slot);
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
    for (CPoker* card : m_rules.newCards()) {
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
    compactSlots(kRowLength - static_cast<int>(m_rules.hand().size()), m_rules.hand());
    compactSlots(0, m_rules.newCards());
    m_cardHolder->runAction(
        gx::makeSequence(gx::GxDelayTime::create(kSortWait),
                         gx::GxCallFunc::create(this, gx::gxSelector(&CPokerManager::mergeAndSortHand))));
}

void CPokerManager::compactSlots(int base, const std::vector<CPoker*>& cards) {
    for (CPoker* card : m_rules.compactSlots(base, cards)) {
        const int slot = card->getTouchKey();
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
    m_rules.mergeAndSort();
    for (CPoker* card : m_rules.hand()) {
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
    return m_rules.chosenIndexText();
}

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

void CPokerManager::addNewCards(const std::vector<std::string>& texts, int count) {
    dropNewCards();
    renumberHand();
    const int first = static_cast<int>(m_rules.hand().size());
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
    m_rules.collectUnplayed(played);
}

void CPokerManager::hideUnusedCards() {
    for (CPoker* card : m_rules.takeUnplayed()) {
        card->setVisible(false);
    }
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
    const int first = static_cast<int>(m_rules.hand().size());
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

void CPokerManager::markRow(const std::vector<int>& marks) {
    for (const int mark : marks) {
        for (CPoker* card : m_rules.hand()) {
            card->setMarkedType(mark);
        }
    }
}

void CPokerManager::setEffectLayer(gx::GxNode* layer) {
    if (layer) {
        layer->retain();
    }
    if (m_effectLayer) {
        m_effectLayer->release();
    }
    m_effectLayer = layer;
}

bool CPokerManager::sendCard(float delay, const gx::GxPoint& target, int level, int cardId, int number,
                             std::function<void()> onArrival) {
    CPoker* card = m_rules.launch(cardId, number);
    if (!card) {
        return false;
    }
    const int key = m_launchCounter++;
    m_arrivals[key] = std::move(onArrival);
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(card);
    args->addObject(gx::GxInteger::create(key));
    args->addObject(gx::GxFloat::create(target.x));
    args->addObject(gx::GxFloat::create(target.y));
    args->addObject(gx::GxInteger::create(level));
    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    if (delay > 0.01f && scene) {
        // The wait holds the manager and the card until the flight starts.
        scene->runAction(
            gx::makeSequence(gx::GxDelayTime::create(delay),
                             gx::GxCallFuncO::create(this, gx::gxSelector(&CPokerManager::flyCard), args)));
    } else {
        flyCard(args);
    }
    return true;
}

void CPokerManager::flyCard(gx::GxObject* object) {
    auto* args = dynamic_cast<gx::GxArray*>(object);
    CPoker* card = args && args->count() == 5 ? dynamic_cast<CPoker*>(args->objectAtIndex(0)) : nullptr;
    if (!card) {
        return;
    }
    const int key = intAt(args, 1);
    const gx::GxPoint target(floatAt(args, 2), floatAt(args, 3));
    const int level = intAt(args, 4);
    const Flight& flight = flightOf(level);
    const gx::GxSize& size = card->getContentSize();
    const gx::GxPoint middle(size.width / 2.0f, size.height / 2.0f);
    const auto rise = [] { return gx::GxMoveBy::create(kRiseTime, gx::GxPoint(0.0f, kRise)); };
    if (!card->isRunning()) {
        // The card left the stage while its flight waited: an action on it would never run, and the action
        // manager would hold it for good. The attack still arrives.
    } else if (!flight.overlay) {
        if (NewSKEffectSprite* glow = NewSKEffectSprite::create(20001)) {
            glow->setPosition(middle);
            card->addChild(glow, kTopZ);
        }
        card->runAction(gx::makeSequence(rise(), gx::GxHide::create()));
    } else if (gx::GxSprite* overlay = gx::GxSprite::create(flight.overlay)) {
        overlay->setPosition(middle);
        overlay->setOpacity(25);
        card->addChild(overlay, kTopZ);
        overlay->runAction(gx::makeSequence(
            gx::GxFadeTo::create(kRiseTime, 204),
            gx::makeSpawn(gx::GxTargetedAction::create(card, rise()), gx::GxFadeTo::create(kRiseTime, 255)),
            gx::GxTargetedAction::create(card, gx::GxHide::create())));
    } else {
        card->runAction(gx::makeSequence(rise(), gx::GxHide::create()));
    }

    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    gx::GxNode* view = card->getView();
    const gx::GxPoint start = view->getParent()->convertToWorldSpace(view->getPosition());
    gx::GxArray* landing = gx::GxArray::create();
    landing->addObject(gx::GxInteger::create(level));
    landing->addObject(gx::GxFloat::create(target.x));
    landing->addObject(gx::GxFloat::create(target.y));
    gx::GxArray* steps = gx::GxArray::create();
    steps->addObject(gx::GxDelayTime::create(flight.wait));
    steps->addObject(gx::GxShow::create());
    steps->addObject(gx::GxDelayTime::create(kShowWait));
    gx::gxBezierConfig curve;
    const float peak = flight.peak > 0.0f ? flight.peak : target.y + kGroundHitAbove;
    curve.controlPoint1 = gx::GxPoint(start.x, peak);
    curve.controlPoint2 = gx::GxPoint(target.x, peak);
    curve.endPosition = target;
    steps->addObject(gx::makeSpawn(gx::GxBezierTo::create(flight.time, curve),
                                   gx::GxScaleTo::create(flight.time, flight.scale * 0.5f)));
    steps->addObject(gx::GxCallFuncO::create(this, gx::gxSelector(&CPokerManager::onCardArrived),
                                             gx::GxInteger::create(key)));
    if (flight.hitsGround) {
        steps->addObject(gx::GxCallFuncO::create(
            this, gx::gxSelector(&CPokerManager::sendPokerGroundHitCallback), landing));
    }
    steps->addObject(gx::GxDelayTime::create(kShowWait));
    gx::GxSprite* effect =
        createFrameAnimationSprite(flight.effect, flight.frames, kTopZ, nullptr, "_", kFlightFrame);
    if (effect && scene) {
        effect->setVisible(false);
        effect->setScale(flight.scale);
        effect->setPosition(start);
        scene->addChild(effect, kTopZ);
        steps->addObject(gx::GxRemoveSelf::create(true));
        effect->runAction(gx::GxSequence::create(steps));
        return;
    }
    // Without the effect's pictures the attack still goes on, at the time the flight would have taken.
    gx::GxLog("CPokerManager: the flight \"%s\" has no pictures; the card arrives unseen", flight.effect);
    gx::GxNode* clock = scene ? static_cast<gx::GxNode*>(scene) : m_cardHolder;
    if (clock) {
        clock->runAction(gx::GxSequence::create(steps));
    } else {
        onCardArrived(gx::GxInteger::create(key));
    }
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

void CPokerManager::sendPokerGroundHitCallback(gx::GxObject* object) {
    auto* args = dynamic_cast<gx::GxArray*>(object);
    // A layer off the stage would hold the impact's actions, and the impact, for good.
    if (!args || !m_effectLayer || !m_effectLayer->isRunning()) {
        return;
    }
    const gx::GxPoint at(floatAt(args, 1), floatAt(args, 2) + kGroundHitAbove);
    if (intAt(args, 0) == 2) {
        if (gx::GxSprite* hit = createFrameAnimationSprite("landing_2", 10, 1, nullptr, "_", kFlightFrame)) {
            hit->setPosition(at);
            m_effectLayer->addChild(hit, kTopZ);
        }
        return;
    }
    NewSKEffectSprite* hit = NewSKEffectSprite::create(20002);
    if (!hit) {
        return;
    }
    hit->setPosition(at);
    m_effectLayer->addChild(hit, kTopZ);
    hit->addAnimationEventCallback(
        kGroundHitEvent,
        [](NewSKBaseSprite* sprite) {
            sprite->setVisible(false);
            // The removal waits for the scheduler's next pass, holding the effect until then.
            gx::GxDirector::sharedDirector()->performAfterDelay(
                [held = gx::GxRetainRef(sprite), sprite] { sprite->removeFromParentAndCleanup(true); }, 0.0f);
        },
        false);
}

CPoker* CPokerManager::findCardByIndex(int index) const {
    return m_rules.findByIndex(index);
}

CPoker* CPokerManager::findCardByKey(int slot) const {
    return m_rules.findBySlot(slot);
}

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

void CPokerManager::selectCardsOfKind3() {
    for (CPoker* card : std::vector<CPoker*>(m_rules.hand())) {
        if (!card->isSelected() && card->getKind() == 3) {
            card->postTouchIn();
        }
    }
}

void CPokerManager::clearViewHighlights() {
    for (CPoker* card : m_rules.hand()) {
        card->getView()->unselect();
    }
}

void CPokerManager::selectByIndexList(const std::string& text) {
    m_rules.listChosen(text);
}

void CPokerManager::removeFromHand(CPoker* card) {
    m_rules.removeFromRow(card);
}

void CPokerManager::appendToHand(CPoker* card) {
    m_rules.append(card);
}

void CPokerManager::takeOffTable(CPoker* card) {
    if (!card) {
        return;
    }
    m_rules.forget(card);
    card->removeFromParentAndCleanup(true);
}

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
