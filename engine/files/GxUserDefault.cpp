/*
 * Serves small settings from GxDefaultsStore while emptying an older XML file key by key. A getter
 * first tries migrateLegacyValue, which finds the element, parses it, stores the value,
 * synchronizes and then deletes the element; without a legacy value the getter asks the store and
 * falls back on the caller's default. Setters and deleteValueForKey take the key out of the file
 * before they touch the store, because getters look in the file first.
 */
#include "engine/files/GxUserDefault.h"

#include <cstdio>
#include <cstring>

#include "engine/base/GxLog.h"
#include "engine/base/GxString.h"
#include "engine/files/GxDefaultsStore.h"
#include "engine/files/GxFileUtils.h"
#include "engine/files/GxPropertyList.h"
#include "engine/platform/linux/GxFileSystem.h"

namespace gx {

namespace {

using tinyxml2::XMLElement;

constexpr const char* kXMLFileName = "UserDefault.xml";

GxUserDefault* g_sharedUserDefault = nullptr;

// Having no legacy file is an ordinary state, so this check ends the lookup before the "can not
// read" message could be logged.
bool legacyFileReadable(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
        return false;
    }
    std::fclose(file);
    return true;
}

}  // namespace

GxUserDefault* GxUserDefault::sharedUserDefault() {
    if (!g_sharedUserDefault) {
        g_sharedUserDefault = new GxUserDefault();
    }
    return g_sharedUserDefault;
}

void GxUserDefault::purgeSharedUserDefault() {
    // Deleting null does nothing, so purging twice is harmless; the next sharedUserDefault call
    // builds a new object.
    delete g_sharedUserDefault;
    g_sharedUserDefault = nullptr;
    GxDefaultsStore::purgeSharedStore();
}

// The path is built once, without a separator, so the writable path has to end in a slash.
GxUserDefault::GxUserDefault()
    : m_xmlFilePath(GxFileUtils::sharedFileUtils()->getWritablePath() + kXMLFileName) {}

// The returned element lives inside *document and dies with it, so the caller must hold the
// document while using the element. The document may be set even when the answer is null.
tinyxml2::XMLElement* GxUserDefault::getXMLNodeForKey(const char* key, Document* document) {
    if (!key || !legacyFileReadable(m_xmlFilePath)) {
        return nullptr;
    }
    *document = std::make_unique<tinyxml2::XMLDocument>();
    unsigned long length = 0;
    std::unique_ptr<unsigned char[]> bytes(
        GxFileUtils::sharedFileUtils()->getFileData(m_xmlFilePath.c_str(), "rb", &length));
    if (!bytes || length == 0) {
        GxLog("can not read xml file");
        return nullptr;
    }
    (*document)->Parse(reinterpret_cast<const char*>(bytes.get()), length);
    XMLElement* root = (*document)->RootElement();
    if (!root) {
        GxLog("read root node error");
        return nullptr;
    }
    XMLElement* child = root->FirstChildElement();
    if (!child) {
        // A root without elements has nothing left to migrate. Removing the file lets later
        // lookups stop at the readability check.
        std::remove(m_xmlFilePath.c_str());
        return nullptr;
    }
    for (; child; child = child->NextSiblingElement()) {
        if (std::strcmp(child->Name(), key) == 0) {
            return child;
        }
    }
    return nullptr;
}

void GxUserDefault::deleteElements(Document document, const char* key) {
    XMLElement* root = document ? document->RootElement() : nullptr;
    if (!root) {
        return;
    }
    bool deleted = false;
    for (XMLElement* child = root->FirstChildElement(); child;) {
        // The next sibling is taken first, since DeleteChild destroys the element along with its
        // links.
        XMLElement* next = child->NextSiblingElement();
        if (std::strcmp(child->Name(), key) == 0) {
            root->DeleteChild(child);
            deleted = true;
        }
        child = next;
    }
    // The file is rewritten only when an element was really removed.
    if (deleted && !gxWriteFileAtomically(m_xmlFilePath, GxPropertyList::toText(*document), 0600)) {
        GxLog("user defaults: could not rewrite %s", m_xmlFilePath.c_str());
    }
}

void GxUserDefault::removeLegacyKey(const char* key) {
    Document document;
    if (getXMLNodeForKey(key, &document)) {
        // Only the presence of the node matters here; the pointer itself is not used once the
        // document has moved on.
        deleteElements(std::move(document), key);
    }
}

// parse turns the element's text into a T and store puts that into the platform store. An empty
// optional tells the getter to go on to the store.
template <class T, class Parse, class Store>
std::optional<T> GxUserDefault::migrateLegacyValue(const char* key, Parse parse, Store store) {
    Document document;
    XMLElement* node = getXMLNodeForKey(key, &document);
    if (!node) {
        return std::nullopt;
    }
    const char* text = node->GetText();
    // An element without text, such as <volume/>, carries no value: it is dropped and the getter
    // continues with the store.
    if (!text) {
        deleteElements(std::move(document), key);
        return std::nullopt;
    }
    // The text belongs to the document, so the value has to be made before deleteElements destroys
    // it.
    T value = parse(text);
    store(value);
    // The element stays the value's only durable copy until the store has written it.
    if (GxDefaultsStore::sharedStore()->synchronize()) {
        deleteElements(std::move(document), key);
    }
    // The value is answered even when synchronize failed; the element is then still in the file,
    // and the next read migrates it again.
    return value;
}

bool GxUserDefault::getBoolForKey(const char* key, bool defaultValue) {
    // Only the exact text "true" counts as true; "1" and "TRUE" read as false. The condition tests
    // whether a value was found, so a migrated false is returned too.
    if (auto legacy = migrateLegacyValue<bool>(
            key, [](const char* text) { return std::strcmp(text, "true") == 0; },
            [&](bool value) { GxDefaultsStore::sharedStore()->setBool(key, value); })) {
        return *legacy;
    }
    // A null key finds no legacy element and skips the store, which leaves the default.
    auto stored = key ? GxDefaultsStore::sharedStore()->boolForKey(key) : std::nullopt;
    return stored.value_or(defaultValue);
}

int GxUserDefault::getIntegerForKey(const char* key, int defaultValue) {
    if (auto legacy = migrateLegacyValue<int>(key, GxString::intFromText, [&](int value) {
            GxDefaultsStore::sharedStore()->setInteger(key, value);
        })) {
        return *legacy;
    }
    auto stored = key ? GxDefaultsStore::sharedStore()->integerForKey(key) : std::nullopt;
    return stored.value_or(defaultValue);
}

std::string GxUserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    // The file wins over the store: with "b" in the file and "a" in the store, the answer is "b"
    // and the store then holds "b".
    if (auto legacy = migrateLegacyValue<std::string>(
            key, [](const char* text) { return std::string(text); },
            [&](const std::string& value) { GxDefaultsStore::sharedStore()->setString(key, value); })) {
        return *legacy;
    }
    auto stored = key ? GxDefaultsStore::sharedStore()->stringForKey(key) : std::nullopt;
    return stored.value_or(defaultValue);
}

void GxUserDefault::setBoolForKey(const char* key, bool value) {
    if (!key) {
        return;
    }
    // The file is looked up on every set; once it is gone, this costs one failed fopen.
    removeLegacyKey(key);
    GxDefaultsStore::sharedStore()->setBool(key, value);
}

void GxUserDefault::setIntegerForKey(const char* key, int value) {
    if (!key) {
        return;
    }
    removeLegacyKey(key);
    GxDefaultsStore::sharedStore()->setInteger(key, value);
}

void GxUserDefault::setStringForKey(const char* key, const std::string& value) {
    if (!key) {
        return;
    }
    removeLegacyKey(key);
    GxDefaultsStore::sharedStore()->setString(key, value);
}

void GxUserDefault::deleteValueForKey(const char* key) {
    if (!key) {
        return;
    }
    // Both places must lose the key: if only the store did, the next getter would migrate the old
    // value back.
    removeLegacyKey(key);
    GxDefaultsStore::sharedStore()->removeKey(key);
}

void GxUserDefault::flush() {
    // Only the store needs writing, as deleteElements saves the legacy file at once.
    GxDefaultsStore::sharedStore()->synchronize();
}

}  // namespace gx
