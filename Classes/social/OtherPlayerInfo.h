#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Another player's public profile, read from the server's record of nine "%" fields: id, name, attack,
// defence, hit points, level, office grade, avatar (a general id whose pictures stand for the player)
// and the server time of the last login. Numbers are each field's leading decimal number, 0 without one;
// fields after the ninth are ignored. It also keeps the text of a mail to the player that could not be
// sent yet, for the mail-writing window to offer again.
//
// Owned by the other-player cache (COtherPlayer), which keeps every record for the run: screens hold
// plain pointers to them. Main thread only.
class OtherPlayerInfo {
public:
    static constexpr int kFields = 9;

    // An empty profile, then parse.
    explicit OtherPlayerInfo(std::string_view record = {});

    // Takes the profile from the record and forgets any unsent mail. A record of fewer than kFields fields
    // changes nothing: false.
    bool parse(std::string_view record);

    int getId() const { return m_id; }
    int getLevel() const { return m_level; }
    const std::string& getName() const { return m_name; }
    int getAttack() const { return m_attack; }
    int getDefence() const { return m_defence; }
    int getHitPoints() const { return m_hitPoints; }
    int getAvatarId() const { return m_avatarId; }
    int getOfficeGrade() const { return m_officeGrade; }
    uint32_t getLastOnlineTime() const { return m_lastOnlineTime; }

    // The power shown after "战力：": attack + defence + hit points / 4, the quarter truncated.
    int getBattlePower() const;
    // The time since the last login shown after "上次登陆", on the server's clock: whole hours and
    // "小时前" up to a day (24小时前), then whole days and "天前" up to 99 days, then "99天". A login ahead
    // of the clock counts as 0 hours.
    std::string getLastOnlineText() const;
    static std::string lastOnlineText(int64_t secondsAgo);

    // The unsent mail text, "" when none is kept.
    std::string getUnsentMail() const;
    void setUnsentMail(const std::string& text);
    void clearUnsentMail();

private:
    int m_id = 0;
    int m_level = 0;
    std::string m_name;
    int m_attack = 0;
    int m_defence = 0;
    int m_hitPoints = 0;
    int m_avatarId = 0;
    int m_officeGrade = 0;
    uint32_t m_lastOnlineTime = 0;
    bool m_hasUnsentMail = false;
    std::string m_unsentMail;
};
