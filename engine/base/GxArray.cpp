/*
 * Keeps an ordered list of retained objects in a vector of slots, where null and repeated entries
 * can occur. Adding grows the vector through reserveFor. Removal detaches the reference, takes the
 * slot out and only then releases by hand, so a destructor run by that release finds the array in
 * order. Sorting moves slots without touching the counts.
 */
#include "engine/base/GxArray.h"

#include <algorithm>

#include "engine/base/GxDataVisitor.h"

namespace gx {

namespace {
constexpr unsigned int kDefaultCapacity = 7;
// Runs this short are sorted by insertion before the merges start.
constexpr size_t kInsertionRun = 8;
}  // namespace

GxArray* GxArray::create() {
    auto* array = new GxArray();
    return gxAutoreleaseIfInit(array, array->init());
}

GxArray* GxArray::createWithCapacity(unsigned int capacity) {
    auto* array = new GxArray(std::max(kDefaultCapacity, capacity));
    return gxAutoreleaseIfInit(array, array->init());
}

GxArray* GxArray::createWithArray(GxArray* other) {
    // The elements are copied too, since copyWithZone calls copy on each of them.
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
        // addObject took its own reference, so the one that copy returned is dropped; otherwise
        // the element would outlive the array.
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
    // From a capacity of 7, a need of 8 grows to 14 and a need of 20 to 20. Reserving the bare
    // need would reallocate at nearly every add.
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
    // n is fixed beforehand, as an array appended to itself would otherwise chase its own growing
    // end.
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
    // Closes the gaps in one pass: taking a out of a, b, a, c moves b and c to the front and
    // leaves removed = 2.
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
        // One release for each detached slot. The last may destroy the object, so the pointer is
        // not used afterwards.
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
    // Emptiness is tested afresh each round and no iterator is held across a release, so a
    // destructor may change the array meanwhile.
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

// Sorts short runs by insertion, then merges neighbouring runs of doubling width, back and forth
// between m_data and a scratch buffer. less must be strict: returning true for equal elements
// would swap ties.
void GxArray::sortStable(bool (*less)(const GxObject* a, const GxObject* b)) {
    const size_t n = m_data.size();
    for (size_t start = 0; start < n; start += kInsertionRun) {
        const size_t end = std::min(start + kInsertionRun, n);
        for (size_t i = start + 1; i < end; ++i) {
            GxRetainRef value = std::move(m_data[i]);
            size_t j = i;
            for (; j > start && less(value.get(), m_data[j - 1].get()); --j) {
                m_data[j] = std::move(m_data[j - 1]);
            }
            m_data[j] = std::move(value);
        }
    }
    if (n <= kInsertionRun) {
        return;
    }

    // Each pass moves every slot from one buffer into the other, so the slots written to are always
    // empty ones and no reference count changes.
    thread_local std::vector<GxRetainRef> scratch;
    // The buffer belongs to the thread and does not shrink here, so later sorts reuse it.
    if (scratch.size() < n) {
        scratch.resize(n);
    }
    std::vector<GxRetainRef>* from = &m_data;
    std::vector<GxRetainRef>* to = &scratch;
    // With n = 20 the runs are 8, 8 and 4: width 8 leaves 16 and 4, width 16 leaves 20, and the
    // loop ends at 32.
    for (size_t width = kInsertionRun; width < n; width *= 2) {
        for (size_t low = 0; low < n; low += 2 * width) {
            // Clamped to n: in that first pass low = 16 gives middle = high = 20, so the short run
            // is moved across whole.
            const size_t middle = std::min(low + width, n);
            const size_t high = std::min(low + 2 * width, n);
            size_t i = low;
            size_t j = middle;
            size_t k = low;
            while (i < middle && j < high) {
                // Ties take the left run first: that keeps the sort stable.
                if (less((*from)[j].get(), (*from)[i].get())) {
                    (*to)[k++] = std::move((*from)[j++]);
                } else {
                    (*to)[k++] = std::move((*from)[i++]);
                }
            }
            while (i < middle) {
                (*to)[k++] = std::move((*from)[i++]);
            }
            while (j < high) {
                (*to)[k++] = std::move((*from)[j++]);
            }
        }
        std::swap(from, to);
    }
    // from names the buffer written last. After an odd number of passes, such as the one for n =
    // 16, that is scratch, and the slots must go back.
    if (from != &m_data) {
        for (size_t i = 0; i < n; ++i) {
            m_data[i] = std::move(scratch[i]);
        }
    }
}

}  // namespace gx
