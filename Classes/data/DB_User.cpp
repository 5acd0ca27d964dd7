/*
 * Keeps the account's plain values, answers questions about the server's clock and passes bag
 * changes on to the general information. The setters of name, level, gems and capped counter store
 * first and post the change notice last, so a panel that redraws on it reads the new value. The
 * week-battle and event setters post nothing.
 */
#include "Classes/data/DB_User.h"

#include <algorithm>
#include <cstdint>

#include "Classes/base/ServerCalendar.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CItem.h"
#include "Classes/data/GeneralInfoKeeper.h"
#include "Classes/data/ItemTable.h"
#include "Classes/net/CWeb.h"

namespace {

// The general information's reasons of the record's notices.
constexpr int kReasonGeneralItem = 7;
constexpr int kReasonFragment = 8;
constexpr int kReasonAllGenerals = 9;

}  // namespace

DB_User::~DB_User() = default;

void DB_User::setName(const std::string& name) {
    m_name = name;
    m_renamed = true;
    postUserInfoChanged();
}

void DB_User::setLevel(int level) {
    m_level = level;
    postUserInfoChanged();
}

void DB_User::setGem(int gems) {
    m_gems = gems;
    postUserInfoChanged();
}

int DB_User::addGem(int gems) {
    m_gems = saturatingSum(m_gems, gems);
    postUserInfoChanged();
    return m_gems;
}

void DB_User::addCappedCounter(int value) {
    // The sum saturates before the cap is applied, so a huge value cannot wrap round to a negative
    // counter.
    m_cappedCounter = std::min(m_counterCap, saturatingSum(m_cappedCounter, value));
    postUserInfoChanged();
}

void DB_User::setWeekBattleCount(int count) {
    if (count >= 0) {
        m_weekBattleCount = count;
    }
}

void DB_User::addWeekBattleCount(int count) {
    if (count >= 0) {
        m_weekBattleCount = saturatingSum(m_weekBattleCount, count);
    }
}

int64_t DB_User::getServerTime() const {
    return getServerSeconds();
}

int64_t DB_User::secondsSince(int64_t serverTime) const {
    const int64_t now = getServerTime();
    return serverTime > now ? INT64_MAX : now - serverTime;
}

int DB_User::getWeekday() const {
    return ServerCalendar::weekdayAt(getServerTime());
}

void DB_User::setCurEventInfo(const std::string& body) {
    const std::vector<int> numbers = splitToInts(body, "#");
    // Number 0 is the status.
    const bool complete = numbers.size() >= 3;
    // "1#305#20" stores 305 and 20; "1#305" zeroes both, so an old value never stays beside a new
    // id.
    m_curEventId = complete ? numbers[1] : 0;
    m_curEventValue = complete ? numbers[2] : 0;
}

void DB_User::setCurEventMyRank(int rank) {
    // The points must be set before the rank: a rank that arrives while they are 0 is lost, and
    // setting them later does not bring it back.
    m_curEventRank = m_curEventPoints != 0 ? rank : 0;
}

void DB_User::addFinishedGuideStep(int groupId) {
    m_finishedGuideSteps.push_back(groupId);
    // Sent after the append, so the list includes the new group.
    CWeb::getInstance()->UpdateTutorial(joinInts(m_finishedGuideSteps));
}

bool DB_User::isGuideStepFinished(int groupId) const {
    return std::find(m_finishedGuideSteps.begin(), m_finishedGuideSteps.end(), groupId) !=
           m_finishedGuideSteps.end();
}

int DB_User::getPokerPatternCount(int index) const {
    // Looked up with find because the index operator would add a 0 entry, which could not be told
    // from a real count of 0.
    const auto entry = m_pokerPatterns.find(index);
    return entry == m_pokerPatterns.end() ? -1 : entry->second;
}

EveryDay* DB_User::getEveryDay() {
    if (!m_everyDay) {
        m_everyDay = makeEveryDay();
    }
    return m_everyDay.get();
}

void DB_User::notifyGeneralItemChange(int generalId) {
    tellGeneralInfo(generalId, kReasonGeneralItem);
}

void DB_User::notifyFragmentChange(int itemId) {
    const CItem* fragment = ItemTable::getInstance()->find(itemId);
    if (!fragment) {
        return;
    }
    const int generalId = stringToInt(fragment->getItemValue());
    // The fragment's item value serves both as the general's id and as the item id of his card in
    // the bag.
    if (BagManager::getInstance()->hasItem(generalId)) {
        tellGeneralInfo(generalId, kReasonFragment);
    }
}

void DB_User::notifyGeneralsRefresh() {
    tellGeneralInfo(0, kReasonAllGenerals);
}

void DB_User::tellGeneralInfo(int generalId, int reason) const {
    // Without an installed keeper the notice is dropped, not kept for later.
    if (GeneralInfoKeeper* keeper = GeneralInfoKeeper::installed()) {
        keeper->changed(generalId, reason);
    }
}
