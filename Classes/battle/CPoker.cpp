/*
 * Runs one card of the battle hand: its face, its effects, its touches and its movement. Touches
 * only post notifications; whoever listens decides and calls select, unselect and moveToSlot,
 * which work from the m_selected and m_slot state. build creates the face and two effect layers
 * from m_poker, both at init and halfway through a flip, so it has to reset whatever depends on
 * those nodes. Kinds and seals share the effect layer through setKind, while the glow has its own
 * layer and flag.
 */
#include "Classes/battle/CPoker.h"

#include <algorithm>
#include <vector>

#include "Classes/battle/BattleBuffSprite.h"
#include "Classes/cards/GeneralInfo.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/CPeople.h"
#include "Classes/data/CTroop.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/TroopTable.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/CPokerView.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeOut.h"
#include "engine/actions/GxMoveTo.h"
#include "engine/actions/GxNewOrbitCamera.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxSelectors.h"
#include "engine/input/GxTouch.h"
#include "engine/services/GxNotificationCenter.h"

namespace {

// The buff visuals of the kinds and of the card effect's glow, and how they are drawn.
constexpr int kKindVisuals = 130000;
constexpr int kGlowVisual = 100000;
constexpr int kNormalBlend = 771;
constexpr int kAdditiveBlend = 1;
// setKind accepts 0 to 8, but draws a visual only for 1 to 5 and kSealKind; the others are merely
// stored.
constexpr int kLastKind = 8;
// The layers over the face.
constexpr int kEffectZ = 1;
constexpr int kGlowZ = 2;
constexpr float kMoveTime = 0.1f;
constexpr float kTurnTime = 0.1f;
constexpr float kFaceDownTime = 0.5f;
constexpr float kFadeTime = 0.2f;
// A general's card effect: its conditions name hand types (1) or card numbers (2).
constexpr int kHandTypeCondition = 1;
constexpr int kNumberCondition = 2;

// These kinds block a tap in touchEnded, but not the long press, which update measures without
// looking at the kind.
bool isUntouchable(int kind) {
    return kind == 1 || kind == 3 || kind == CPoker::kSealKind;
}

void post(const char* name, gx::GxObject* object) {
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
}

// The buff visuals under the node, each made to end as it is let go.
void endVisuals(gx::GxNode* layer) {
    gx::GxArray* children = layer->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        if (auto* visual = dynamic_cast<BattleBuffSprite*>(children->objectAtIndex(i))) {
            // With its tag gone the visual can play out its end without being found by a later
            // search for a tag.
            visual->setTag(-1);
            visual->endBuff(true);
        }
    }
}

}  // namespace

CPoker* CPoker::create(int index, const std::string& text, int seal) {
    return createWithPoker(Poker::fromText(index, text), seal);
}

// Unlike the layers that go through gxAutoreleaseIfInit, the card comes back with the reference
// from new still on it, and the caller has to release that. Null when initialisation fails.
CPoker* CPoker::createWithPoker(const Poker& poker, int seal) {
    auto* card = new CPoker();
    if (!card->initWithPoker(poker, seal)) {
        delete card;
        return nullptr;
    }
    return card;
}

CPoker::~CPoker() = default;

bool CPoker::initWithPoker(const Poker& poker, int seal) {
    if (!GxLayer::init()) {
        return false;
    }
    m_poker = poker;
    m_seal = seal;
    build();
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(-129);
    setTouchEnabled(true);
    return true;
}

void CPoker::build() {
    const int kind = m_poker.kind;
    // The kind is set aside and cleared first, because setKind ignores a kind equal to the stored
    // one and would otherwise draw nothing.
    m_poker.kind = 0;
    m_view = CPokerView::create(m_poker.cardId, m_poker.number);
    const gx::GxSize& size = m_view->getContentSize();
    const gx::GxPoint centre(size.width / 2.0f, size.height / 2.0f);
    m_view->setPosition(centre);
    addChild(m_view, 0);
    setContentSize(size);

    // A general card takes the general's own attack. A troop card takes the attack of the troop
    // with its cardId among those its general leads, or 0 if the general is unknown or does not
    // lead it.
    m_value = 0;
    if (const GeneralInfo* info = GeneralInfoManager::getInstance()->getInfo(m_poker.generalId)) {
        if (isGeneralCard()) {
            m_value = info->attack;
        } else {
            const auto troop =
                std::find_if(info->troops.begin(), info->troops.end(),
                             [this](const GeneralTroopInfo& led) { return led.troopId == m_poker.cardId; });
            m_value = troop == info->troops.end() ? 0 : troop->attack;
        }
    }

    m_effectLayer = gx::GxNode::create();
    m_effectLayer->setPosition(centre);
    addChild(m_effectLayer, kEffectZ);
    m_glowLayer = gx::GxNode::create();
    m_glowLayer->setPosition(centre);
    addChild(m_glowLayer, kGlowZ);
    m_glowShown = false;

    if (kind != 0) {
        setKind(kind);
    }
    // The seal comes after the kind and overrides it: a card of kind 2 whose types do not match a
    // non-zero seal ends up with kind 0.
    if (m_seal != 0) {
        setMarkedType(m_seal);
    }
}

void CPoker::onEnter() {
    GxLayer::onEnter();
    scheduleUpdate();
}

void CPoker::onExit() {
    unscheduleUpdate();
    GxLayer::onExit();
}

void CPoker::update(float dt) {
    if (!m_touching || m_longPressed || !DB_User::getInstance()->isPokerLongTouchEnabled()) {
        return;
    }
    m_pressTime += dt;
    // The time adds up only while a touch is held, and m_longPressed makes the notice go out once
    // per press.
    if (m_pressTime > kLongPress) {
        m_longPressed = true;
        post(NOTICE_POKER_LONG_TOUCH_IN, gx::GxInteger::create(m_poker.index));
    }
}

bool CPoker::isUnder(gx::GxTouch* touch) {
    gx::GxNode* parent = getParent();
    // The bounding box is in the parent's space and follows the card's position, so a raised card
    // is touched where it is drawn. A card without a parent is under no touch.
    return parent && boundingBox().containsPoint(parent->convertTouchToNodeSpace(touch));
}

bool CPoker::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    m_touching = isUnder(touch);
    m_longPressed = false;
    m_pressTime = 0.0f;
    return m_touching;
}

void CPoker::touchEnded(gx::GxTouch* touch, gx::GxEvent*) {
    m_touching = false;
    // A press that became long ends with its own notice, wherever the finger is, and does not
    // count as a tap.
    if (m_longPressed) {
        m_longPressed = false;
        post(NOTICE_POKER_LONG_TOUCH_OUT, gx::GxInteger::create(m_poker.index));
        return;
    }
    // The finger must still be on the card, and a card sliding to its slot ignores taps until
    // onMoved.
    if (!isUnder(touch) || m_moving || isUntouchable(m_poker.kind)) {
        return;
    }
    if (m_selected) {
        postTouchOut();
    } else {
        postTouchIn();
    }
}

void CPoker::postTouchIn() {
    post(NOTICE_POKER_TOUCH_IN, this);
}

void CPoker::postTouchOut() {
    post(NOTICE_POKER_TOUCH_OUT, this);
}

void CPoker::select() {
    // Only the flag changes here; the card rises when moveToSlot is next called.
    m_selected = true;
    GameGuideManager::getInstance()->trigger("select");
}

void CPoker::unselect() {
    removeEffectGlow();
    m_selected = false;
}

void CPoker::removeKindEffect() {
    endVisuals(m_effectLayer);
}

void CPoker::setKind(int kind) {
    if (kind == m_poker.kind || kind < 0 || kind > kLastKind) {
        return;
    }
    if (m_poker.kind != 0) {
        removeKindEffect();
    }
    m_poker.kind = kind;
    // The visual's number is the base plus the kind, so kind 3 shows 130003.
    if (kind == kSealKind || (kind >= 1 && kind <= 5)) {
        if (BattleBuffSprite* visual = BattleBuffSprite::create(kKindVisuals + kind, kNormalBlend)) {
            m_effectLayer->addChild(visual, 0, kind);
        }
    }
}

void CPoker::setMarkedType(int type) {
    // The seal is kept even when it misses, so that build can weigh it again after a flip.
    m_seal = type;
    // m_markedType holds only a seal that matched. Clearing a card that has none returns here and
    // leaves a kind given by setKind alone.
    if (type == m_markedType) {
        return;
    }
    m_markedType = type;
    if (type != 0) {
        // Without a record there are no types to compare, which counts as a miss.
        const CPeople* record = this->record();
        if (record &&
            (type == record->getType1() || type == record->getType2() || type == record->getType3())) {
            setKind(kSealKind);
            return;
        }
        // A seal that misses the card lifts whatever kind it had.
        m_markedType = 0;
    }
    if (m_poker.kind != 0) {
        removeKindEffect();
        m_poker.kind = 0;
    }
}

const CPeople* CPoker::record() const {
    if (isGeneralCard()) {
        return GeneralTable::getInstance()->find(m_poker.generalId);
    }
    return TroopTable::getInstance()->find(m_poker.cardId);
}

int CPoker::getSuit() const {
    const CPeople* found = record();
    return found ? found->getType3() : 0;
}

void CPoker::setNumber(int number) {
    m_poker.number = number;
    m_view->setNumberFace(number);
}

void CPoker::moveToSlot(bool animated) {
    // Slot 3 lies three slot widths from the holder's origin, and kRaise lifts the card if it is
    // selected.
    const gx::GxPoint place(static_cast<float>(m_slot) * kSlotWidth, m_selected ? kRaise : 0.0f);
    if (!animated) {
        setPosition(place);
        return;
    }
    m_moving = true;
    runAction(gx::makeSequence(gx::GxMoveTo::create(kMoveTime, place),
                               gx::GxCallFunc::create(this, gx::gxSelector(&CPoker::onMoved))));
}

void CPoker::onMoved() {
    m_moving = false;
}

void CPoker::discard() {
    runAction(gx::makeSequence(gx::GxFadeOut::create(kFadeTime), gx::GxRemoveSelf::create(true)));
}

void CPoker::showGoldFrame() {
    m_view->showGoldFrame();
}

void CPoker::hideGoldFrame() {
    m_view->hideGoldFrame();
}

void CPoker::setPokerWithFlip(const Poker& poker) {
    // The data changes at once while the old face stays up for two turns of 0.1 s, so until
    // onFaceDown the card already answers with the new poker's values. The whole flip takes about
    // 0.9 s: 0.2 to turn away, 0.5 waiting and 0.2 to turn back.
    m_poker = poker;
    CAudio::getInstance()->playEffect("card_come_2");
    runAction(gx::makeSequence(gx::GxNewOrbitCamera::create(kTurnTime, 0, 90, 0, 0),
                               gx::GxCallFunc::create(this, gx::gxSelector(&CPoker::showGoldFrame)),
                               gx::GxNewOrbitCamera::create(kTurnTime, 90, 90, 0, 0),
                               gx::GxCallFunc::create(this, gx::gxSelector(&CPoker::onFaceDown))));
}

void CPoker::onFaceDown() {
    // The old nodes must go before build replaces the pointers to them, or they would stay on the
    // card out of reach.
    removeChild(m_view, true);
    removeChild(m_glowLayer, true);
    removeChild(m_effectLayer, true);
    // The new face is a new card to the seal: it is weighed against the new card's types.
    m_markedType = 0;
    build();
    // The frame shown during the first half belonged to the face just removed.
    m_view->showGoldFrame();
    runAction(gx::makeSequence(gx::GxDelayTime::create(kFaceDownTime),
                               gx::GxNewOrbitCamera::create(kTurnTime, 180, -90, 0, 0),
                               gx::GxCallFunc::create(this, gx::gxSelector(&CPoker::hideGoldFrame)),
                               gx::GxNewOrbitCamera::create(kTurnTime, 90, -90, 0, 0)));
}

// Returns whether the glow is on. It needs a selected general card that is on screen, in the given
// hand and with a hand type above 0, which is required for number conditions as well.
bool CPoker::refreshEffectGlow(int handType, const std::vector<CPoker*>& handCards) {
    const CGeneral* general = GeneralTable::getInstance()->find(m_poker.generalId);
    if (!isGeneralCard() || !m_selected || !isRunning() || !general) {
        removeEffectGlow();
        return false;
    }
    const int type = handType;
    const std::vector<CPoker*>& hand = handCards;
    const GeneralInfo* info = GeneralInfoManager::getInstance()->getInfo(m_poker.generalId);
    if (type > 0 && info && std::find(hand.begin(), hand.end(), this) != hand.end()) {
        for (const auto& [level, condition] : general->getCardEffectConditions()) {
            // Conditions above the general's grade are skipped, and one match is enough. With
            // grade 2 and hand type 3, a level 2 hand type condition listing 3 and 5 lights the
            // glow, while the same one at level 3 does not.
            if (info->grade < level) {
                continue;
            }
            const std::vector<int>& values = condition.second;
            const auto names = [&values](int value) {
                return std::find(values.begin(), values.end(), value) != values.end();
            };
            if ((condition.first == kHandTypeCondition && names(type)) ||
                (condition.first == kNumberCondition && names(m_poker.number))) {
                showEffectGlow();
                return true;
            }
        }
    }
    removeEffectGlow();
    return false;
}

void CPoker::showEffectGlow() {
    if (m_glowShown) {
        return;
    }
    m_glowShown = true;
    if (BattleBuffSprite* glow = BattleBuffSprite::create(kGlowVisual, kAdditiveBlend)) {
        // The glow layer sits at the card's centre, so half the height up puts the glow on the
        // middle of the top edge.
        glow->setPosition(gx::GxPoint(0.0f, m_view->getContentSize().height / 2.0f));
        m_glowLayer->addChild(glow, 0, kGlowTag);
    }
}

void CPoker::removeEffectGlow() {
    if (!m_glowShown) {
        return;
    }
    m_glowShown = false;
    if (auto* glow = dynamic_cast<BattleBuffSprite*>(m_glowLayer->getChildByTag(kGlowTag))) {
        // Dropping the tag lets a new glow start while this one is still ending, and the next
        // removal then finds the new one.
        glow->setTag(-1);
        glow->endBuff(true);
    }
}
