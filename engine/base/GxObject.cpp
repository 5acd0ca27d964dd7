#include "engine/base/GxObject.h"

#include <atomic>
#include <cassert>

#include "engine/base/GxDataVisitor.h"
#include "engine/base/GxPoolManager.h"

namespace gx {

namespace {
// Objects are also built on worker threads (decoded images, HTTP responses), so ids come from an atomic.
std::atomic<unsigned int> g_lastObjectId{0};
}  // namespace

GxObject* GxCopying::copyWithZone(GxZone*) {
    return nullptr;
}

GxObject::GxObject() : m_uniqueId(++g_lastObjectId) {}

GxObject::GxObject(const GxObject&) : GxCopying(), m_uniqueId(++g_lastObjectId) {}

GxObject::~GxObject() {
    // An unmatched release can destroy an object that still has pool entries; take them out so the
    // next drain does not touch freed memory.
    if (m_autoreleaseCount > 0) {
        GxPoolManager::sharedPoolManager()->removeObject(this);
    }
}

GxObject* GxObject::copyWithZone(GxZone*) {
    return nullptr;
}

bool GxObject::isEqual(const GxObject* other) {
    return this == other;
}

void GxObject::acceptVisitor(GxDataVisitor& visitor) {
    visitor.visitObject(this);
}

void GxObject::retain() {
    assert(m_referenceCount > 0 && "retain of a destroyed object");
    ++m_referenceCount;
}

void GxObject::release() {
    assert(m_referenceCount > 0 && "release of a destroyed object");
    if (--m_referenceCount == 0) {
        delete this;
    }
}

GxObject* GxObject::autorelease() {
    GxPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

GxObject* GxObject::copy() {
    return copyWithZone(nullptr);
}

}  // namespace gx
