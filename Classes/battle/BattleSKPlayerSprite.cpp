/*
 * Drives one unit's figure in battle: walking, striking, taking hits, dying, vanishing and wearing
 * buff visuals. Each order that takes a signal id plays its animation and later answers through
 * signal(), which hands the id, the signal kind and the figure to the host on the host's clock.
 * Key events of the skeleton, or the end of a move, decide when that answer goes out, and an
 * action the skeleton lacks is answered at once, so that a waiting playback goes on. Buff visuals
 * are listed by buff id in m_buffVisuals, which the add, remove, loop and react methods share. The
 * host must be set before orders are given, since without it nothing is reported.
 */
#include "Classes/battle/BattleSKPlayerSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleBuffSprite.h"
#include "Classes/battle/BuffEffectTable.h"
#include "Classes/battle/NewSKEffectSprite.h"
#include "Classes/data/BuffConfigTable.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/CTroop.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/TroopTable.h"
#include "Classes/shell/SkeletonRefAnimation.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxFadeOut.h"
#include "engine/actions/GxMoveTo.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxObject.h"
#include "engine/nodes/GxNodeRGBA.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/spine/spAnimation.h"
#include "extensions/spine/spSkeleton.h"
#include "extensions/spine/spSkeletonData.h"
#include "extensions/spine/spTrackEntry.h"

namespace {

// Unit ids fall into ranges, each opened by one of these constants: 120000 still counts as a
// general, 120001 is the first troop, and 110000 belongs to no range.
constexpr int kFirstGeneral = 110001;
constexpr int kFirstTroop = 120001;
constexpr int kFirstEnemy = 1000001;
// Buff visuals are drawn over what lies below them, and effects removed this long after they asked.
constexpr int kNormalBlend = 771;
constexpr float kEffectRemovalDelay = 0.02f;
// The buff type whose visual sits on the unit's state bar.
constexpr int kStateBarBuffType = 10011;
// The card mark's second visual is the one of its value plus this.
constexpr int kCardMarkVisual = 100000;
// The shadow lies under everything else of the figure.
constexpr int kShadowZ = -100;
constexpr const char* kShadow = "di_ying_1.png";
// How often a unit looks whether it should stand idle again.
constexpr float kIdleCheckInterval = 0.2f;
// The vanishing effect stands over everything of the figure.
constexpr int kVanishEffectZ = 2147483646;
constexpr const char* kVanishEffect = "xiaoshi";
// Buff visuals on the bars and buff tips stand over the bars.
constexpr int kOverBarsZ = 2147483645;
// A buff's tip floats this high over the unit.
constexpr float kTipHeight = 120.0f;
constexpr const char* kTipArrowDown = "xin_zhan_dou_xia_jiang_tou.png";
constexpr const char* kTipArrowRed = "xin_zhan_dou_jian_tou_hong.png";
// Status mark n shows effect n + this, a little under the unit.
constexpr int kStatusMarkEffect = 10001;
constexpr float kStatusMarkY = -10.0f;

}  // namespace

BattleSKPlayerSprite* BattleSKPlayerSprite::create(int unitId, int battlePosition, bool withBodyEffects) {
    auto* sprite = new BattleSKPlayerSprite(unitId, battlePosition, withBodyEffects);
    return gx::gxAutoreleaseIfInit(sprite, sprite->init());
}

// The ranges are tested from the highest start down, because a lower test alone would also accept
// the ids above it. An id below the first range, or one its table does not hold, gives 0.
int BattleSKPlayerSprite::skeletonIdOf(int unitId) {
    if (unitId >= kFirstEnemy) {
        const EnemyRecord* enemy = EnemyTable::getInstance()->find(unitId);
        return enemy ? enemy->getAnimId() : 0;
    }
    if (unitId >= kFirstTroop) {
        const CTroop* troop = TroopTable::getInstance()->find(unitId);
        return troop ? troop->getAnimType() : 0;
    }
    if (unitId >= kFirstGeneral) {
        const CGeneral* general = GeneralTable::getInstance()->find(unitId);
        return general ? general->getAnimType() : 0;
    }
    return 0;
}

bool BattleSKPlayerSprite::init() {
    if (!NewSKPlayerSprite::init()) {
        return false;
    }
    // The player's side looks right as drawn; the others are mirrored.
    if (m_battlePosition <= -1) {
        // Facing 2 looks towards greater x, as moveTo() turns a figure. Positions of -1 and below
        // get it; 0 and above get facing 1.
        setFacing(2);
    } else {
        setFacing(1);
    }
    // The layer has to exist before the callbacks below are registered, as they reach into it. It
    // keeps body effects apart from the shadow and buff visuals, so clearing it leaves those
    // alone.
    m_bodyEffectLayer = gx::GxNode::create();
    addChild(m_bodyEffectLayer);
    addChild(gx::GxSprite::create(kShadow), kShadowZ);
    if (m_withBodyEffects) {
        addAnimationEventCallback(
            kEventStart,
            [](NewSKBaseSprite* sprite) {
                // A new animation starts with no body effects left over from the one before.
                static_cast<BattleSKPlayerSprite*>(sprite)->m_bodyEffectLayer->removeAllChildren();
            },
            true);
        addAnimationEventCallback(
            kEventJiatexiao,
            [](NewSKBaseSprite* sprite) {
                // The event's string names the effect; an event without one is passed on as an
                // empty name, since a null pointer cannot become a string.
                const char* name = sprite->getEventString();
                static_cast<BattleSKPlayerSprite*>(sprite)->attachBodyEffect(name ? name : "");
            },
            true);
    }
    // Until this is set, update() returns at once.
    m_updating = true;
    return true;
}

void BattleSKPlayerSprite::onEnter() {
    NewSKPlayerSprite::onEnter();
    scheduleUpdate();
}

void BattleSKPlayerSprite::onExit() {
    unscheduleUpdate();
    NewSKPlayerSprite::onExit();
}

void BattleSKPlayerSprite::update(float dt) {
    if (!m_updating) {
        return;
    }
    // Counts down to the next idle check. With 0.2 left, a frame of 0.15 leaves 0.05; the next
    // frame of 0.15 exceeds that, so the check runs and the countdown starts again at 0.2, the
    // overshoot being dropped.
    if (dt <= m_idleCheckCountdown) {
        m_idleCheckCountdown -= dt;
        return;
    }
    m_idleCheckCountdown = kIdleCheckInterval;
    const int action = getAction();
    // A walk is ended by arrive(), and a dead or vanished figure must not stand up again. Any
    // other action is left alone while the track still has an entry; once the track is empty, the
    // figure goes back to idle.
    if (action == kActionIdle || action == kActionMove || action == kActionDeath || action == kActionVanish ||
        getSkeleton()->getCurrent(kTrack)) {
        return;
    }
    playAction(kActionIdle, true);
}

// Tells whether the skeleton has the animation for a death, a vanishing or a numbered attack.
// Attacks count from kActionAttack, so kActionAttack + 2 looks for "gongji_2". Other actions up to
// and including kActionAttack answer false without the skeleton being asked.
bool BattleSKPlayerSprite::hasAction(int action) const {
    std::string name;
    switch (action) {
        case kActionDeath:
            name = "siwang";
            break;
        case kActionVanish:
            name = "xiaoshi";
            break;
        default:
            if (action <= kActionAttack) {
                return false;
            }
            name = "gongji_" + intToString(action - kActionAttack);
            break;
    }
    return getSkeleton()->getSkeleton()->getData().findAnimation(name) != nullptr;
}

// Reports to the host after kSignalDelay instead of within the caller, which is often a skeleton
// callback. A figure without a host reports nothing.
void BattleSKPlayerSprite::signal(unsigned signalId, BattleSignal kind) {
    if (!m_host) {
        return;
    }
    // Keeps the figure alive until the delayed report has run, even if it is taken off its parent
    // meanwhile.
    const gx::GxRetainRef held(this);
    BattleFigureHost* host = m_host;
    host->later(kSignalDelay, [host, held, signalId, kind] {
        host->report(kind, {gx::GxInteger::create(static_cast<int>(signalId)), held.get()});
    });
}

// Walks or leaps to a point, given absolutely or as an offset from where the figure stands, and
// reports SIGNAL_MOVE_DONE on arrival. A moveAction of 0 means the ordinary walk.
void BattleSKPlayerSprite::moveTo(unsigned signalId, const gx::GxPoint& point, int moveAction,
                                  bool relative) {
    const gx::GxPoint from = getPosition();
    const gx::GxPoint target = relative ? gx::GxPoint(from.x + point.x, from.y + point.y) : point;
    // Only the horizontal distance decides: from x 100 to x 100.5 counts as arrived, so the figure
    // stays put and reports without an animation.
    if (std::fabs(target.x - from.x) < 1.0f) {
        signal(signalId, SIGNAL_MOVE_DONE);
        return;
    }
    const int action = moveAction == 0 ? kActionMove : moveAction;
    playAction(action, false);
    // The figure turns only when the target lies behind it, so it faces the way it travels.
    if (getFacing() == 1 && target.x > from.x) {
        setFacing(2);
    } else if (getFacing() == 2 && target.x < from.x) {
        setFacing(1);
    }
    float duration = 0.0f;
    if (action == kActionMove) {
        // getMove() is the time for a full screen width, so half a width takes half of it. This
        // keeps the walking speed the same over any distance.
        duration = std::fabs(target.x - from.x) / kScreenWidth * getMove();
    } else if (const spine::spTrackEntry* walk = getSkeleton()->getCurrent(kTrack)) {
        // Other move actions last as long as their animation, so the figure lands as it ends.
        // Without a track entry the duration stays 0.
        duration = walk->endTime;
    }
    // The callback action carries a single object, so both numbers travel in one array. arrive()
    // reads them by index: the signal id first, then the signal kind.
    gx::GxArray* keyAndSignal = gx::GxArray::create();
    keyAndSignal->addObject(gx::GxInteger::create(static_cast<int>(signalId)));
    keyAndSignal->addObject(gx::GxInteger::create(SIGNAL_MOVE_DONE));
    runAction(gx::GxSequence::createWithTwoActions(
        gx::GxMoveTo::create(duration, target),
        gx::GxCallFuncO::create(this, gxSelector(&BattleSKPlayerSprite::arrive), keyAndSignal)));
}

void BattleSKPlayerSprite::arrive(gx::GxObject* keyAndSignal) {
    auto* values = dynamic_cast<gx::GxArray*>(keyAndSignal);
    auto* key = values ? dynamic_cast<gx::GxInteger*>(values->objectAtIndex(0)) : nullptr;
    auto* kind = values ? dynamic_cast<gx::GxInteger*>(values->objectAtIndex(1)) : nullptr;
    // The figure returns to idle even when the array cannot be read; only the report depends on
    // both values being there.
    playAction(kActionIdle, true);
    if (key && kind) {
        signal(static_cast<unsigned>(key->getValue()), static_cast<BattleSignal>(kind->getValue()));
    }
}

void BattleSKPlayerSprite::attack(unsigned signalId, int attackAction) {
    // Action 0 is a strike without an animation: the figure keeps its pose and the strike is
    // reported straight away.
    if (attackAction == 0) {
        signal(signalId, SIGNAL_STRIKE);
        return;
    }
    playAction(attackAction, false);
    // An attack the skeleton lacks never keys a strike, and the playback would wait for it for ever.
    if (!hasAction(attackAction)) {
        signal(signalId, SIGNAL_STRIKE);
        return;
    }
    // The strike comes with the "gongji" key, or with the end of an animation that keys none; once.
    auto struck = std::make_shared<bool>(false);
    // Both callbacks hold their own copy of this lambda, so the flag is shared through a pointer;
    // a plain captured bool would be separate in each. When the "gongji" key has reported the
    // strike, the end of the same animation finds the flag set and stays silent.
    auto strike = [struck, signalId](NewSKBaseSprite* sprite) {
        if (!*struck) {
            *struck = true;
            static_cast<BattleSKPlayerSprite*>(sprite)->signal(signalId, SIGNAL_STRIKE);
        }
    };
    addAnimationEventCallback(kEventGongji, strike, false);
    addAnimationEventCallback(kEventEnd, strike, false);
}

// The report does not wait for the hit animation to finish; it goes out after the usual signal
// delay. With report false the figure only flinches.
void BattleSKPlayerSprite::injured(unsigned signalId, bool report) {
    playAction(kActionHit, false);
    if (report) {
        signal(signalId, SIGNAL_HURT_DONE);
    }
}

// Healing has no animation of its own here; the method only answers the playback.
void BattleSKPlayerSprite::healed(unsigned signalId, bool report) {
    if (report) {
        signal(signalId, SIGNAL_HEAL_DONE);
    }
}

// Buff visuals come off as the death begins, which also lifts any seal they put on the hand. The
// death itself is reported when its animation ends, or at once if the skeleton has none.
void BattleSKPlayerSprite::dead(unsigned signalId) {
    playAction(kActionDeath, false);
    removeAllBuffVisuals();
    if (!hasAction(kActionDeath)) {
        signal(signalId, SIGNAL_UNIT_DEAD);
        return;
    }
    addAnimationEventCallback(
        kEventEnd,
        [signalId](NewSKBaseSprite* sprite) {
            static_cast<BattleSKPlayerSprite*>(sprite)->signal(signalId, SIGNAL_UNIT_DEAD);
        },
        false);
}

// An idle figure vanishes at once. A busy one waits for its next animation to start, so the action
// under way is not cut short.
void BattleSKPlayerSprite::disappear(unsigned signalId) {
    if (getAction() == kActionIdle) {
        vanish(signalId);
        return;
    }
    addAnimationEventCallback(
        kEventStart,
        [signalId](NewSKBaseSprite* sprite) {
            const gx::GxRetainRef held(sprite);
            // vanish() plays another animation, so it is put off until the start callback has
            // returned; the held reference keeps the figure alive until then.
            static_cast<BattleSKPlayerSprite*>(sprite)->later(kSignalDelay, [held, signalId] {
                static_cast<BattleSKPlayerSprite*>(held.get())->vanish(signalId);
            });
        },
        false);
}

void BattleSKPlayerSprite::vanish(unsigned signalId) {
    playAction(kActionVanish, false);
    if (NewSKEffectSprite* effect = NewSKEffectSprite::create(std::string(kVanishEffect))) {
        // The effect removes itself when its own animation ends, independently of the figure's
        // vanishing animation.
        effect->addAnimationEventCallback(kEventEnd, removerFor(m_host), false);
        addChild(effect, kVanishEffectZ);
    }
    if (!hasAction(kActionVanish)) {
        // Only the skeleton is hidden. Hiding the whole figure would also hide the vanishing
        // effect, which is its child.
        getSkeleton()->setVisible(false);
        signal(signalId, SIGNAL_ATTACKER_HOME);
        return;
    }
    addAnimationEventCallback(
        kEventEnd,
        [signalId](NewSKBaseSprite* sprite) {
            sprite->getSkeleton()->setVisible(false);
            static_cast<BattleSKPlayerSprite*>(sprite)->signal(signalId, SIGNAL_ATTACKER_HOME);
        },
        false);
}

// Hides the effect at once but removes it a moment later, because this runs from the effect's own
// animation callback and removing it there could destroy it in the middle of its update.
void BattleSKPlayerSprite::doRemoveEffect(NewSKBaseSprite* effect, BattleFigureHost* host) {
    if (!effect) {
        return;
    }
    effect->setVisible(false);
    if (!host) {
        // A figure given no host lets its effects go where the hand's cards let theirs go.
        host = BattleBuffSprite::getFallbackHost();
    }
    if (!host) {
        // No battle clock to wait on: the effect's own actions run it out.
        effect->runAction(gx::GxSequence::createWithTwoActions(gx::GxDelayTime::create(kEffectRemovalDelay),
                                                               gx::GxRemoveSelf::create(true)));
        return;
    }
    // Holds the effect until the delayed removal, in case its parent goes first.
    gx::GxRetainRef held(effect);
    host->later(kEffectRemovalDelay, [held] { static_cast<gx::GxNode*>(held.get())->removeFromParent(); });
}

// The returned callback captures the host and not the figure, so it does not depend on the figure
// still existing when the effect ends. The host itself must outlive the effect.
std::function<void(NewSKBaseSprite*)> BattleSKPlayerSprite::removerFor(BattleFigureHost* host) {
    return [host](NewSKBaseSprite* effect) { doRemoveEffect(effect, host); };
}

// Without a host the function is dropped, not run at once.
void BattleSKPlayerSprite::later(float delay, std::function<void()> fn) {
    if (m_host) {
        m_host->later(delay, std::move(fn));
    }
}

void BattleSKPlayerSprite::addBuff(int buffId) {
    const BuffConfigRecord* buff = BuffConfigTable::getInstance()->find(buffId);
    // Type 0 stands for a buff the table does not know, and such a buff shows nothing.
    const int type = buff ? buff->getBuffType() : 0;
    // A buff listed already keeps its one visual.
    if (type == 0 || !isVisible() || getAction() == kActionDeath || m_buffVisuals.count(buffId) != 0 ||
        !BuffEffectTable::getInstance()->has(type)) {
        return;
    }
    BattleBuffSprite* visual = BattleBuffSprite::create(type, kNormalBlend);
    if (!visual) {
        return;
    }
    visual->setHost(m_host);
    if (type == kStateBarBuffType) {
        // It sits on the state bar's countdown icon; a unit without one shows it nowhere and lists nothing.
        gx::GxNode* icon = m_host ? m_host->stateBarIconAt(m_battlePosition) : nullptr;
        // The visual goes into a layer of the host and not under the icon, so the icon's place is
        // first turned into world coordinates. Without an icon the point stays at the origin,
        // which the next test takes as "no place to show it".
        const gx::GxPoint at = icon && icon->getParent()
                                   ? icon->getParent()->convertToWorldSpace(icon->getPosition())
                                   : gx::GxPoint();
        if (std::fabs(at.x) < 0.1f && std::fabs(at.y) < 0.1f) {
            return;
        }
        visual->setPosition(at);
        // m_host cannot be null here: without a host there is no icon, and the origin test has
        // already returned.
        m_host->layer(BattleFigureHost::Layer::kReactions)->addChild(visual, kOverBarsZ);
        m_buffVisuals.emplace(buffId, visual);
        return;
    }
    m_buffVisuals.emplace(buffId, visual);
    addChild(visual);
    if (type == BuffConfigRecord::kEffectBuffType) {
        const int value = stringToInt(buff->getBuffValue());
        // The seal is asked for even when the table has no second visual for the value.
        if (m_host) {
            m_host->sealHand(value);
        }
        if (BuffEffectTable::getInstance()->has(value + kCardMarkVisual)) {
            if (BattleBuffSprite* mark = BattleBuffSprite::create(value + kCardMarkVisual, kNormalBlend)) {
                mark->setHost(m_host);
                // The mark is not listed in m_buffVisuals; its tag is the only way back to it. A
                // value of 5 gives visual and tag 100005, and takeOffCardMark() builds the same
                // number to remove it.
                addChild(mark, 0, value + kCardMarkVisual);
            }
        }
    }
}

void BattleSKPlayerSprite::showBuffTip(int buffId) {
    const BuffConfigRecord* buff = BuffConfigTable::getInstance()->find(buffId);
    const int type = buff ? buff->getBuffType() : 0;
    if (type == 0 || !isVisible() || getAction() == kActionDeath || !m_host) {
        return;
    }
    const BuffEffectRecord& row = BuffEffectTable::getInstance()->get(type);
    if (row.tipSprite.empty()) {
        return;
    }
    gx::GxNodeRGBA* tip = gx::GxNodeRGBA::create();
    // Lets the fade set on the tip reach its picture and arrow, which are separate children.
    tip->setCascadeOpacityEnabled(true);
    // The tip hangs in the host's layer, so it stays where the unit stood when it appeared and
    // does not follow a later move.
    const gx::GxPoint origin = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    tip->setPosition(gx::GxPoint(origin.x, origin.y + kTipHeight));
    gx::GxSprite* picture =
        gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame((row.tipSprite + ".png").c_str()));
    tip->addChild(picture);
    // Tip type 2 gets the down arrow, type 1 the red one, and any other type shows the picture
    // alone.
    const char* arrow = row.tipType == 2 ? kTipArrowDown : row.tipType == 1 ? kTipArrowRed : nullptr;
    if (arrow) {
        gx::GxSprite* mark = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(arrow));
        // Places the arrow's centre 10 beyond the picture's right edge: a picture 60 wide puts it
        // at x 40.
        mark->setPosition(gx::GxPoint(picture->getContentSize().width * 0.5f + 10.0f, 0.0f));
        tip->addChild(mark);
    }
    // Starts transparent, so the tip does not flash at full strength before the fade-in begins.
    tip->setOpacity(0);
    m_host->layer(BattleFigureHost::Layer::kReactions)->addChild(tip, kOverBarsZ);
    // The three steps add up to 0.08 + 0.36 + 0.12 = 0.56, the length of the scaling beside them,
    // so the tip is gone just as it stops growing. Change one and the other has to follow.
    gx::GxArray* fade = gx::GxArray::create();
    fade->addObject(gx::GxFadeIn::create(0.08f));
    fade->addObject(gx::GxDelayTime::create(0.36f));
    fade->addObject(gx::GxFadeOut::create(0.12f));
    tip->runAction(gx::GxSequence::createWithTwoActions(
        gx::GxSpawn::createWithTwoActions(gx::GxScaleTo::create(0.56f, 1.4f), gx::GxSequence::create(fade)),
        gx::GxRemoveSelf::create(true)));
}

void BattleSKPlayerSprite::removeBuff(int buffId) {
    BattleBuffSprite* visual = getBuffVisual(buffId);
    if (!visual) {
        return;
    }
    // Erasing the entry drops the list's reference; this one keeps the visual valid for endBuff().
    // The buff is unlisted before its ending plays, so addBuff() can list it anew meanwhile.
    const gx::GxRetainRef held(visual);
    takeOffCardMark(buffId);
    m_buffVisuals.erase(buffId);
    visual->endBuff(true);
}

// Undoes what addBuff() did beyond the main visual for a card-marking buff: the hand's seal and
// the tagged second visual. Other buff types are left untouched.
void BattleSKPlayerSprite::takeOffCardMark(int buffId) {
    const BuffConfigRecord* buff = BuffConfigTable::getInstance()->find(buffId);
    if (!buff || buff->getBuffType() != BuffConfigRecord::kEffectBuffType) {
        return;
    }
    // The hand's seal goes with the visual that shows it, whichever unit wore it.
    const int value = stringToInt(buff->getBuffValue());
    if (m_host) {
        m_host->unsealHand(value);
    }
    removeChildByTag(value + kCardMarkVisual);
}

void BattleSKPlayerSprite::showBuffLoops() {
    // Walks a copy that holds its own references, so a change to m_buffVisuals during a call can
    // neither break the loop nor free a visual in use.
    for (const auto& [id, node] : std::map<int, gx::GxRetainRef>(m_buffVisuals)) {
        auto* visual = dynamic_cast<BattleBuffSprite*>(node.get());
        if (visual && visual->getBuffType() != kStateBarBuffType) {
            visual->showLoopEffect();
        }
    }
}

// With all false, the visual on the state bar is passed over. The flag also goes on to each
// visual's endBuff(), and this method itself takes nothing off the list.
void BattleSKPlayerSprite::endAllBuffs(bool all) {
    for (const auto& [id, node] : std::map<int, gx::GxRetainRef>(m_buffVisuals)) {
        auto* visual = dynamic_cast<BattleBuffSprite*>(node.get());
        if (visual && (all || visual->getBuffType() != kStateBarBuffType)) {
            visual->endBuff(all);
        }
    }
}

void BattleSKPlayerSprite::removeAllBuffVisuals() {
    // The list is emptied before any visual goes, so code reached from the loop sees no buffs. The
    // local copy keeps the nodes alive until the end.
    const std::map<int, gx::GxRetainRef> listed = std::move(m_buffVisuals);
    m_buffVisuals.clear();
    for (const auto& [id, node] : listed) {
        takeOffCardMark(id);
        // Goes through each visual's own parent, because the one on the state bar hangs in the
        // host's layer and is not a child of this figure.
        static_cast<gx::GxNode*>(node.get())->removeFromParent();
    }
}

// Shows one mark at a time: the old one goes first, even if the new effect cannot be created. Mark
// 3 plays effect 10004.
void BattleSKPlayerSprite::showStatusMark(int n) {
    removeStatusMark();
    NewSKBaseSprite* mark = createEffect(n + kStatusMarkEffect);
    if (!mark) {
        return;
    }
    if (spine::spTrackEntry* entry = mark->getSkeleton()->getCurrent(kTrack)) {
        // The mark has to stay until it is removed, so its animation is made to repeat.
        entry->loop = true;
    }
    mark->setTag(kStatusMarkTag);
    mark->setPositionY(kStatusMarkY);
    addChild(mark, -1);
}

void BattleSKPlayerSprite::removeStatusMark() {
    removeChildByTag(kStatusMarkTag);
}

// Gives null both for a buff that is not listed and for a listed node of another class.
BattleBuffSprite* BattleSKPlayerSprite::getBuffVisual(int buffId) const {
    const auto listed = m_buffVisuals.find(buffId);
    return listed == m_buffVisuals.end() ? nullptr : dynamic_cast<BattleBuffSprite*>(listed->second.get());
}

// Only visuals whose table row carries this reaction type respond; the walk uses a copy, as in
// showBuffLoops().
void BattleSKPlayerSprite::reactBuffs(int reactType) {
    for (const auto& [id, node] : std::map<int, gx::GxRetainRef>(m_buffVisuals)) {
        auto* visual = dynamic_cast<BattleBuffSprite*>(node.get());
        if (visual && visual->getRecord().reactType == reactType) {
            visual->reactBuff();
        }
    }
}
