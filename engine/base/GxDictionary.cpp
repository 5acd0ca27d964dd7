/*
 * Keeps objects in a uthash table whose elements carry their own key and hash handle. A store
 * fixes the key kind if it is still open, looks the key up, builds an element that retains the
 * object, and links it through replaceOrAdd. Removals all end in removeElement, which undoes both
 * the link and the retain. Lookups hash either the key's text or the bytes of the int, so both
 * kinds share one table type but not one key format.
 */
#include "engine/base/GxDictionary.h"

#include <cstring>

#include "engine/base/GxArray.h"
#include "engine/base/GxDataVisitor.h"
#include "engine/base/GxString.h"
#include "engine/files/GxFileUtils.h"

namespace gx {

GxDictElement::GxDictElement(const std::string& key, GxObject* object) : m_strKey(key), m_object(object) {
    // This reference is given back by removeElement, not by the element's destructor.
    m_object->retain();
    std::memset(&hh, 0, sizeof(hh));
}

GxDictElement::GxDictElement(int key, GxObject* object) : m_intKey(key), m_isIntKey(true), m_object(object) {
    m_object->retain();
    std::memset(&hh, 0, sizeof(hh));
}

// Leaves m_object alone: removeElement still has to release it after the element is gone.
GxDictElement::~GxDictElement() = default;

GxDictionary* GxDictionary::create() {
    auto* dictionary = new GxDictionary();
    dictionary->autorelease();
    return dictionary;
}

GxDictionary* GxDictionary::createWithContentsOfFile(const char* path) {
    GxDictionary* dictionary = createWithContentsOfFileThreadSafe(path);
    if (dictionary) {
        dictionary->autorelease();
    }
    return dictionary;
}

GxDictionary* GxDictionary::createWithContentsOfFileThreadSafe(const char* path) {
    // A null path is answered here with null and never reaches the file utilities.
    return path ? GxFileUtils::sharedFileUtils()->createGxDictionaryWithContentsOfFile(path) : nullptr;
}

GxDictionary::~GxDictionary() {
    removeAllObjects();
}

unsigned int GxDictionary::count() const {
    return m_elements ? HASH_COUNT(m_elements) : 0;
}

GxDictElement* GxDictionary::findElement(const char* key, size_t length) const {
    GxDictElement* found = nullptr;
    if (m_elements) {
        HASH_FIND(hh, m_elements, key, static_cast<unsigned>(length), found);
    }
    return found;
}

GxDictElement* GxDictionary::findElement(int key) const {
    GxDictElement* found = nullptr;
    if (m_elements) {
        HASH_FIND(hh, m_elements, &key, sizeof(int), found);
    }
    return found;
}

GxObject* GxDictionary::objectForKey(std::string_view key) const {
    if (m_dictType == kDictUnknown) {
        return nullptr;
    }
    GxDictElement* element = findElement(key.data(), key.size());
    return element ? element->m_object : nullptr;
}

GxObject* GxDictionary::objectForKey(int key) const {
    if (m_dictType == kDictUnknown) {
        return nullptr;
    }
    GxDictElement* element = findElement(key);
    return element ? element->m_object : nullptr;
}

GxString* GxDictionary::stringForKey(std::string_view key) const {
    return dynamic_cast<GxString*>(objectForKey(key));
}

void GxDictionary::addElement(GxDictElement* element) {
    if (element->m_isIntKey) {
        HASH_ADD(hh, m_elements, m_intKey, sizeof(int), element);
    } else {
        // The table keeps a pointer to the key's characters, not a copy. It stays valid because
        // m_strKey is const and lives in the heap element until that is unlinked.
        HASH_ADD_KEYPTR(hh, m_elements, element->m_strKey.data(),
                        static_cast<unsigned>(element->m_strKey.size()), element);
    }
}

void GxDictionary::replaceOrAdd(GxDictElement* existing, GxDictElement* fresh) {
    if (!existing) {
        addElement(fresh);
        return;
    }
    // The old object stays alive until the table is consistent again, and the key moves to the end
    // of the iteration order.
    GxObject* old = existing->m_object;
    // Replacing a in the order a, b gives b, a. Without this extra reference, removeElement could
    // run the old object's destructor while the key is missing from the table.
    old->retain();
    removeElement(existing);
    addElement(fresh);
    old->release();
}

void GxDictionary::setObject(GxObject* object, const std::string& key) {
    if (!object) {
        return;
    }
    if (m_dictType == kDictUnknown) {
        m_dictType = kDictStr;
    }
    GxDictElement* existing = findElement(key.data(), key.size());
    // Storing the same object again changes nothing: the key keeps its place in the iteration
    // order and no reference is taken.
    if (existing && existing->m_object == object) {
        return;
    }
    replaceOrAdd(existing, new GxDictElement(key, object));
}

void GxDictionary::setObject(GxObject* object, int key) {
    if (!object) {
        return;
    }
    if (m_dictType == kDictUnknown) {
        m_dictType = kDictInt;
    }
    GxDictElement* existing = findElement(key);
    if (existing && existing->m_object == object) {
        return;
    }
    replaceOrAdd(existing, new GxDictElement(key, object));
}

void GxDictionary::removeElement(GxDictElement* element) {
    // The order matters: unlink, remember the object, free the element, release last. The release
    // may run a destructor that calls back into this dictionary, which by then no longer holds the
    // entry.
    HASH_DEL(m_elements, element);
    GxObject* object = element->m_object;
    delete element;
    object->release();
}

void GxDictionary::removeObjectForKey(const std::string& key) {
    if (m_dictType == kDictUnknown) {
        return;
    }
    if (GxDictElement* element = findElement(key.data(), key.size())) {
        removeElement(element);
    }
}

void GxDictionary::removeObjectForKey(int key) {
    if (m_dictType == kDictUnknown) {
        return;
    }
    if (GxDictElement* element = findElement(key)) {
        removeElement(element);
    }
}

void GxDictionary::removeObjectsForKeys(GxArray* keys) {
    if (!keys) {
        return;
    }
    for (GxObject* key : *keys) {
        // Elements that are not a GxString are skipped; the walk goes on with the next one.
        if (auto* text = dynamic_cast<GxString*>(key)) {
            removeObjectForKey(std::string(text->getCString()));
        }
    }
}

void GxDictionary::removeAllObjects() {
    // The head is read afresh on each pass, so changes made by a destructor during a release do
    // not upset the loop. m_dictType is kept, so an emptied dictionary still has its key kind.
    while (m_elements) {
        removeElement(m_elements);
    }
}

GxObject* GxDictionary::copyWithZone(GxZone*) {
    auto* result = new GxDictionary();
    for (GxDictElement* element : *this) {
        GxObject* copied = element->m_object->copy();
        // Objects that do not copy (the boxed numbers) cannot be stored as null: their keys are left out.
        if (!copied) {
            continue;
        }
        if (element->m_isIntKey) {
            result->setObject(copied, element->m_intKey);
        } else {
            result->setObject(copied, element->m_strKey);
        }
        // Drops the reference that came from copy(); the one setObject took remains with the new
        // dictionary.
        copied->release();
    }
    // The copy keeps the key kind even when nothing could be copied.
    result->m_dictType = m_dictType;
    return result;
}

void GxDictionary::acceptVisitor(GxDataVisitor& visitor) {
    visitor.visit(this);
}

}  // namespace gx
