#include "engine/nodes/GxNode.h"

#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/math/GxMatrixStack.h"

namespace gx {

GxNode* GxNode::create() {
    auto* node = new GxNode();
    return gxAutoreleaseIfInit(node, node->init());
}

GxNode::GxNode() {
    gxAssignRetained(m_scheduler, GxDirector::sharedDirector()->getScheduler());
}

GxNode::~GxNode() {
    gxReleaseNull(m_scheduler);
}

bool GxNode::init() {
    return true;
}

void GxNode::setContentSize(const GxSize& size) {
    m_contentSize = size;
}

const GxSize& GxNode::getContentSize() const {
    return m_contentSize;
}

bool GxNode::isRunning() const {
    return m_running;
}

GxScheduler* GxNode::getScheduler() const {
    return m_scheduler;
}

void GxNode::onEnter() {
    m_transitionFinished = false;
    m_running = true;
    m_scheduler->resumeTarget(this);
}

void GxNode::onEnterTransitionDidFinish() {
    m_transitionFinished = true;
}

void GxNode::onExit() {
    m_scheduler->pauseTarget(this);
    m_running = false;
}

void GxNode::onExitTransitionDidStart() {}

void GxNode::cleanup() {
    m_scheduler->unscheduleAllForTarget(this);
}

void GxNode::draw() {}

void GxNode::visit() {
    gxGLPushMatrix();
    draw();
    gxGLPopMatrix();
}

}  // namespace gx
