/*
 * Keeps an array in ascending order of object ID. Insertion, removal and lookup share one linear
 * search, indexOfSortedObject, which gives either the match or the place where the ID belongs.
 * Removal and lookup therefore compare the ID again before they trust the index.
 */
#include "extensions/scrollview/GxArrayForObjectSorting.h"

#include "engine/base/GxLog.h"
#include "extensions/scrollview/GxSortedObject.h"

namespace gx::extension {

GxArrayForObjectSorting* GxArrayForObjectSorting::create() {
    auto* array = new GxArrayForObjectSorting();
    array->autorelease();
    return array;
}

// With the IDs 2, 5 and 9, a search for 5 gives 1, for 7 gives 2 and for 12 gives 3, which is
// count(). An element that is not sortable ends the search with count() too.
unsigned int GxArrayForObjectSorting::indexOfSortedObject(const GxSortableObject* object) const {
    if (!object) {
        return kGxInvalidIndex;
    }
    const unsigned int objectID = object->getObjectID();
    unsigned int previous = 0;
    for (unsigned int i = 0; i < count(); ++i) {
        const GxSortableObject* element = sortableAt(i);
        if (!element) {
            break;
        }
        const unsigned int elementID = element->getObjectID();
        if (objectID == elementID || (previous <= objectID && objectID < elementID)) {
            return i;
        }
        previous = elementID;
    }
    return count();
}

// An object whose ID is already present goes in front of its equal. Null fails the cast and is
// logged as well.
void GxArrayForObjectSorting::insertSortedObject(GxSortableObject* object) {
    auto* asObject = dynamic_cast<GxObject*>(object);
    if (!asObject) {
        GxLog("GxArrayForObjectSorting::insertSortedObject: not an object");
        return;
    }
    insertObject(asObject, indexOfSortedObject(object));
}

// Matches by ID, not by pointer, and removes at most one element per call.
void GxArrayForObjectSorting::removeSortedObject(const GxSortableObject* object) {
    if (!object || count() == 0) {
        return;
    }
    const unsigned int index = indexOfSortedObject(object);
    if (index < count()) {
        const GxSortableObject* element = sortableAt(index);
        if (element && element->getObjectID() == object->getObjectID()) {
            removeObjectAtIndex(index);
        }
    }
}

GxSortableObject* GxArrayForObjectSorting::objectWithObjectID(unsigned int objectID) const {
    if (count() == 0) {
        return nullptr;
    }
    // A temporary that carries only the ID, because the search takes an object.
    const GxSortedObject key(objectID);
    const unsigned int index = indexOfSortedObject(&key);
    if (index >= count()) {
        return nullptr;
    }
    GxSortableObject* element = sortableAt(index);
    return element && element->getObjectID() == objectID ? element : nullptr;
}

// Null when the element does not implement GxSortableObject, so callers check the result.
GxSortableObject* GxArrayForObjectSorting::sortableAt(unsigned int index) const {
    return dynamic_cast<GxSortableObject*>(objectAtIndex(index));
}

}  // namespace gx::extension
