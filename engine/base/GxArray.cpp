#include "engine/base/GxArray.h"

#include <algorithm>

#include "engine/base/GxDataVisitor.h"

namespace gx {

namespace {
constexpr unsigned int kDefaultCapacity = 7;
}

GxArray* GxArray::create() {
    auto* array = new GxArray();
    return gxAutoreleaseIfInit(array, array->init());
}

GxArray* GxArray::createWithCapacity(unsigned int capacity) {
    auto* array = new GxArray(std::max(kDefaultCapacity, capacity));
    return gxAutoreleaseIfInit(array, array->init());
}

GxArray* GxArray::createWithArray(GxArray* other) {
    auto* array = static_cast<GxArray*>(other->copy());
    array->autorelease();
    return array;
}

GxArray::GxArray() {
    m_data.reserve(kDefaultCapacity);
}

GxArray::GxArray(unsigned int capacity) {
    m_data.reserve(capacity);
}

GxArray::~GxArray() {
    removeAllObjects();
}

GxObject* GxArray::copyWithZone(GxZone*) {
    auto* result = new GxArray(std::max(1u, count()));
    for (GxObject* object : *this) {
        GxObject* copied = object->copy();
        result->addObject(copied);
        if (copied) {
            copied->release();
        }
    }
    return result;
}

void GxArray::acceptVisitor(GxDataVisitor& visitor) {
    visitor.visit(this);
}

void GxArray::reserveFor(size_t needed) {
    if (needed > m_data.capacity()) {
        m_data.reserve(std::max(2 * m_data.capacity(), needed));
    }
}

void GxArray::addObject(GxObject* object) {
    reserveFor(m_data.size() + 1);
    m_data.emplace_back(object);
}

void GxArray::addObjectsFromArray(GxArray* other) {
    if (!other) {
        return;
    }
    reserveFor(m_data.size() + other->m_data.size());
    // Index loop: other may be this array.
    const size_t n = other->m_data.size();
    for (size_t i = 0; i < n; ++i) {
        m_data.emplace_back(other->m_data[i].get());
    }
}

void GxArray::insertObject(GxObject* object, unsigned int index) {
    reserveFor(m_data.size() + 1);
    m_data.emplace(m_data.begin() + index, object);
}

void GxArray::removeObject(GxObject* object) {
    unsigned int removed = 0;
    size_t kept = 0;
    for (size_t i = 0; i < m_data.size(); ++i) {
        if (m_data[i].get() == object) {
            m_data[i].detach();
            ++removed;
            continue;
        }
        if (kept != i) {
            m_data[kept] = std::move(m_data[i]);
        }
        ++kept;
    }
    m_data.resize(kept);
    // Released only after the array is consistent again: the object's destructor may look at it.
    if (object) {
        while (removed-- > 0) {
            object->release();
        }
    }
}

void GxArray::removeObjectAtIndex(unsigned int index) {
    GxObject* object = m_data[index].detach();
    m_data.erase(m_data.begin() + index);
    if (object) {
        object->release();
    }
}

void GxArray::removeObjectsFromArray(GxArray* other) {
    if (!other) {
        return;
    }
    // A snapshot keeps the walk sound when other is this array or shares its objects.
    const std::vector<GxRetainRef> snapshot(other->m_data);
    for (const GxRetainRef& slot : snapshot) {
        removeObject(slot.get());
    }
}

void GxArray::removeAllObjects() {
    while (!m_data.empty()) {
        GxObject* object = m_data.back().detach();
        m_data.pop_back();
        if (object) {
            object->release();
        }
    }
}

bool GxArray::containsObject(const GxObject* object) const {
    return std::any_of(m_data.begin(), m_data.end(),
                       [object](const GxRetainRef& slot) { return slot.get() == object; });
}

}  // namespace gx
