#include "Classes/data/DB_User.h"

#include "Classes/shell/TextUtils.h"

int64_t DB_User::getServerTime() const {
    return getServerSeconds();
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
