/*
 * Turns the battle hand's events into node actions: cards walk, gather, shake, turn over, or rise
 * while a light flies to a target. Most calls only build and start a timed sequence; its later
 * steps come back into the view, as when a walk or gathering ends in returnToSlot, a shake reaches
 * playBreakAnimation and a flight reaches hitGround. What they share is the retained card holder,
 * background and effect layer. A holder has to be set before cards are put on the table, while the
 * timers, fades and ground hits check for their node first. Card actions run on the cards, but the
 * flying light belongs to the running scene.
 */
#include "Classes/battle/HandView.h"

#include <climits>

#include "Classes/base/BoxedValues.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/HandRules.h"
#include "Classes/battle/NewSKEffectSprite.h"
#include "Classes/battle/StrategyButton.h"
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
#include "engine/actions/GxNewOrbitCamera.h"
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
#include "engine/sprites/GxSprite.h"

namespace {

constexpr int kRowLength = HandRules<CPoker>::kRowLength;
constexpr float kFadeTime = 0.5f;
constexpr float kReturnStep = 0.05f;
constexpr float kGatherWait = 0.2f;
constexpr float kGatherMove = 0.1f;
constexpr float kShakeStep = 0.067f;
constexpr float kBreakFrameTime = 0.067f;
constexpr int kBreakFrames = 13;
// Thirteen break frames of 0.067 s last 0.871 s. The eight shakes after the start take 0.536 s,
// and this wait adds 0.335 s, so the card hides just as the last frame ends. Change one of these
// numbers and the others have to follow.
constexpr float kBrokenWait = 0.335f;
// The shakes before and after the break animation starts: they add up to nothing.
constexpr float kShakesBefore[] = {-1.0f, 1.0f, -2.0f, 2.0f};
// Each value is a step relative to the last, so the card stands at -4, 1, -5, 2, -6, 3, -7 and
// finally 0. A set that did not sum to zero would leave the card beside its place.
constexpr float kShakesAfter[] = {-4.0f, 5.0f, -6.0f, 7.0f, -8.0f, 9.0f, -10.0f, 7.0f};

// How a card flies by the level of its hand type: 3, 2, and every other level.
struct Flight {
    const char* overlay;  // a picture over the card; null: skeleton effect 20001 and the card rises itself
    const char* effect;
    int frames;
    float scale;
    // Seconds before the light shows. It is 0.12 where an overlay first fades in for kRiseTime and
    // 0 where the card rises at once, so the light appears as the rise begins.
    float wait;
    float time;
    float peak;  // world y; 0: 50 over the target
    // Set only in the rows for levels 3 and 2, so hitGround is queued for no other level.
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
constexpr float kTurnTime = 0.1f;
constexpr const char* kNumberFlash = "kapai_shuzibianhuan_zt";
constexpr int kNumberFlashFrames = 15;
constexpr float kNumberFlashFrame = 0.04f;
const gx::GxPoint kNumberFlashAt(89.0f, 30.0f);

}  // namespace

HandView* HandView::create() {
    auto* view = new HandView();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    return view;
}

HandView::~HandView() {
    resetTable();
    setEffectLayer(nullptr);
}

// The old table is let go first: its waiting calls stop, and the view leaves its old parent, which
// it must do before it can be added to another.
void HandView::setTable(gx::GxNode* cardHolder, gx::GxNode* background) {
    resetTable();
    if (cardHolder) {
        cardHolder->retain();
    }
    if (background) {
        background->retain();
    }
    m_cardHolder = cardHolder;
    m_background = background;
    // The holder must already hang on its table here. Without a parent it is still kept, but the
    // view joins nothing.
    if (gx::GxNode* table = cardHolder ? cardHolder->getParent() : nullptr) {
        table->addChild(this);
    }
}

void HandView::resetTable() {
    // Stops what after() queued on the holder and what the walks, gatherings and shakes run on its
    // cards. Calls queued by afterOnScene and lights already in flight run on other nodes and are
    // not stopped here.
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
    // The view is held by its maker: the table may go without it.
    removeFromParentAndCleanup(true);
}

// The new layer is retained before the old one is released, so passing the layer already held
// cannot destroy it in between. Null just lets go.
void HandView::setEffectLayer(gx::GxNode* layer) {
    if (layer) {
        layer->retain();
    }
    if (m_effectLayer) {
        m_effectLayer->release();
    }
    m_effectLayer = layer;
}

// On false the call has not been queued and will not run, so a caller that depends on it must act
// itself. A call accepted here is still dropped if resetTable comes before the wait ends.
bool HandView::after(float wait, gx::GxFiniteTimeAction* call) {
    if (!m_cardHolder) {
        return false;
    }
    m_cardHolder->runAction(gx::makeSequence(gx::GxDelayTime::create(wait), call));
    return true;
}

// Unlike after(), the wait does not depend on the card holder, so it outlasts resetTable.
bool HandView::afterOnScene(float wait, gx::GxFiniteTimeAction* call) {
    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    if (!scene) {
        return false;
    }
    scene->runAction(gx::makeSequence(gx::GxDelayTime::create(wait), call));
    return true;
}

void HandView::waitLeftOfRow(CPoker* card) {
    // The key has to be set before the move, since moveToSlot is not told a slot.
    card->setTouchKey(-1);
    card->moveToSlot(false);
}

void HandView::fadeIn() {
    if (m_background) {
        m_background->runAction(gx::GxFadeIn::create(kFadeTime));
    }
    if (StrategyButton* button = StrategyButton::getCurrent()) {
        button->runAction(gx::GxFadeTo::create(kFadeTime, 255));
    }
}

// Needs a holder. Cards that already have a parent are passed over, so their reference is not
// given up a second time.
void HandView::putOnTable(const std::vector<CPoker*>& cards) {
    std::vector<CPoker*> waiting;
    for (CPoker* card : cards) {
        if (!card->getParent()) {
            waiting.push_back(card);
        }
    }
    for (CPoker* card : waiting) {
        m_cardHolder->addChild(card);
        // Only after addChild, when the holder has its own reference; released earlier, a card
        // with a single reference would be destroyed.
        card->release();
    }
}

void HandView::walkToSlots(const std::vector<CPoker*>& cards) {
    for (CPoker* card : cards) {
        const int slot = card->getTouchKey();
        // With seven slots, the card for slot 6 starts at once, slot 5 after 0.05 s and slot 0
        // after 0.3 s.
        card->runAction(
            gx::makeSequence(gx::GxDelayTime::create(static_cast<float>(kRowLength - 1 - slot) * kReturnStep),
                             gx::GxCallFuncN::create(this, gx::gxSelector(&HandView::returnToSlot))));
    }
}

// Shared last step of walkToSlots and gatherAndReturn. Only the gathering puts up a gold frame,
// but it is taken off in both cases.
void HandView::returnToSlot(gx::GxNode* node) {
    if (auto* card = dynamic_cast<CPoker*>(node)) {
        card->moveToSlot(true);
        card->hideGoldFrame();
    }
}

void HandView::gatherAndReturn(const std::vector<CPoker*>& cards) {
    for (CPoker* card : cards) {
        const gx::GxSize& size = card->getContentSize();
        // Three cards with 6 units between them, plus 56: a card 100 wide gathers at x = 374. The
        // waits are equal for the whole list, so the cards move together, show their frames at 0.3
        // s and start back at 0.5 s.
        const gx::GxPoint gathering((size.width + 6.0f) * 3.0f + 56.0f, 0.0f);
        card->runAction(gx::makeSequence(
            gx::GxDelayTime::create(kGatherWait), gx::GxMoveTo::create(kGatherMove, gathering),
            gx::GxCallFunc::create(card, gx::gxSelector(&CPoker::showGoldFrame)),
            gx::GxDelayTime::create(kGatherWait),
            gx::GxCallFuncN::create(this, gx::gxSelector(&HandView::returnToSlot))));
    }
}

void HandView::clearHighlights(const std::vector<CPoker*>& cards) {
    for (CPoker* card : cards) {
        card->getView()->unselect();
    }
}

void HandView::shake(CPoker* card) {
    gx::GxArray* steps = gx::GxArray::create();
    for (const float by : kShakesBefore) {
        steps->addObject(gx::GxMoveBy::create(kShakeStep, gx::GxPoint(by, 0.0f)));
    }
    // Comes after four shakes, at 0.268 s. The shards are a child of the card and so shake along
    // with it.
    steps->addObject(gx::GxCallFuncN::create(this, gx::gxSelector(&HandView::playBreakAnimation)));
    for (const float by : kShakesAfter) {
        steps->addObject(gx::GxMoveBy::create(kShakeStep, gx::GxPoint(by, 0.0f)));
    }
    // Hides only the face. Hiding the card here would take the shards with it before their
    // animation is over, so the card itself hides after the last wait.
    steps->addObject(gx::GxTargetedAction::create(card->getView(), gx::GxHide::create()));
    steps->addObject(gx::GxDelayTime::create(kBrokenWait));
    steps->addObject(gx::GxHide::create());
    card->runAction(gx::GxSequence::create(steps));
}

void HandView::playBreakAnimation(gx::GxNode* node) {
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

// The card's rise and the light's flight are separate timelines, and the arrival hangs on the
// second alone. A missing overlay or glow therefore costs a picture, not the attack.
void HandView::fly(CPoker* card, const gx::GxPoint& target, int level, gx::GxFiniteTimeAction* arrival) {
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
        // The overlay drives the card: it fades in for 0.12 s, lifts the card for another 0.12 s,
        // then hides it, and as the card's child it vanishes too.
        overlay->runAction(gx::makeSequence(
            gx::GxFadeTo::create(kRiseTime, 204),
            gx::makeSpawn(gx::GxTargetedAction::create(card, rise()), gx::GxFadeTo::create(kRiseTime, 255)),
            gx::GxTargetedAction::create(card, gx::GxHide::create())));
    } else {
        card->runAction(gx::makeSequence(rise(), gx::GxHide::create()));
    }

    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    gx::GxNode* view = card->getView();
    // Taken before the rise has moved the card, and in world coordinates because the light is
    // added to the scene, not to the card.
    const gx::GxPoint start = view->getParent()->convertToWorldSpace(view->getPosition());
    // hitGround reads these by position: level, x, y. Keep the order the same in both.
    gx::GxArray* landing = gx::GxArray::create();
    landing->addObject(gx::GxInteger::create(level));
    landing->addObject(gx::GxFloat::create(target.x));
    landing->addObject(gx::GxFloat::create(target.y));
    gx::GxArray* steps = gx::GxArray::create();
    steps->addObject(gx::GxDelayTime::create(flight.wait));
    steps->addObject(gx::GxShow::create());
    steps->addObject(gx::GxDelayTime::create(kShowWait));
    gx::gxBezierConfig curve;
    // A height for the control points, one above the start and one above the target, not a height
    // the light must reach. A target at y = 300 with no fixed peak gives 350.
    const float peak = flight.peak > 0.0f ? flight.peak : target.y + kGroundHitAbove;
    curve.controlPoint1 = gx::GxPoint(start.x, peak);
    curve.controlPoint2 = gx::GxPoint(target.x, peak);
    curve.endPosition = target;
    // The light shrinks to half its starting scale on the way: 1.0 to 0.5, or 0.5 to 0.25.
    steps->addObject(gx::makeSpawn(gx::GxBezierTo::create(flight.time, curve),
                                   gx::GxScaleTo::create(flight.time, flight.scale * 0.5f)));
    // Reached after 0.5 s at level 3, 0.62 s at level 2 and 0.42 s otherwise: the wait, the 0.1 s
    // show and the flight time.
    steps->addObject(arrival);
    if (flight.hitsGround) {
        steps->addObject(gx::GxCallFuncO::create(this, gx::gxSelector(&HandView::hitGround), landing));
    }
    // From showing to this wait's end takes 0.1 + 0.4 + 0.1 = 0.6 s, as long as 15 frames of 0.04
    // s; the short flight takes 0.4 s, as long as its 10 frames.
    steps->addObject(gx::GxDelayTime::create(kShowWait));
    gx::GxSprite* effect =
        createFrameAnimationSprite(flight.effect, flight.frames, kTopZ, nullptr, "_", kFlightFrame);
    if (effect && scene) {
        effect->setVisible(false);
        effect->setScale(flight.scale);
        effect->setPosition(start);
        scene->addChild(effect, kTopZ);
        // Added only on this path: the same steps may otherwise run on the scene or the holder,
        // which must not remove themselves.
        steps->addObject(gx::GxRemoveSelf::create(true));
        effect->runAction(gx::GxSequence::create(steps));
        return;
    }
    // Without the effect's pictures the attack still goes on, at the time the flight would have taken.
    gx::GxLog("HandView: the flight \"%s\" has no pictures; the card arrives unseen", flight.effect);
    gx::GxNode* clock = scene ? static_cast<gx::GxNode*>(scene) : m_cardHolder;
    if (clock) {
        clock->runAction(gx::GxSequence::create(steps));
    } else if (auto* call = dynamic_cast<gx::GxCallFunc*>(arrival)) {
        // With neither scene nor holder there is nothing to time the flight, so the arrival is
        // made at once.
        call->execute();
    }
}

void HandView::hitGround(gx::GxObject* object) {
    auto* args = dynamic_cast<gx::GxArray*>(object);
    // A layer off the stage would hold the impact's actions, and the impact, for good.
    if (!args || !m_effectLayer || !m_effectLayer->isRunning()) {
        // Only the picture is lost, as the arrival step comes before this one.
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
            // Hidden at once, so nothing shows between the event and the delayed removal.
            sprite->setVisible(false);
            // The removal waits for the scheduler's next pass, holding the effect until then.
            gx::GxDirector::sharedDirector()->performAfterDelay(
                [held = gx::GxRetainRef(sprite), sprite] { sprite->removeFromParentAndCleanup(true); }, 0.0f);
        },
        false);
}

void HandView::coverReplacement(CPoker* old, CPoker* replacement) {
    replacement->setPosition(old->getPosition());
    replacement->setTouchKey(old->getTouchKey());
    replacement->showGoldFrame();
    replacement->setVisible(false);
    // The new parent takes its own reference, but the maker's is not released here as it is in
    // putOnTable, which would now skip this card because it has a parent.
    old->getParent()->addChild(replacement, old->getZOrder());
}

gx::GxFiniteTimeAction* HandView::turnOver(const std::vector<CPoker*>& cards, bool faceUp) {
    if (cards.empty()) {
        return nullptr;
    }
    gx::GxArray* turns = gx::GxArray::create();
    for (CPoker* card : cards) {
        // Edge-on halfway, where the gold frame comes or goes unseen.
        const float from = faceUp ? 180.0f : 0.0f;
        const float by = faceUp ? -90.0f : 90.0f;
        gx::GxFiniteTimeAction* frame =
            faceUp ? gx::GxCallFunc::create(card, gx::gxSelector(&CPoker::hideGoldFrame))
                   : gx::GxCallFunc::create(card, gx::gxSelector(&CPoker::showGoldFrame));
        // Old cards turn from 0 to 90 and on to 180 degrees, new ones from 180 to 90 and on to 0.
        // Both second halves start at 90, so only the sign of the step differs. Each turn is bound
        // to its card, so the caller may run the result on another node.
        turns->addObject(gx::GxTargetedAction::create(
            card, gx::makeSequence(gx::GxNewOrbitCamera::create(kTurnTime, from, by, 0.0f, 0.0f), frame,
                                   gx::GxNewOrbitCamera::create(kTurnTime, 90.0f, by, 0.0f, 0.0f))));
    }
    return gx::GxSpawn::create(turns);
}

// The flash is added right away, but the wait starts only when the caller runs the returned
// action. If the pictures are missing, the action is returned all the same.
gx::GxFiniteTimeAction* HandView::flashNumber(CPoker* card, float wait, gx::GxFiniteTimeAction* then) {
    if (gx::GxSprite* flash = createFrameAnimationSprite(kNumberFlash, kNumberFlashFrames, 1, nullptr, "_",
                                                         kNumberFlashFrame)) {
        flash->setPosition(kNumberFlashAt);
        card->addChild(flash, INT_MAX - 1);
    }
    return gx::GxTargetedAction::create(card, gx::makeSequence(gx::GxDelayTime::create(wait), then));
}
