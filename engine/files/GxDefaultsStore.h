#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace gx {

// The platform's user-defaults store: booleans, integers and strings under string keys, kept in memory
// and written to the store file (an XML property list, mode 0600) when synchronised. Safe from any thread.
// The shared store is the user defaults; the credential store keeps its own over another file.
class GxDefaultsStore {
public:
    // A store over the file at path, read now (a missing or unreadable file reads as empty).
    explicit GxDefaultsStore(std::string path);

    static GxDefaultsStore* sharedStore();
    // Writes what is not yet on disk and forgets the store; the next use reads the file again.
    static void purgeSharedStore();

    // Empty when the key holds nothing. A value of another type is converted: numbers and booleans
    // into each other, numbers into decimal text, text into a number as GxString::intFromText reads it.
    std::optional<bool> boolForKey(const std::string& key);
    std::optional<int> integerForKey(const std::string& key);
    std::optional<std::string> stringForKey(const std::string& key);

    void setBool(const std::string& key, bool value);
    void setInteger(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    void removeKey(const std::string& key);

    // Writes the values out when they changed since the last write; false when that write failed.
    bool synchronize();

private:
    using Value = std::variant<bool, int, std::string>;

    void load();
    std::optional<Value> find(const std::string& key);
    void store(const std::string& key, Value value);
    std::string serialize() const;

    std::mutex m_mutex;
    const std::string m_path;
    std::map<std::string, Value> m_values;
    bool m_dirty = false;
};

}  // namespace gx
