#pragma once

namespace gx::extension {

// No row, no position: all bits set.
constexpr unsigned int kGxInvalidIndex = 0xFFFFFFFFu;

// An object that a GxArrayForObjectSorting keeps in order of its id.
class GxSortableObject {
public:
    virtual ~GxSortableObject() = default;
    virtual void setObjectID(unsigned int objectID) = 0;
    virtual unsigned int getObjectID() const = 0;
};

}  // namespace gx::extension
