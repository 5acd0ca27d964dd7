#pragma once

#include "engine/base/GxObject.h"

namespace gx {

// Plain growable arrays without an object header, for the hot tables of the scheduler, the action
// manager and the keypad dispatcher. Allocated with the C heap.

// Each slot owns one reference.
struct objectArray {
    unsigned int count;
    unsigned int capacity;
    GxObject** items;
};

// Untyped pointers; no references are held.
struct valueArray {
    unsigned int count;
    unsigned int capacity;
    void** items;
};

constexpr unsigned int kGxArrayNotFound = 0xFFFFFFFFu;

objectArray* objectArrayNew(unsigned int capacity);
// Releases every object, frees the array and sets the holder to null.
void objectArrayFree(objectArray*& holder);
void objectArrayRemoveAll(objectArray* array);
void objectArrayDoubleCapacity(objectArray* array);
void objectArrayEnsureExtraCapacity(objectArray* array, unsigned int extra);
unsigned int objectArrayIndexOf(const objectArray* array, const GxObject* object);
bool objectArrayContains(const objectArray* array, const GxObject* object);
// The caller has made room (objectArrayEnsureExtraCapacity).
void objectArrayAppend(objectArray* array, GxObject* object);
void objectArrayRemoveAt(objectArray* array, unsigned int index, bool releaseObject);

valueArray* valueArrayNew(unsigned int capacity);
void valueArrayFree(valueArray* array);
// Appends, then doubles when the array became full, so one free slot always remains.
void valueArrayAppendWithResize(valueArray* array, void* value);

}  // namespace gx
