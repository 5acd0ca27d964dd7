#include "engine/base/GxAutoreleasePool.h"

#include <algorithm>

namespace gx {

GxAutoreleasePool::GxAutoreleasePool() {
    m_managedObjects.reserve(150);
}

GxAutoreleasePool::~GxAutoreleasePool() {
    clear();
}

void GxAutoreleasePool::addObject(GxObject* object) {
    m_managedObjects.push_back(object);
    ++object->m_autoreleaseCount;
}

unsigned int GxAutoreleasePool::removeObject(GxObject* object, unsigned int entries) {
    while (entries > 0) {
        auto it = std::find(m_managedObjects.begin(), m_managedObjects.end(), object);
        if (it == m_managedObjects.end()) {
            break;
        }
        m_managedObjects.erase(it);
        --object->m_autoreleaseCount;
        --entries;
    }
    return entries;
}

void GxAutoreleasePool::clear() {
    if (m_managedObjects.empty()) {
        return;
    }
    // Destructors run during the releases may autorelease new objects; those belong to the next drain,
    // so the entries are taken out of the pool before anything is released.
    std::vector<GxObject*> draining;
    draining.swap(m_managedObjects);
    m_managedObjects.reserve(draining.capacity());
    for (auto it = draining.rbegin(); it != draining.rend(); ++it) {
        --(*it)->m_autoreleaseCount;
    }
    for (auto it = draining.rbegin(); it != draining.rend(); ++it) {
        (*it)->release();
    }
}

bool GxAutoreleasePool::containsObject(const GxObject* object) const {
    return std::find(m_managedObjects.begin(), m_managedObjects.end(), object) != m_managedObjects.end();
}

}  // namespace gx
