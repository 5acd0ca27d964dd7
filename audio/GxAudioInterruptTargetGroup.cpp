/*
 * Holds a retained array of audio objects and forwards mute and enable changes to them; being such
 * an object itself, a group can be a member of another group. The setters forward only a value
 * that differs from the one remembered.
 */
#include "audio/GxAudioInterruptTargetGroup.h"

#include "engine/base/GxArray.h"

namespace gx {

namespace {
constexpr unsigned int kInitialCapacity = 32;
}

GxAudioInterruptTargetGroup* GxAudioInterruptTargetGroup::create() {
    auto* group = new GxAudioInterruptTargetGroup();
    return gxAutoreleaseIfInit(group, group->init());
}

GxAudioInterruptTargetGroup::~GxAudioInterruptTargetGroup() {
    if (m_children) {
        m_children->release();
    }
}

bool GxAudioInterruptTargetGroup::init() {
    if (!m_children) {
        // The array comes autoreleased, so it is retained here and released in the destructor; a
        // repeated init keeps the existing one.
        m_children = GxArray::createWithCapacity(kInitialCapacity);
        m_children->retain();
    }
    m_mute = false;
    m_enabled = true;
    return true;
}

void GxAudioInterruptTargetGroup::addAudioInterruptTarget(GxAudioInterruptProtocol* target) {
    if (!target || !m_children) {
        return;
    }
    // A new member takes the state now, since the setters skip unchanged values: joining a muted
    // group, it would otherwise miss the mute.
    target->setMute(m_mute);
    target->setEnabled(m_enabled);
    m_children->addObject(target);
}

void GxAudioInterruptTargetGroup::removeAudioInterruptTarget(GxAudioInterruptProtocol* target) {
    if (target && m_children) {
        m_children->removeObject(target);
    }
}

unsigned int GxAudioInterruptTargetGroup::count() const {
    return m_children ? m_children->count() : 0;
}

void GxAudioInterruptTargetGroup::setMute(bool mute) {
    if (mute == m_mute) {
        return;
    }
    m_mute = mute;
    for (GxObject* child : *m_children) {
        // The cast holds because addAudioInterruptTarget is the one place that fills the array.
        static_cast<GxAudioInterruptProtocol*>(child)->setMute(mute);
    }
}

void GxAudioInterruptTargetGroup::setEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    for (GxObject* child : *m_children) {
        static_cast<GxAudioInterruptProtocol*>(child)->setEnabled(enabled);
    }
}

}  // namespace gx
