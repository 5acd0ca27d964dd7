/*
 * Measures the node's angles and the turn to the destination when the action starts, then sets
 * each axis to its start plus turn times t on update. The destination is fixed at init, so a
 * restart measures again from wherever the node is.
 */
#include "engine/actions/GxRotateTo.h"

#include <cmath>

#include "engine/nodes/GxNode.h"

namespace gx {

namespace {
// The turn from the node's angle to the destination, within [-180, 180]; start is set to the node's
// angle within (-360, 360), its sign kept.
float shortestTurn(float current, float destination, float& start) {
    start = std::fmod(current, 360.0f);
    // From 350 to 10 the raw difference is -340, so 360 is added and the turn is 20. One
    // correction is enough for destinations from -180 to 180.
    float turn = destination - start;
    if (turn > 180.0f) {
        turn -= 360.0f;
    }
    if (turn < -180.0f) {
        turn += 360.0f;
    }
    return turn;
}
}  // namespace

GxRotateTo* GxRotateTo::create(float duration, float angle) {
    auto* action = new GxRotateTo();
    return gxAutoreleaseIfInit(action, action->initWithDuration(duration, angle, angle));
}

bool GxRotateTo::initWithDuration(float duration, float angleX, float angleY) {
    m_dstAngleX = angleX;
    m_dstAngleY = angleY;
    return GxActionInterval::initWithDuration(duration);
}

GxObject* GxRotateTo::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxRotateTo>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    copy->initWithDuration(getDuration(), m_dstAngleX, m_dstAngleY);
    return copy;
}

void GxRotateTo::startWithTarget(GxNode* target) {
    GxActionInterval::startWithTarget(target);
    if (target) {
        m_diffAngleX = shortestTurn(target->getRotationX(), m_dstAngleX, m_startAngleX);
        m_diffAngleY = shortestTurn(target->getRotationY(), m_dstAngleY, m_startAngleY);
    }
}

void GxRotateTo::update(float t) {
    if (GxNode* target = getTarget()) {
        // The sum is not wrapped: that turn of 20 from 350 ends at 370.
        target->setRotationX(m_startAngleX + m_diffAngleX * t);
        target->setRotationY(m_startAngleY + m_diffAngleY * t);
    }
}

}  // namespace gx
