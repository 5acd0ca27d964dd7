/*
 * Implements two growable arrays: one owns a reference per stored object, the other holds bare
 * pointers. Object appends do not check capacity, so room must be made first, while value appends
 * grow the block themselves. Growth may move the items block, so pointers into it do not outlive a
 * growing call.
 */
#include "engine/base/GxObjectArray.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/base/GxMemory.h"

namespace gx {

namespace {
template <class T>
T* reallocOrDie(T* block, size_t count) {
    return static_cast<T*>(gxReallocOrDie(block, count * sizeof(T)));
}
}  // namespace

objectArray* objectArrayNew(unsigned int capacity) {
    // At least one slot: doubling a capacity of 0 would stay at 0, and the loop that ensures extra
    // room would never end.
    capacity = std::max(1u, capacity);
    auto* array = static_cast<objectArray*>(gxMallocOrDie(sizeof(objectArray)));
    array->count = 0;
    array->capacity = capacity;
    array->items = static_cast<GxObject**>(gxCallocOrDie(capacity, sizeof(GxObject*)));
    return array;
}

void objectArrayFree(objectArray*& holder) {
    if (!holder) {
        return;
    }
    objectArrayRemoveAll(holder);
    std::free(holder->items);
    std::free(holder);
    holder = nullptr;
}

void objectArrayRemoveAll(objectArray* array) {
    while (array->count > 0) {
        // The count drops before the release, so a destructor that reads the array no longer finds
        // this slot.
        GxObject* object = array->items[--array->count];
        if (object) {
            object->release();
        }
    }
}

void objectArrayDoubleCapacity(objectArray* array) {
    array->capacity *= 2;
    array->items = reallocOrDie(array->items, array->capacity);
}

void objectArrayEnsureExtraCapacity(objectArray* array, unsigned int extra) {
    // With capacity 4, count 4 and extra 5 the need is 9, so the capacity goes from 4 to 8 to 16.
    while (array->capacity < array->count + extra) {
        objectArrayDoubleCapacity(array);
    }
}

unsigned int objectArrayIndexOf(const objectArray* array, const GxObject* object) {
    for (unsigned int i = 0; i < array->count; ++i) {
        if (array->items[i] == object) {
            return i;
        }
    }
    return kGxArrayNotFound;
}

bool objectArrayContains(const objectArray* array, const GxObject* object) {
    return objectArrayIndexOf(array, object) != kGxArrayNotFound;
}

void objectArrayAppend(objectArray* array, GxObject* object) {
    object->retain();
    array->items[array->count++] = object;
}

// The index must be below count. Passing false for releaseObject leaves the slot's reference to
// the caller. With count 4 and index 1, the two pointers in slots 2 and 3 move down.
void objectArrayRemoveAt(objectArray* array, unsigned int index, bool releaseObject) {
    GxObject* object = array->items[index];
    --array->count;
    std::memmove(&array->items[index], &array->items[index + 1], (array->count - index) * sizeof(GxObject*));
    // Released after the gap is closed: the object's destructor may look at the array.
    if (releaseObject && object) {
        object->release();
    }
}

valueArray* valueArrayNew(unsigned int capacity) {
    capacity = std::max(1u, capacity);
    auto* array = static_cast<valueArray*>(gxMallocOrDie(sizeof(valueArray)));
    array->count = 0;
    array->capacity = capacity;
    array->items = static_cast<void**>(gxMallocOrDie(capacity * sizeof(void*)));
    return array;
}

void valueArrayFree(valueArray* array) {
    if (!array) {
        return;
    }
    array->count = 0;
    std::free(array->items);
    std::free(array);
}

void valueArrayAppendWithResize(valueArray* array, void* value) {
    array->items[array->count++] = value;
    if (array->count == array->capacity) {
        array->capacity *= 2;
        array->items = reallocOrDie(array->items, array->capacity);
    }
}

}  // namespace gx
