#pragma once

#include "engine/base/GxArray.h"
#include "extensions/scrollview/GxSortableObject.h"

namespace gx::extension {

// An array of objects that are also sortable objects, kept in increasing id order by whoever inserts
// through insertSortedObject. The searches scan from the front: the arrays a table keeps hold only the
// rows on screen.
class GxArrayForObjectSorting : public GxArray {
public:
    static GxArrayForObjectSorting* create();

    // Where an object of this id is, or would go: the first element with the same id, or the first
    // whose id is above it while the id before it (0 before the first) is not; the count when none is.
    // kGxInvalidIndex for null.
    unsigned int indexOfSortedObject(const GxSortableObject* object) const;
    // Inserted (and retained) at indexOfSortedObject; an object that is not a GxObject is refused.
    void insertSortedObject(GxSortableObject* object);
    // Removes (and releases) the element at indexOfSortedObject when it has the object's id.
    void removeSortedObject(const GxSortableObject* object);
    // The element with this id, or null.
    GxSortableObject* objectWithObjectID(unsigned int objectID) const;

private:
    GxSortableObject* sortableAt(unsigned int index) const;
};

}  // namespace gx::extension
