#pragma once

#include <vector>

#include "engine/base/GxObject.h"

namespace gx {

// One frame's worth of autoreleased objects. An object autoreleased n times has n entries and is
// released n times when the pool is cleared.
class GxAutoreleasePool : public GxObject {
public:
    GxAutoreleasePool();
    ~GxAutoreleasePool() override;

    // The pool takes over the caller's reference: the count stays as it is.
    void addObject(GxObject* object);
    // Takes out as many entries as the object's autorelease count, without releasing it.
    // Returns how many entries were left to find (they live in another pool).
    unsigned int removeObject(GxObject* object, unsigned int entries);
    void clear();

    unsigned int count() const { return static_cast<unsigned int>(m_managedObjects.size()); }
    bool containsObject(const GxObject* object) const;

private:
    // Each entry owns one reference; a plain vector keeps the per-frame drain cheap.
    std::vector<GxObject*> m_managedObjects;
    // The room the next frame's entries go into while a drain walks the old ones; the two buffers trade
    // places at every drain, so a frame costs no allocation once both have grown to its size.
    std::vector<GxObject*> m_spare;
};

}  // namespace gx
