/*
 * Turns a "%"-separated record into a profile and derives the battle power and last-login text
 * from it. parse splits first and writes members only once the split has succeeded, so a refused
 * record leaves the earlier profile and the unsent mail in place. lastOnlineText depends on its
 * argument alone; getLastOnlineText supplies the difference between the server clock and the
 * stored login.
 */
#include "Classes/social/OtherPlayerInfo.h"

#include <array>

#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"

namespace {

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;
// Past this many seconds the text stops counting at 99 days.
constexpr int64_t kLastCountedSecond = 100 * kDay - 1;

}  // namespace

OtherPlayerInfo::OtherPlayerInfo(std::string_view record) {
    parse(record);
}

bool OtherPlayerInfo::parse(std::string_view record) {
    // These are views into the caller's record, so the name is copied out of them.
    std::array<std::string_view, kFields> field;
    if (!takeFields(record, "%", field)) {
        return false;
    }
    m_id = stringToInt(field[0]);
    m_name.assign(field[1]);
    m_attack = stringToInt(field[2]);
    m_defence = stringToInt(field[3]);
    m_hitPoints = stringToInt(field[4]);
    m_level = stringToInt(field[5]);
    m_officeGrade = stringToInt(field[6]);
    m_avatarId = stringToInt(field[7]);
    m_lastOnlineTime = stringToUInt(field[8]);
    clearUnsentMail();
    return true;
}

int OtherPlayerInfo::getBattlePower() const {
    return saturatingSum(saturatingSum(m_attack, m_defence), m_hitPoints / 4);
}

std::string OtherPlayerInfo::getLastOnlineText() const {
    // The signed 64-bit cast lets a login ahead of the clock come out negative.
    return lastOnlineText(DB_User::getInstance()->getServerTime() - static_cast<int64_t>(m_lastOnlineTime));
}

std::string OtherPlayerInfo::lastOnlineText(int64_t secondsAgo) {
    // The bound is inclusive: 86400 seconds gives 24 hours, 86401 gives 1 day.
    if (secondsAgo <= kDay) {
        return std::to_string(secondsAgo < 0 ? 0 : secondsAgo / kHour) + "小时前";
    }
    if (secondsAgo <= kLastCountedSecond) {
        return std::to_string(secondsAgo / kDay) + "天前";
    }
    return "99天";
}

std::string OtherPlayerInfo::getUnsentMail() const {
    return m_hasUnsentMail ? m_unsentMail : std::string();
}

void OtherPlayerInfo::setUnsentMail(const std::string& text) {
    m_unsentMail = text;
    m_hasUnsentMail = true;
}

void OtherPlayerInfo::clearUnsentMail() {
    m_unsentMail.clear();
    m_hasUnsentMail = false;
}
