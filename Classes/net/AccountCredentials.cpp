/*
 * Keeps the server-issued login in the credential store and turns it into the account part of a
 * request body. buildAccountQuery first moves a pair left in the user defaults, then reads the
 * store, so the store is the only place the query comes from. saveAccountAndRequestInfo writes a
 * new pair there before asking for the login data, which makes the order of its two steps matter.
 */
#include "Classes/net/AccountCredentials.h"

#include <optional>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/WebForm.h"
#include "engine/base/GxLog.h"
#include "engine/files/GxUserDefault.h"
#include "engine/platform/linux/GxCredentialStore.h"

namespace {

constexpr const char* kUserIdKey = "userID";
constexpr const char* kPasswordKey = "userPassWord";

// An account an older installation kept in the plain user defaults moves into the credential store. An
// account already in the credential store is newer, and stays.
void migrateLegacyAccount() {
    gx::GxUserDefault* defaults = gx::GxUserDefault::sharedUserDefault();
    const std::string legacyId = defaults->getStringForKey(kUserIdKey);
    const std::string legacyPassword = defaults->getStringForKey(kPasswordKey);
    if (legacyId.empty() && legacyPassword.empty()) {
        return;
    }
    // The user defaults keep the only copy until the credential store holds one.
    const bool newerStored = !gx::GxCredentialStore::stringForKey(kUserIdKey).value_or("").empty();
    // With a newer id stored, the write is skipped and the old pair is only deleted below. A
    // failed write returns before the deletes, so the next buildAccountQuery tries the move again.
    if (!newerStored &&
        !gx::GxCredentialStore::setStrings({{kUserIdKey, legacyId}, {kPasswordKey, legacyPassword}})) {
        gx::GxLog("account: the stored login could not be moved into the credential store");
        return;
    }
    defaults->deleteValueForKey(kUserIdKey);
    defaults->deleteValueForKey(kPasswordKey);
    defaults->flush();
}

}  // namespace

std::string buildAccountQuery() {
    migrateLegacyAccount();
    const std::string id = gx::GxCredentialStore::stringForKey(kUserIdKey).value_or("");
    if (id.empty()) {
        return {};
    }
    const std::string password = gx::GxCredentialStore::stringForKey(kPasswordKey).value_or("");
    return "userid=" + formEncode(id) + "&pwd=" + formEncode(password);
}

void saveAccountAndRequestInfo(const std::string& body) {
    const std::vector<std::string> fields = splitString(body, "#");
    // "1#10001#abc" splits into "1", "10001" and "abc": the id is field 1, the password field 2.
    // An empty id is rejected, an empty password is kept.
    if (fields.size() >= 3 && !fields[1].empty()) {
        if (!gx::GxCredentialStore::setStrings({{kUserIdKey, fields[1]}, {kPasswordKey, fields[2]}})) {
            gx::GxLog("account: the login the server issued could not be stored");
        }
    } else {
        gx::GxLog("account: the account creation reply carries no account");
    }
    CWeb::getInstance()->GetInfo("");
}
