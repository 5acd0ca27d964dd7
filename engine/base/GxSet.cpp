/*
 * Keeps one reference per member in step with a std::set, so shallow copies retain every shared
 * member and duplicates add no reference.
 */
#include "engine/base/GxSet.h"

#include "engine/base/GxDataVisitor.h"

namespace gx {

GxSet::GxSet(const GxSet& other) : GxObject(other), m_set(other.m_set) {
    for (GxObject* object : m_set) {
        object->retain();
    }
}

GxSet::~GxSet() {
    std::set<GxObject*> members;
    // Emptied before the releases, so a member's destructor that looks at this set finds it empty.
    members.swap(m_set);
    for (GxObject* object : members) {
        object->release();
    }
}

GxSet* GxSet::copy() const {
    return new GxSet(*this);
}

GxSet* GxSet::mutableCopy() const {
    return new GxSet(*this);
}

void GxSet::acceptVisitor(GxDataVisitor& visitor) {
    visitor.visit(this);
}

void GxSet::addObject(GxObject* object) {
    if (m_set.insert(object).second) {
        object->retain();
    }
}

void GxSet::removeObject(GxObject* object) {
    if (m_set.erase(object) != 0) {
        object->release();
    }
}

}  // namespace gx
