#pragma once

#include <string>

class TableRow;

// One VIP level of "t_vipinfo.xml": the points that lead on to the next level and the privileges of this
// one. VipLevelTable owns the records; they do not change after loading.
class CVipLevel {
public:
    // Reads "viplv", "needpoint", "N_MopUp", "E_MopUp", "A_MopUp", "BuyEn", "BuyCash", "challenge",
    // "explore", "weekbattle" and "intro"; a missing or unreadable value leaves 0, false or "". A flag is a
    // number (anything but 0 is true) or the word true or false.
    explicit CVipLevel(const TableRow& row);
    virtual ~CVipLevel() = default;
    CVipLevel(const CVipLevel&) = delete;
    CVipLevel& operator=(const CVipLevel&) = delete;

    virtual int getVipLevel() const { return m_vipLevel; }
    // The VIP points at which this level is left for the next.
    virtual int getNeedPoint() const { return m_needPoint; }
    // Which sweeps are allowed: normal campaign stages, elite ones, week-battle (armoury) stages.
    virtual bool getNormalMopUp() const { return m_normalMopUp; }
    virtual bool getEliteMopUp() const { return m_eliteMopUp; }
    virtual bool getArmouryMopUp() const { return m_armouryMopUp; }
    // Stamina purchases a day.
    virtual int getBuyEn() const { return m_buyEn; }
    // Gold-mint uses a day.
    virtual int getBuyCash() const { return m_buyCash; }
    // Challenge attempts a day.
    virtual int getChallenge() const { return m_challenge; }
    // Week-battle attempts that may be bought a day.
    virtual int getWeekBattle() const { return m_weekBattle; }
    // The description of the level's privileges.
    virtual std::string getIntro() const { return m_intro; }
    // Whether the VIP explore draw is open.
    virtual bool getExplore() const { return m_explore; }

private:
    int m_vipLevel = 0;
    int m_needPoint = 0;
    bool m_normalMopUp = false;
    bool m_eliteMopUp = false;
    bool m_armouryMopUp = false;
    int m_buyEn = 0;
    int m_buyCash = 0;
    int m_challenge = 0;
    bool m_explore = false;
    int m_weekBattle = 0;
    std::string m_intro;
};
