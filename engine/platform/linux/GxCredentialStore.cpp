/*
 * Reads and writes text items in a property list of their own, opening a new defaults store on
 * that path for each call.
 */
#include "engine/platform/linux/GxCredentialStore.h"

#include "engine/files/GxDefaultsStore.h"
#include "engine/platform/linux/GxWritableFolder.h"

namespace gx {

namespace {

constexpr const char* kFileName = "Credentials.plist";

}  // namespace

std::string GxCredentialStore::getPath() {
    return GxWritableFolder::getPath() + kFileName;
}

std::optional<std::string> GxCredentialStore::stringForKey(const std::string& key) {
    return GxDefaultsStore(getPath()).stringForKey(key);
}

bool GxCredentialStore::setStrings(const std::vector<std::pair<std::string, std::string>>& items) {
    GxDefaultsStore store(getPath());
    for (const auto& [key, value] : items) {
        store.setString(key, value);
    }
    // The items all go into one store first, so this single call decides the result for the whole
    // group.
    return store.synchronize();
}

}  // namespace gx
