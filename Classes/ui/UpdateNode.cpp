/*
 * Ties a node's frame updates to its time on stage: onEnter schedules them, onExit takes them off,
 * and setUpdating pauses or resumes between the two.
 */
#include "Classes/ui/UpdateNode.h"

#include "engine/GxScheduler.h"

CommonUtils::UpdateNode* CommonUtils::UpdateNode::create() {
    auto* node = new UpdateNode();
    return gx::gxAutoreleaseIfInit(node, node->init());
}

void CommonUtils::UpdateNode::onEnter() {
    GxNode::onEnter();
    // The last argument is the paused state, so a node paused while off stage enters paused.
    getScheduler()->scheduleUpdateForTarget(this, 0, !m_updating);
}

void CommonUtils::UpdateNode::onExit() {
    getScheduler()->unscheduleUpdateForTarget(this);
    GxNode::onExit();
}

void CommonUtils::UpdateNode::setUpdating(bool updating) {
    if (updating == m_updating) {
        return;
    }
    m_updating = updating;
    if (updating) {
        getScheduler()->resumeTarget(this);
    } else {
        getScheduler()->pauseTarget(this);
    }
}

void CommonUtils::UpdateNode::update(float dt) {
    // Calling an empty std::function would throw, hence the second test.
    if (m_updating && m_updateCallback) {
        // A copy: the callback may replace itself.
        const UpdateCallback call = m_updateCallback;
        call(dt);
    }
}
