/*
 * Plays a buff's visuals as a chain of effects: init adds the start effect, whose end starts the
 * loop, and an animated endBuff waits for the loop's cycle, then goes through playEnd to
 * removeLater. The animation callbacks capture no pointer to the node but find it through the
 * effect's parent, so a detached effect reaches nothing. Once m_ending is set, the loop is neither
 * started nor shown again.
 */
#include "Classes/battle/BattleBuffSprite.h"

#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/battle/BuffEffectTable.h"
#include "Classes/battle/EffectItemTable.h"
#include "Classes/battle/NewSKEffectSprite.h"
#include "Classes/shell/SkeletonRefAnimation.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxObject.h"
#include "engine/base/GxRetainRef.h"
#include "extensions/spine/spTrackEntry.h"

namespace {

// The buff node an effect belongs to, or null once the effect has left it.
BattleBuffSprite* ownerOf(NewSKBaseSprite* effect) {
    return dynamic_cast<BattleBuffSprite*>(effect->getParent());
}

// An effect of the node lets go on its owner's clock.
void removeOwned(NewSKBaseSprite* effect) {
    const BattleBuffSprite* buff = ownerOf(effect);
    // An effect that has already left its node has no owner to ask, so the fallback host's clock
    // serves instead.
    BattleSKPlayerSprite::doRemoveEffect(effect,
                                         buff ? buff->getHost() : BattleBuffSprite::getFallbackHost());
}

constexpr float kRemovalDelay = 0.1f;

// Shared by all the nodes and not owned: the installer has to take it back with null before the
// host goes.
BattleFigureHost* s_fallbackHost = nullptr;

}  // namespace

BattleBuffSprite* BattleBuffSprite::create(int buffType, int blendDestination) {
    const BuffEffectRecord& record = BuffEffectTable::getInstance()->get(buffType);
    // Only -1 means no node at all. A start effect of 0 still gives a node, in which init goes
    // straight to the loop.
    if (record.startEffect == -1) {
        return nullptr;
    }
    auto* buff = new BattleBuffSprite(buffType, blendDestination, record);
    return gx::gxAutoreleaseIfInit(buff, buff->init());
}

BattleBuffSprite::BattleBuffSprite(int buffType, int blendDestination, const BuffEffectRecord& record)
    : m_blendDestination(blendDestination), m_buffType(buffType), m_record(&record) {}

BattleBuffSprite::~BattleBuffSprite() = default;

bool BattleBuffSprite::init() {
    if (!GxNode::init()) {
        return false;
    }
    NewSKEffectSprite* start = makeEffect(m_record->startEffect, false);
    if (!start) {
        startLoopEffect();
        return true;
    }
    start->addAnimationEventCallback(
        NewSKBaseSprite::kEventEnd,
        [](NewSKBaseSprite* ended) {
            // When the buff was told to end while the start effect played, startLoopEffect sees
            // m_ending and adds nothing.
            if (BattleBuffSprite* buff = ownerOf(ended)) {
                buff->startLoopEffect();
            }
            removeOwned(ended);
        },
        false);
    addChild(start);
    return true;
}

NewSKEffectSprite* BattleBuffSprite::makeEffect(int effectId, bool loop) const {
    if (effectId == 0) {
        return nullptr;
    }
    NewSKEffectSprite* effect = NewSKEffectSprite::createPlaced(effectId);
    if (!effect) {
        return nullptr;
    }
    spine::SkeletonRefAnimation* skeleton = effect->getSkeleton();
    // Looping is set on the entry already playing, so the animation is not restarted; with nothing
    // on the track there is nothing to set.
    if (spine::spTrackEntry* playing = skeleton->getCurrent(NewSKBaseSprite::kTrack)) {
        playing->loop = loop;
    }
    // Only the destination factor is replaced; the source stays as the effect set it.
    skeleton->setBlendFunc(
        gx::gxBlendFunc{skeleton->getBlendFunc().src, static_cast<unsigned int>(m_blendDestination)});
    return effect;
}

void BattleBuffSprite::startLoopEffect() {
    if (m_ending) {
        return;
    }
    // The old loop goes first so that one child at most carries kLoopTag, which the lookups by tag
    // rely on.
    removeChildByTag(kLoopTag);
    NewSKEffectSprite* loop = makeEffect(m_record->loopEffect, true);
    if (!loop) {
        return;
    }
    loop->setTag(kLoopTag);
    addChild(loop);
}

void BattleBuffSprite::showLoopEffect() {
    if (m_ending) {
        return;
    }
    if (gx::GxNode* loop = getChildByTag(kLoopTag)) {
        loop->setVisible(true);
    } else {
        startLoopEffect();
    }
}

void BattleBuffSprite::endBuff(bool animated) {
    if (m_ending) {
        return;
    }
    auto* loop = dynamic_cast<NewSKBaseSprite*>(getChildByTag(kLoopTag));
    if (!animated) {
        if (loop) {
            loop->setVisible(false);
        }
        // m_ending stays false here, so showLoopEffect can bring the buff's loop back.
        return;
    }
    // Set before anything plays, so that a second end or a late start effect cannot run the chain
    // again.
    m_ending = true;
    // Without a loop there is no cycle to wait for. The node is not hidden, since its start effect
    // may still be playing.
    if (!loop) {
        playEnd(false);
        return;
    }
    // The loop finishes its cycle first.
    loop->addAnimationEventCallback(
        NewSKBaseSprite::kEventComplete,
        [](NewSKBaseSprite* completed) {
            if (BattleBuffSprite* buff = ownerOf(completed)) {
                buff->playEnd(true);
            }
            removeOwned(completed);
        },
        false);
}

void BattleBuffSprite::playEnd(bool hide) {
    NewSKEffectSprite* end = makeEffect(m_record->endEffect, false);
    if (!end) {
        if (hide) {
            setVisible(false);
        }
        removeLater();
        return;
    }
    end->addAnimationEventCallback(
        NewSKBaseSprite::kEventEnd,
        [](NewSKBaseSprite* ended) {
            // Hidden at once, because the node stays in the tree for kRemovalDelay more and the
            // last frame would remain on screen.
            ended->setVisible(false);
            if (BattleBuffSprite* buff = ownerOf(ended)) {
                buff->setVisible(false);
                buff->removeLater();
            }
        },
        false);
    addChild(end);
}

void BattleBuffSprite::removeLater() {
    BattleFigureHost* host = getHost();
    if (!host) {
        // No battle clock to wait on: the node's own actions run it out.
        runAction(gx::GxSequence::createWithTwoActions(gx::GxDelayTime::create(kRemovalDelay),
                                                       gx::GxRemoveSelf::create(true)));
        return;
    }
    // The call holds the node, so a unit that goes first leaves it nothing to reach freed.
    gx::GxRetainRef held(this);
    host->later(kRemovalDelay, [held] { static_cast<gx::GxNode*>(held.get())->removeFromParent(); });
}

BattleFigureHost* BattleBuffSprite::getHost() const {
    return m_host ? m_host : s_fallbackHost;
}

void BattleBuffSprite::setFallbackHost(BattleFigureHost* host) {
    s_fallbackHost = host;
}

BattleFigureHost* BattleBuffSprite::getFallbackHost() {
    return s_fallbackHost;
}

void BattleBuffSprite::reactBuff() {
    if (m_record->reactEffect == 0 || m_record->reactType == 0) {
        return;
    }
    auto* unit = dynamic_cast<BattleSKPlayerSprite*>(getParent());
    // The node's own host is asked, not getHost(), so a visual that has only the fallback host
    // shows no reaction.
    gx::GxNode* reactions = m_host ? m_host->layer(BattleFigureHost::Layer::kReactions) : nullptr;
    if (!unit || !reactions) {
        return;
    }
    NewSKEffectSprite* reaction = makeEffect(m_record->reactEffect, false);
    if (!reaction) {
        return;
    }
    // The reaction will not be a child of this node, so ownerOf could not find its clock; the
    // remover is given the host directly.
    reaction->addAnimationEventCallback(NewSKBaseSprite::kEventEnd, BattleSKPlayerSprite::removerFor(m_host),
                                        false);
    const gx::GxPoint& own = reaction->getPosition();
    const gx::GxPoint& at = getPosition();
    const gx::GxPoint& unitAt = unit->getPosition();
    // The reaction hangs outside the unit, so the offsets it would inherit are added by hand: own
    // x 10, node 20 and unit 300 give 330.
    reaction->setPosition(gx::GxPoint(own.x + at.x + unitAt.x, own.y + at.y + unitAt.y));
    reaction->setFacing(unit->getFacing());
    // The scales multiply for the same reason: 0.5 for the effect, 1 for the node and 2 for the
    // unit give 1.
    reaction->setScaleX(reaction->getScaleX() * getScaleX() * unit->getScaleX());
    reaction->setScaleY(reaction->getScaleY() * getScaleY() * unit->getScaleY());
    reactions->addChild(reaction);
}
