#pragma once

#include <uthash.h>

#include <string>
#include <string_view>

#include "engine/base/GxObject.h"

namespace gx {

class GxArray;
class GxString;

// One stored entry of a GxDictionary.
class GxDictElement {
public:
    const char* getStrKey() const { return m_strKey.c_str(); }
    int getIntKey() const { return m_intKey; }
    GxObject* getObject() const { return m_object; }
    bool isIntKey() const { return m_isIntKey; }

private:
    friend class GxDictionary;

    GxDictElement(const std::string& key, GxObject* object);
    GxDictElement(int key, GxObject* object);
    ~GxDictElement();

    // The whole key, whatever its length: it is also the hash key, so a key is found by the text it was
    // stored under.
    const std::string m_strKey;
    int m_intKey = 0;
    bool m_isIntKey = false;
    GxObject* m_object;  // owns one reference

public:
    UT_hash_handle hh;
};

// A hash table of objects under string or integer keys, iterated in insertion order. The key kind is
// fixed by the first store; callers never mix kinds.
class GxDictionary : public GxObject {
public:
    enum DictType { kDictUnknown = 0, kDictStr = 1, kDictInt = 2 };

    static GxDictionary* create();
    // The property list at path, autoreleased; null when it does not hold a dictionary.
    static GxDictionary* createWithContentsOfFile(const char* path);
    // The same, not autoreleased: the caller owns the reference. For loader threads, which must not
    // touch the autorelease pool.
    static GxDictionary* createWithContentsOfFileThreadSafe(const char* path);

    GxDictionary() = default;
    // The element table is owned: a member-wise copy would free it twice. copy() makes real copies.
    GxDictionary(const GxDictionary&) = delete;
    GxDictionary& operator=(const GxDictionary&) = delete;
    ~GxDictionary() override;

    GxObject* copyWithZone(GxZone* zone) override;
    void acceptVisitor(GxDataVisitor& visitor) override;

    unsigned int count() const;
    DictType getDictType() const { return m_dictType; }

    // By view, so a name looked up every frame is not copied into a string first.
    GxObject* objectForKey(std::string_view key) const;
    GxObject* objectForKey(int key) const;
    // The object under key when it is a GxString, else null.
    GxString* stringForKey(std::string_view key) const;

    void setObject(GxObject* object, const std::string& key);
    void setObject(GxObject* object, int key);
    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(int key);
    // Every element of keys up to the first null must be a GxString naming a key to remove.
    void removeObjectsForKeys(GxArray* keys);
    void removeAllObjects();

    // Range-for over the elements, oldest first. The next element is found before the body runs, so the
    // body may remove the element it is given.
    class Iterator {
    public:
        explicit Iterator(GxDictElement* element) : m_element(element), m_next(nextOf(element)) {}
        GxDictElement* operator*() const { return m_element; }
        Iterator& operator++() {
            m_element = m_next;
            m_next = nextOf(m_element);
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_element != other.m_element; }

    private:
        static GxDictElement* nextOf(GxDictElement* element) {
            return element ? static_cast<GxDictElement*>(element->hh.next) : nullptr;
        }
        GxDictElement* m_element;
        GxDictElement* m_next;
    };
    Iterator begin() const { return Iterator(m_elements); }
    Iterator end() const { return Iterator(nullptr); }

private:
    GxDictElement* findElement(const char* key, size_t length) const;
    GxDictElement* findElement(int key) const;
    void addElement(GxDictElement* element);
    void replaceOrAdd(GxDictElement* existing, GxDictElement* fresh);
    void removeElement(GxDictElement* element);

    GxDictElement* m_elements = nullptr;
    DictType m_dictType = kDictUnknown;
};

}  // namespace gx
