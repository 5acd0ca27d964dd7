#pragma once

#include <tinyxml2.h>

#include <memory>
#include <optional>
#include <string>

namespace gx {

// The persistent key-value store for small settings: flags, counters, identifiers. Values live in the
// platform store; values the older XML file ("UserDefault.xml") still holds move into it the first time
// each key is read, and leave the file. Main thread.
class GxUserDefault {
public:
    static GxUserDefault* sharedUserDefault();
    // Forgets the store object and writes the platform store's pending values.
    static void purgeSharedUserDefault();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    // Setters drop the key from the legacy file first, so an old value never comes back. They do not
    // write to disk: flush does.
    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setStringForKey(const char* key, const std::string& value);
    // The key leaves the legacy file and the store; flush writes the store.
    void deleteValueForKey(const char* key);

    void flush();

    // Where the legacy file is looked for: "UserDefault.xml" in the writable folder.
    const std::string& getXMLFilePath() const { return m_xmlFilePath; }

private:
    using Document = std::unique_ptr<tinyxml2::XMLDocument>;

    GxUserDefault();

    // The legacy file's first element named key, in a document handed to the caller; null when there is
    // none.
    tinyxml2::XMLElement* getXMLNodeForKey(const char* key, Document* document);
    // Removes every element named key from the document, when there is one, and saves the legacy file: a
    // key named twice must not answer again with its second value.
    void deleteElements(Document document, const char* key);
    void removeLegacyKey(const char* key);

    // Moves the key's legacy value (its first element's), when it has one, into the platform store and
    // answers it; the key leaves the legacy file once the store has written the value.
    template <class T, class Parse, class Store>
    std::optional<T> migrateLegacyValue(const char* key, Parse parse, Store store);

    const std::string m_xmlFilePath;
};

}  // namespace gx
