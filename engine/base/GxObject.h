#pragma once

#include <cstdint>

namespace gx {

class GxObject;
class GxDataVisitor;

// Carries the object a copy is made into; null means the copy makes a new one.
class GxZone {
public:
    explicit GxZone(GxObject* copyObject = nullptr) : m_copyObject(copyObject) {}
    GxObject* m_copyObject;
};

class GxCopying {
public:
    virtual GxObject* copyWithZone(GxZone* zone);
    virtual ~GxCopying() = default;
};

// The base of every engine object: an intrusive reference count, a process-unique id and a link to the
// autorelease pool. Created with a count of 1; whoever keeps an object retains it. Counts are not atomic:
// an object is touched by one thread at a time and crosses threads only through locked hand-over queues.
class GxObject : public GxCopying {
public:
    GxObject();
    GxObject(const GxObject&);
    GxObject& operator=(const GxObject&) { return *this; }

    GxObject* copyWithZone(GxZone* zone) override;
    ~GxObject() override;
    virtual bool isEqual(const GxObject* other);
    virtual void acceptVisitor(GxDataVisitor& visitor);
    virtual void update(float dt) {}

    void retain();
    void release();
    GxObject* autorelease();
    GxObject* copy();
    unsigned int retainCount() const { return m_referenceCount; }

    unsigned int getUniqueId() const { return m_uniqueId; }
    int getScriptObjectId() const { return m_scriptObjectId; }
    unsigned int getAutoreleaseCount() const { return m_autoreleaseCount; }

private:
    friend class GxAutoreleasePool;

    unsigned int m_uniqueId;
    int m_scriptObjectId = 0;
    unsigned int m_referenceCount = 1;
    unsigned int m_autoreleaseCount = 0;
};

// The object a copyWithZone fills: the zone's (a subclass's copy passing itself down), or a new T.
template <class T>
T* gxCopyTarget(GxZone* zone) {
    if (zone && zone->m_copyObject) {
        return static_cast<T*>(zone->m_copyObject);
    }
    return new T();
}

// A copy of object handed out autoreleased, as a create operation hands out what it makes.
template <class T>
T* gxAutoreleasedCopy(T* object) {
    return static_cast<T*>(object->copy()->autorelease());
}

// Finishes a create operation: hands out an object whose init succeeded autoreleased, and deletes one
// whose init failed.
template <class T>
T* gxAutoreleaseIfInit(T* object, bool initialised) {
    if (!object) {
        return nullptr;
    }
    if (!initialised) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Typed shortcut for retain-and-store of a member pointer: retains the new object first, so assigning
// an object to itself is safe.
template <class T>
void gxAssignRetained(T*& slot, T* object) {
    if (object) {
        object->retain();
    }
    if (slot) {
        slot->release();
    }
    slot = object;
}

// Releases and clears a retained member pointer.
template <class T>
void gxReleaseNull(T*& slot) {
    if (slot) {
        T* old = slot;
        slot = nullptr;
        old->release();
    }
}

}  // namespace gx
