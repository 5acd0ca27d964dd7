#include "engine/base/GxAutoreleasePool.h"

#include <algorithm>
#include <cstddef>

namespace gx {

namespace {
constexpr std::size_t kInitialCapacity = 150;
}  // namespace

GxAutoreleasePool::GxAutoreleasePool() {
    m_managedObjects.reserve(kInitialCapacity);
    m_spare.reserve(kInitialCapacity);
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
    m_managedObjects.swap(m_spare);
    for (auto it = draining.rbegin(); it != draining.rend(); ++it) {
        --(*it)->m_autoreleaseCount;
    }
    for (auto it = draining.rbegin(); it != draining.rend(); ++it) {
        (*it)->release();
    }
    // A drain nested in one of those releases may have left its own buffer as the spare: the larger stays.
    draining.clear();
    if (draining.capacity() > m_spare.capacity()) {
        m_spare.swap(draining);
    }
}

bool GxAutoreleasePool::containsObject(const GxObject* object) const {
    return std::find(m_managedObjects.begin(), m_managedObjects.end(), object) != m_managedObjects.end();
}

}  // namespace gx
