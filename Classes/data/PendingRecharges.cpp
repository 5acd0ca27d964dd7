/*
 * Stores a list of recharges as numbered keys in the user defaults. Adding or removing loads the
 * whole list, changes it in memory and writes it back through storeAll, which keeps the numbers
 * free of gaps. The stored count decides how many entries a load reads. Resending removes an entry
 * from the answer's callback.
 */
#include "Classes/data/PendingRecharges.h"

#include "Classes/base/TextUtils.h"
#include "Classes/net/CWeb.h"
#include "engine/files/GxUserDefault.h"

namespace {

constexpr const char* kFlagKey = "RechargeKeyFlag";
constexpr const char* kCountKey = "RechargeCount";
constexpr const char* kIdKey = "RechargeId";
constexpr const char* kDataKey = "RechargeData";

gx::GxUserDefault* defaults() {
    return gx::GxUserDefault::sharedUserDefault();
}

int storedCount() {
    return stringToInt(defaults()->getStringForKey(kCountKey, "0"));
}

// The two lists must be of equal length, as the ids' size indexes both.
void storeAll(const std::vector<std::string>& ids, const std::vector<std::string>& data) {
    // Read before the new count replaces it, because it tells how many old entries may need
    // deleting.
    const int oldCount = storedCount();
    const int count = static_cast<int>(ids.size());
    for (int i = 0; i < count; ++i) {
        defaults()->setStringForKey((kIdKey + intToString(i)).c_str(), ids[i]);
        defaults()->setStringForKey((kDataKey + intToString(i)).c_str(), data[i]);
    }
    // Going from three entries to two rewrites 0 and 1 and deletes the keys of 2. When the list
    // grew, the loop does not run.
    for (int i = count; i < oldCount; ++i) {
        defaults()->deleteValueForKey((kIdKey + intToString(i)).c_str());
        defaults()->deleteValueForKey((kDataKey + intToString(i)).c_str());
    }
    defaults()->setStringForKey(kCountKey, intToString(count));
    defaults()->setBoolForKey(kFlagKey, count > 0);
    defaults()->flush();
}

}  // namespace

bool hasPendingRecharge() {
    return defaults()->getBoolForKey(kFlagKey, false);
}

bool isPendingRechargeListEmpty() {
    return storedCount() == 0;
}

void loadPendingRecharges(std::vector<std::string>& ids, std::vector<std::string>& data) {
    ids.clear();
    data.clear();
    const int count = storedCount();
    for (int i = 0; i < count; ++i) {
        ids.push_back(defaults()->getStringForKey((kIdKey + intToString(i)).c_str(), "0"));
        data.push_back(defaults()->getStringForKey((kDataKey + intToString(i)).c_str(), "0"));
    }
}

void addPendingRecharge(const std::string& id, const std::string& data) {
    std::vector<std::string> ids;
    std::vector<std::string> texts;
    loadPendingRecharges(ids, texts);
    ids.push_back(id);
    texts.push_back(data);
    storeAll(ids, texts);
}

bool removePendingRecharge(const std::string& id, const std::string& data) {
    std::vector<std::string> ids;
    std::vector<std::string> texts;
    loadPendingRecharges(ids, texts);
    for (size_t i = 0; i < ids.size(); ++i) {
        // Both texts must match. Of identical entries one is taken out per call, so two equal
        // purchases need two removals.
        if (ids[i] == id && texts[i] == data) {
            ids.erase(ids.begin() + i);
            texts.erase(texts.begin() + i);
            storeAll(ids, texts);
            return true;
        }
    }
    return false;
}

void resendPendingRecharges() {
    // The flag and the count are separate keys, and both must speak for a stored entry before
    // anything is sent.
    if (!hasPendingRecharge() || isPendingRechargeListEmpty()) {
        return;
    }
    std::vector<std::string> ids;
    std::vector<std::string> data;
    loadPendingRecharges(ids, data);
    for (size_t i = 0; i < ids.size(); ++i) {
        // The callback holds its own copies, as the lists here may be gone when the answer comes.
        // It finds the entry by content and not by number, because each removal moves the later
        // entries down by one.
        CWeb::getInstance()->recharge(data[i], [id = ids[i], text = data[i]](const WebResponseInfo&) {
            removePendingRecharge(id, text);
        });
    }
}
