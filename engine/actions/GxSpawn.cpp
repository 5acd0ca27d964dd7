/*
 * Feeds the same t to two child actions. That works because initWithTwoActions first pads them to
 * one length, so start, update and stop pass straight through to both, one before two, with no
 * timing of their own.
 */
#include "engine/actions/GxSpawn.h"

#include <algorithm>

#include "engine/actions/ExtraAction.h"
#include "engine/actions/GxActionInstant.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxSequence.h"

namespace gx {

namespace {
// Tests the type, not the duration, so an interval action of zero length does not count as
// instant.
bool isInstant(GxFiniteTimeAction* action) {
    return dynamic_cast<GxActionInstant*>(action) != nullptr;
}
}  // namespace

GxSpawn* GxSpawn::createWithTwoActions(GxFiniteTimeAction* one, GxFiniteTimeAction* two) {
    auto* action = new GxSpawn();
    return gxAutoreleaseIfInit(action, action->initWithTwoActions(one, two));
}

GxSpawn* GxSpawn::create(GxArray* actions) {
    return gxPairActions(actions, &GxSpawn::createWithTwoActions);
}

GxSpawn::~GxSpawn() {
    gxReleaseNull(m_one);
    gxReleaseNull(m_two);
}

bool GxSpawn::initWithTwoActions(GxFiniteTimeAction* one, GxFiniteTimeAction* two) {
    if (!one || !two) {
        return false;
    }
    const float d1 = one->getDuration();
    const float d2 = two->getDuration();
    initWithDuration(std::max(d1, d2));
    // Both durations were read before either pointer is replaced. With 3 and 1, two becomes itself
    // plus a delay of 2.
    if (d1 > d2 || isInstant(two)) {
        two = GxSequence::createWithTwoActions(two, GxDelayTime::create(d1 - d2));
    }
    if (d1 < d2 || isInstant(one)) {
        one = GxSequence::createWithTwoActions(one, GxDelayTime::create(d2 - d1));
    }
    gxAssignRetained(m_one, one);
    gxAssignRetained(m_two, two);
    return true;
}

GxObject* GxSpawn::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxSpawn>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    // A child that was padded is a sequence by now, so isInstant no longer matches it and a
    // wrapped instant is not wrapped again.
    copy->initWithTwoActions(gxAutoreleasedCopy(m_one), gxAutoreleasedCopy(m_two));
    return copy;
}

void GxSpawn::startWithTarget(GxNode* target) {
    GxActionInterval::startWithTarget(target);
    m_one->startWithTarget(target);
    m_two->startWithTarget(target);
}

void GxSpawn::stop() {
    m_one->stop();
    m_two->stop();
    GxActionInterval::stop();
}

void GxSpawn::update(float t) {
    m_one->update(t);
    m_two->update(t);
}

GxSpawn* GxSpawn::reverse() {
    GxFiniteTimeAction* one = m_one->reverse();
    GxFiniteTimeAction* two = m_two->reverse();
    if (!one || !two) {
        return nullptr;
    }
    return createWithTwoActions(one, two);
}

}  // namespace gx
