#pragma once

#include "engine/base/GxRetainRef.h"

namespace gx {

// A GxRetainRef that hands out the object as its own class: for lists of records kept alive by whoever
// holds the list. Null is allowed throughout.
template <class T>
class GxRetainPtr {
public:
    GxRetainPtr() = default;
    GxRetainPtr(T* object) : m_ref(object) {}  // NOLINT: implicit by design, like a raw slot

    T* get() const { return static_cast<T*>(m_ref.get()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return static_cast<bool>(m_ref); }

private:
    GxRetainRef m_ref;
};

}  // namespace gx
