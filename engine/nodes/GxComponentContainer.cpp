/*
 * Keeps a node's components in a dictionary under their names, made on the first add, and passes
 * the frame update on to them. Components may remove others from onExit or update, so the loops
 * here hold their own references and do not rely on an iterator across such a call. Only removeAll
 * stops the owner's update; removing components singly does not.
 */
#include "engine/nodes/GxComponentContainer.h"

#include <utility>
#include <vector>

#include "engine/base/GxDictionary.h"
#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxComponent.h"

namespace gx {

GxComponentContainer::GxComponentContainer(GxNode* owner, std::function<void()> stopOwnerUpdate)
    : m_owner(owner), m_stopOwnerUpdate(std::move(stopOwnerUpdate)) {}

GxComponentContainer::~GxComponentContainer() {
    gxReleaseNull(m_components);
}

GxComponent* GxComponentContainer::get(const char* name) const {
    if (!name || !m_components) {
        return nullptr;
    }
    return dynamic_cast<GxComponent*>(m_components->objectForKey(name));
}

bool GxComponentContainer::add(GxComponent* component) {
    if (!component) {
        return false;
    }
    if (!m_components) {
        gxAssignRetained(m_components, GxDictionary::create());
    }
    if (m_components->objectForKey(component->getName())) {
        return false;
    }
    // The owner is set and the component stored before onEnter, so that onEnter can already use
    // both.
    component->setOwner(m_owner);
    // The name is the key and must not change while the component is stored: visit and
    // exitAndRemove look it up by its current name.
    m_components->setObject(component, component->getName());
    component->onEnter();
    return true;
}

bool GxComponentContainer::remove(const char* name) {
    GxComponent* component = get(name);
    if (!component) {
        return false;
    }
    exitAndRemove(component);
    return true;
}

bool GxComponentContainer::remove(GxComponent* component) {
    if (!m_components) {
        return false;
    }
    for (GxDictElement* element : *m_components) {
        // Compared by pointer, so another component of the same name does not count. The return
        // right after the removal matters, as the loop's iterator may no longer be valid.
        if (element->getObject() == component) {
            exitAndRemove(component);
            return true;
        }
    }
    return false;
}

void GxComponentContainer::removeAll() {
    if (!m_components) {
        return;
    }
    // From the head each time: an onExit may remove other components.
    while (m_components->count() > 0) {
        GxDictElement* first = *m_components->begin();
        GxRetainRef component(first->getObject());
        // Taken out before onExit runs, so every pass shortens the dictionary whatever onExit
        // does; the local reference keeps the component alive until its owner is cleared.
        m_components->removeObjectForKey(first->getStrKey());
        auto* exiting = static_cast<GxComponent*>(component.get());
        exiting->onExit();
        exiting->setOwner(nullptr);
    }
    if (m_stopOwnerUpdate) {
        m_stopOwnerUpdate();
    }
}

void GxComponentContainer::visit(float dt) {
    if (!m_components) {
        return;
    }
    // A component's update may remove others: walk a retained snapshot and skip what has left. This
    // runs every frame, so the snapshot's storage is kept between visits; a visit from inside an update
    // takes it out first and finds none.
    std::vector<GxRetainRef> snapshot = std::move(m_visitSnapshot);
    snapshot.clear();
    for (GxDictElement* element : *m_components) {
        snapshot.emplace_back(element->getObject());
    }
    for (const GxRetainRef& slot : snapshot) {
        auto* component = static_cast<GxComponent*>(slot.get());
        // Name and pointer must both match: a component that was removed, or replaced by another
        // of its name, during this visit is not updated. One added meanwhile waits for the next
        // visit.
        if (m_components->objectForKey(component->getName()) == component) {
            component->update(dt);
        }
    }
    // Drops the references now, so a removed component is not kept alive until the next frame; the
    // capacity survives the clear.
    snapshot.clear();
    m_visitSnapshot = std::move(snapshot);
}

bool GxComponentContainer::isEmpty() const {
    return !m_components || m_components->count() == 0;
}

void GxComponentContainer::exitAndRemove(GxComponent* component) {
    // The dictionary may hold the last reference, and the component and its name are still needed
    // up to the removal.
    GxRetainRef keep(component);
    component->onExit();
    component->setOwner(nullptr);
    m_components->removeObjectForKey(component->getName());
}

}  // namespace gx
