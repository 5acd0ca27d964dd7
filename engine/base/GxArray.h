#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/GxObject.h"
#include "engine/base/GxRetainRef.h"

namespace gx {

// An ordered, growable array of objects, each slot owning one reference. Slots may hold null; every
// loop over an array stops at the first null slot.
class GxArray : public GxObject {
public:
    static GxArray* create();
    static GxArray* createWithCapacity(unsigned int capacity);
    // A deep copy of other: each element's own copy (null for classes that do not copy).
    static GxArray* createWithArray(GxArray* other);

    GxArray();
    explicit GxArray(unsigned int capacity);
    ~GxArray() override;
    bool init() { return true; }

    GxObject* copyWithZone(GxZone* zone) override;
    void acceptVisitor(GxDataVisitor& visitor) override;

    void addObject(GxObject* object);
    void addObjectsFromArray(GxArray* other);
    void insertObject(GxObject* object, unsigned int index);
    // Removes every slot holding object, keeping the order of the rest.
    void removeObject(GxObject* object);
    void removeObjectAtIndex(unsigned int index);
    void removeObjectsFromArray(GxArray* other);
    void removeAllObjects();
    bool containsObject(const GxObject* object) const;
    // Orders the slots so that a slot comes before b when less(a, b), keeping the order of slots that
    // compare equal (a merge sort). Its buffer is kept per thread, so a sort allocates only when the
    // array is longer than any sorted before on that thread. less may receive null slots.
    void sortStable(bool (*less)(const GxObject* a, const GxObject* b));

    unsigned int count() const { return static_cast<unsigned int>(m_data.size()); }
    unsigned int capacity() const { return static_cast<unsigned int>(m_data.capacity()); }
    GxObject* objectAtIndex(unsigned int index) const { return m_data[index].get(); }

    // Range-for over the objects: the end is re-read after each element and the walk stops at the
    // first null slot, so elements appended during the walk are visited too.
    struct End {};
    class Iterator {
    public:
        Iterator(const GxArray* array, unsigned int index) : m_array(array), m_index(index) {}
        GxObject* operator*() const { return m_array->objectAtIndex(m_index); }
        Iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator!=(End) const {
            return m_array && m_index < m_array->count() && m_array->objectAtIndex(m_index) != nullptr;
        }

    private:
        const GxArray* m_array;
        unsigned int m_index;
    };
    Iterator begin() const { return Iterator(this, 0); }
    End end() const { return End{}; }

private:
    void reserveFor(size_t needed);

    std::vector<GxRetainRef> m_data;
};

// A typed view for range-for over an array (null allowed) whose elements are all of class T.
template <class T>
class GxArrayOf {
public:
    explicit GxArrayOf(const GxArray* array) : m_array(array) {}
    class Iterator {
    public:
        explicit Iterator(GxArray::Iterator it) : m_it(it) {}
        T* operator*() const { return static_cast<T*>(*m_it); }
        Iterator& operator++() {
            ++m_it;
            return *this;
        }
        bool operator!=(GxArray::End end) const { return m_it != end; }

    private:
        GxArray::Iterator m_it;
    };
    Iterator begin() const { return Iterator(GxArray::Iterator(m_array, 0)); }
    GxArray::End end() const { return GxArray::End{}; }

private:
    const GxArray* m_array;
};

// GxArray::create, then addObject of each non-null argument in order.
template <class... Objects>
GxArray* makeArray(Objects*... objects) {
    GxArray* array = GxArray::create();
    (
        [&](GxObject* object) {
            if (object) {
                array->addObject(object);
            }
        }(objects),
        ...);
    return array;
}

}  // namespace gx
