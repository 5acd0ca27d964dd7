/*
 * Turns the platform's ticks into frames, with m_invalid deciding whether a tick draws. A
 * requested purge is checked before that flag and ends the tick, as no director is left to draw
 * with.
 */
#include "engine/GxDisplayLinkDirector.h"

#include "engine/base/GxPoolManager.h"
#include "engine/platform/linux/GxApplication.h"
#include "engine/services/GxClock.h"

namespace gx {

void GxDisplayLinkDirector::setAnimationInterval(double seconds) {
    m_animationInterval = seconds;
    if (!m_invalid) {
        stopAnimation();
        startAnimation();
    }
}

void GxDisplayLinkDirector::stopAnimation() {
    m_invalid = true;
}

void GxDisplayLinkDirector::startAnimation() {
    // Measuring from here keeps the time spent stopped out of the next frame's step.
    m_lastUpdate = getClock()->now();
    m_invalid = false;
    GxApplication::sharedApplication()->setAnimationInterval(m_animationInterval);
}

void GxDisplayLinkDirector::mainLoop() {
    if (m_purgeDirectorInNextLoop) {
        m_purgeDirectorInNextLoop = false;
        // The director is gone when this returns.
        purgeDirector();
        return;
    }
    if (!m_invalid) {
        drawScene();
        GxPoolManager::sharedPoolManager()->pop();
    }
}

}  // namespace gx
