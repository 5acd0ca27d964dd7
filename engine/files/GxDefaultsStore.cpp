/*
 * Keeps typed settings in a map that is filled from an XML property list at construction and
 * written back as a whole. The getters take a copy through find and convert it outside the lock;
 * the setters go through store, which marks the map dirty, and nothing reaches the disk until
 * synchronize or purgeSharedStore. One mutex guards a store's values and its dirty flag, another
 * guards the shared pointer.
 */
#include "engine/files/GxDefaultsStore.h"

#include <cstring>
#include <memory>

#include "engine/base/GxLog.h"
#include "engine/base/GxString.h"
#include "engine/files/GxFileUtils.h"
#include "engine/files/GxPropertyList.h"
#include "engine/platform/linux/GxDefaultsFile.h"
#include "engine/platform/linux/GxFileSystem.h"

namespace gx {

namespace {

using tinyxml2::XMLElement;

GxDefaultsStore* g_sharedStore = nullptr;
std::mutex g_sharedStoreMutex;

}  // namespace

GxDefaultsStore* GxDefaultsStore::sharedStore() {
    std::lock_guard<std::mutex> lock(g_sharedStoreMutex);
    if (!g_sharedStore) {
        g_sharedStore = new GxDefaultsStore(GxDefaultsFile::getPath());
    }
    return g_sharedStore;
}

// Deletes the object that sharedStore handed out as a bare pointer, so no caller may still be
// using one. The mutex is held throughout, so a concurrent sharedStore waits until the old store
// is gone and then builds a new one.
void GxDefaultsStore::purgeSharedStore() {
    std::lock_guard<std::mutex> lock(g_sharedStoreMutex);
    if (g_sharedStore) {
        g_sharedStore->synchronize();
        delete g_sharedStore;
        g_sharedStore = nullptr;
    }
}

GxDefaultsStore::GxDefaultsStore(std::string path) : m_path(std::move(path)) {
    load();
}

// Runs only from the constructor, before another thread can know the object, so it takes no lock.
void GxDefaultsStore::load() {
    GxFileUtils* fileUtils = GxFileUtils::sharedFileUtils();
    if (!fileUtils->isFileExist(m_path)) {
        return;
    }
    unsigned long length = 0;
    std::unique_ptr<unsigned char[]> bytes(fileUtils->getFileData(m_path.c_str(), "rb", &length));
    tinyxml2::XMLDocument document;
    const XMLElement* top = nullptr;
    if (bytes &&
        document.Parse(reinterpret_cast<const char*>(bytes.get()), length) == tinyxml2::XML_SUCCESS) {
        top = GxPropertyList::topValue(document);
    }
    const bool readable =
        top && std::strcmp(top->Name(), "dict") == 0 &&
        GxPropertyList::forEachEntry(top, [this](const std::string& key, const XMLElement* value) {
            // GetText gives null for an element without text, such as an empty string element,
            // hence the fallback below.
            const char* text = value->GetText();
            if (std::strcmp(value->Name(), "true") == 0 || std::strcmp(value->Name(), "false") == 0) {
                m_values[key] = std::strcmp(value->Name(), "true") == 0;
            } else if (std::strcmp(value->Name(), "integer") == 0) {
                m_values[key] = GxString::intFromText(text);
            } else if (std::strcmp(value->Name(), "string") == 0) {
                m_values[key] = std::string(text ? text : "");
            }
            return true;
        });
    if (!readable) {
        // Entries taken before the walk failed are dropped, so a store starts whole or empty.
        // m_dirty stays false, which leaves the file on disk as it is until a value is set and
        // synchronised.
        m_values.clear();
        GxLog("defaults store: %s is not a readable store, starting empty", m_path.c_str());
    }
}

std::optional<GxDefaultsStore::Value> GxDefaultsStore::find(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_values.find(key);
    if (found == m_values.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<bool> GxDefaultsStore::boolForKey(const std::string& key) {
    std::optional<Value> value = find(key);
    if (!value) {
        return std::nullopt;
    }
    if (auto* text = std::get_if<std::string>(&*value)) {
        return GxString::intFromText(text->c_str()) != 0;
    }
    if (auto* number = std::get_if<int>(&*value)) {
        return *number != 0;
    }
    return std::get<bool>(*value);
}

std::optional<int> GxDefaultsStore::integerForKey(const std::string& key) {
    std::optional<Value> value = find(key);
    if (!value) {
        return std::nullopt;
    }
    if (auto* text = std::get_if<std::string>(&*value)) {
        return GxString::intFromText(text->c_str());
    }
    if (auto* flag = std::get_if<bool>(&*value)) {
        return *flag ? 1 : 0;
    }
    return std::get<int>(*value);
}

// True gives "1" and false "0", the same text the integers 1 and 0 give.
std::optional<std::string> GxDefaultsStore::stringForKey(const std::string& key) {
    std::optional<Value> value = find(key);
    if (!value) {
        return std::nullopt;
    }
    if (auto* flag = std::get_if<bool>(&*value)) {
        return std::string(*flag ? "1" : "0");
    }
    if (auto* number = std::get_if<int>(&*value)) {
        return std::to_string(*number);
    }
    return std::get<std::string>(*value);
}

void GxDefaultsStore::setBool(const std::string& key, bool value) {
    store(key, value);
}

void GxDefaultsStore::setInteger(const std::string& key, int value) {
    store(key, value);
}

void GxDefaultsStore::setString(const std::string& key, const std::string& value) {
    store(key, value);
}

void GxDefaultsStore::removeKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Removing a key that is not there changes nothing and so causes no write.
    if (m_values.erase(key) > 0) {
        m_dirty = true;
    }
}

void GxDefaultsStore::store(const std::string& key, Value value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values[key] = std::move(value);
    m_dirty = true;
}

// The lock is held across the write, so no setter can slip a change in between serialize and the
// clearing of m_dirty. After a failed write m_dirty stays set and the next call tries again.
bool GxDefaultsStore::synchronize() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_dirty) {
        return true;
    }
    if (!gxWriteFileAtomically(m_path, serialize(), 0600)) {
        GxLog("defaults store: could not write %s", m_path.c_str());
        return false;
    }
    m_dirty = false;
    return true;
}

// Reads m_values without locking, so the caller must hold m_mutex, as synchronize does. The map is
// ordered by key, so equal contents give the same element order.
std::string GxDefaultsStore::serialize() const {
    tinyxml2::XMLDocument document(false);
    XMLElement* dict = GxPropertyList::beginDocument(document)->InsertNewChildElement("dict");
    for (const auto& [key, value] : m_values) {
        GxPropertyList::setText(dict->InsertNewChildElement("key"), key);
        if (auto* flag = std::get_if<bool>(&value)) {
            dict->InsertNewChildElement(*flag ? "true" : "false");
        } else if (auto* number = std::get_if<int>(&value)) {
            dict->InsertNewChildElement("integer")->SetText(*number);
        } else {
            GxPropertyList::setText(dict->InsertNewChildElement("string"), std::get<std::string>(value));
        }
    }
    return GxPropertyList::toText(document);
}

}  // namespace gx
