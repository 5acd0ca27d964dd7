#pragma once

#include "engine/base/GxObject.h"
#include "extensions/scrollview/GxSortableObject.h"

namespace gx::extension {

// The plainest sortable object: an id and nothing else. Serves as the key of an id search.
class GxSortedObject : public GxObject, public GxSortableObject {
public:
    explicit GxSortedObject(unsigned int objectID = 0) : m_objectID(objectID) {}

    void setObjectID(unsigned int objectID) override { m_objectID = objectID; }
    unsigned int getObjectID() const override { return m_objectID; }

private:
    unsigned int m_objectID;
};

}  // namespace gx::extension
