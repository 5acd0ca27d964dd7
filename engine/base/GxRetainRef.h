#pragma once

#include <utility>

#include "engine/base/GxObject.h"

namespace gx {

// A pointer that owns one reference. Null is allowed throughout.
class GxRetainRef {
public:
    GxRetainRef() = default;
    GxRetainRef(GxObject* object) : m_object(object) {  // NOLINT: implicit by design, like a raw slot
        if (m_object) {
            m_object->retain();
        }
    }
    GxRetainRef(const GxRetainRef& other) : GxRetainRef(other.m_object) {}
    GxRetainRef(GxRetainRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ~GxRetainRef() {
        if (m_object) {
            m_object->release();
        }
    }

    GxRetainRef& operator=(GxObject* object) {
        // Retain first: assigning the held object to itself must not destroy it.
        if (object) {
            object->retain();
        }
        GxObject* old = m_object;
        m_object = object;
        if (old) {
            old->release();
        }
        return *this;
    }
    GxRetainRef& operator=(const GxRetainRef& other) { return *this = other.m_object; }
    GxRetainRef& operator=(GxRetainRef&& other) noexcept {
        if (this != &other) {
            GxObject* old = m_object;
            m_object = std::exchange(other.m_object, nullptr);
            if (old) {
                old->release();
            }
        }
        return *this;
    }

    GxObject* get() const { return m_object; }
    GxObject* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    // Gives up the reference without releasing it.
    GxObject* detach() { return std::exchange(m_object, nullptr); }

private:
    GxObject* m_object = nullptr;
};

}  // namespace gx
