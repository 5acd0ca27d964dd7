#include "Classes/data/DB_User.h"

#include "Classes/shell/TextUtils.h"
#include "Classes/shell/TimeManager.h"

int64_t DB_User::getServerTime() const {
    return getServerSeconds();
}

int DB_User::getWeekday() const {
    constexpr int64_t kDay = 24 * 3600;
    const int64_t wallClock = getServerTime() + TimeManager::kServerUtcOffset;
    // Floor division, so moments before 1970 count too; day 0 (1 January 1970) was a Thursday.
    const int64_t day = wallClock / kDay - (wallClock % kDay < 0 ? 1 : 0);
    return static_cast<int>(((day + 3) % 7 + 7) % 7) + 1;
}

namespace {

std::string call(const char* operation, int64_t argument) {
    return std::string(operation) + "(" + int64ToString(argument) + ")";
}

}  // namespace

int DB_User::addGem(int gems) {
    m_gems = saturatingInt(static_cast<double>(m_gems) + gems);
    record(call("addGem", gems));
    return m_gems;
}

void DB_User::addCappedCounter(int value) {
    record(call("addCappedCounter", value));
}

void DB_User::notifyGeneralItemChange(int generalId) {
    record(call("notifyGeneralItemChange", generalId));
}

void DB_User::notifyFragmentChange(int itemId) {
    record(call("notifyFragmentChange", itemId));
}
