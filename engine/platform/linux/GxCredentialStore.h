#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gx {

// The platform's protected credential store: text items under keys, in a file of their own
// ("Credentials.plist" in the writable folder, an XML property list of mode 0600, replaced atomically),
// apart from the user defaults. Every call reads the file afresh; nothing is cached and no value is ever
// logged. Main thread.
class GxCredentialStore {
public:
    static std::string getPath();

    // Empty when the item is absent.
    static std::optional<std::string> stringForKey(const std::string& key);
    // Stores the items together and makes them durable before answering; false when the file could not
    // be written.
    static bool setStrings(const std::vector<std::pair<std::string, std::string>>& items);
};

}  // namespace gx
