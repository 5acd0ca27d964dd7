#pragma once

#include <set>

#include "engine/base/GxObject.h"

namespace gx {

// A set of distinct objects, iterated in ascending address order (the order touch handlers see their
// touches in). Each member owns one reference.
class GxSet : public GxObject {
public:
    GxSet() = default;
    GxSet(const GxSet& other);
    GxSet& operator=(const GxSet&) = delete;
    ~GxSet() override;

    // Both return a new set the caller releases (not autoreleased).
    GxSet* copy() const;
    GxSet* mutableCopy() const;

    void acceptVisitor(GxDataVisitor& visitor) override;

    unsigned int count() const { return static_cast<unsigned int>(m_set.size()); }
    void addObject(GxObject* object);
    void removeObject(GxObject* object);
    bool containsObject(GxObject* object) const { return m_set.count(object) != 0; }

    using const_iterator = std::set<GxObject*>::const_iterator;
    const_iterator begin() const { return m_set.begin(); }
    const_iterator end() const { return m_set.end(); }

private:
    std::set<GxObject*> m_set;
};

}  // namespace gx
