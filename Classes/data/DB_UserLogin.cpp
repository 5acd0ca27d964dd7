// The account record's reading of the login data ("User/GetInfo"), and the hand-pattern counts it
// carries.

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/base/GlobalConfig.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CStrategyConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/LoginAnnouncer.h"
#include "Classes/data/OwnedTroopSet.h"
#include "Classes/net/PushManager.h"
#include "engine/GxDirector.h"
#include "engine/services/GxClock.h"

namespace {

// Money and gems arrive as 64-bit numbers of which the account keeps the low 32 bits: 2^32 + 5 is 5.
int low32(int64_t value) {
    // The unsigned steps make the cut a plain modulo 2^32, and the last cast reads bit 31 as the
    // sign: 2147483648 comes out as -2147483648.
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// The hand-pattern lists, here and in the pushes: leading, trailing and repeated "," carry nothing.
std::vector<int> patternNumbers(const std::string& text) {
    std::vector<int> numbers;
    for (const std::string& piece : splitTrimmed(text, ",")) {
        numbers.push_back(stringToInt(piece));
    }
    return numbers;
}

}  // namespace

// The field count is checked before anything is stored, so a short reply returns false and leaves
// the record as it was. From then on fields are read by position, and nothing below can stop the
// read halfway.
bool DB_User::parseUserInfo(const std::string& loginData) {
    const std::vector<std::string> field = splitString(loginData, "%");
    if (field.size() < kLoginFields) {
        return false;
    }

    m_name = field[1];
    m_level = stringToInt(field[2]);
    m_exp = stringToInt64(field[3]);
    m_money = low32(stringToInt64(field[4]));
    m_gems = low32(stringToInt64(field[5]));
    m_power = stringToInt(field[7]);
    m_maxPower = stringToInt(field[8]);

    // Every announcement below hands over this same object, so its texts are all filled in before
    // the first one goes out.
    LoginAnnouncer::Data parts;
    parts.formations = field[11];
    parts.selectedFormation = stringToInt(field[10]);
    parts.stages = field[12];
    parts.friends = field[16];
    parts.generals = field[17];
    parts.tasks = field[27];
    parts.events = field[32];
    using Part = LoginAnnouncer::Part;

    // One item text feeds all three stores. They are filled ahead of the first announcement, so
    // whatever answers it already finds this login's items.
    BagManager::getInstance()->init(field[9]);
    GeneralStateStore::getInstance()->initFromItems(field[9]);
    OwnedTroopSet::getInstance()->initFromItems(field[9]);

    LoginAnnouncer::announce(Part::Formations, parts);
    LoginAnnouncer::announce(Part::Stages, parts);

    // This moment is in server time, because recoverPowerOffline subtracts it from
    // getServerSeconds. Stamina regained since then is not credited here but at the next getPower.
    m_lastPowerRecovery = stringToInt(field[13]);
    const int64_t deviceSeconds = gx::GxDirector::sharedDirector()->getClock()->now().tv_sec;
    // Device time minus server time: with the device at 1000 and the server at 940 the offset is
    // 60, and at device time 1010 getServerSeconds gives 950. It must be stored before the clock
    // is announced.
    m_serverOffset = deviceSeconds - stringToInt(field[14]);
    LoginAnnouncer::announce(Part::Clock, parts);

    m_accountId = stringToUInt(field[15]);
    // Friends are the one part held back when their text is empty; the others are announced
    // whatever they hold.
    if (!field[16].empty()) {
        LoginAnnouncer::announce(Part::Friends, parts);
    }
    // The cap comes from the configuration, not from the reply; addExp gives nothing once the
    // level reaches it.
    m_maxLevel = GlobalConfig::getInstance()->getIntValue("maxPlayerLevel");

    GeneralStateStore::getInstance()->initDetails(field[17]);
    LoginAnnouncer::announce(Part::Generals, parts);

    m_powerBuyCount = stringToInt(field[18]);
    m_curEventPoints = stringToInt(field[21]);

    CStrategyConfig* strategies = CStrategyConfig::getInstance();
    strategies->initStrategies(field[23]);
    strategies->initCounselor(field[24]);

    // A trailing "," reads as one more group, 0: "3,7," finishes 3, 7 and 0.
    m_finishedGuideSteps = field[25].empty() ? std::vector<int>() : splitToInts(field[25], ",");
    initPokerPatternCount(field[26]);
    LoginAnnouncer::announce(Part::Tasks, parts);

    // The level is taken as sent and not worked out from the points, so setVipPoints is not used
    // here.
    m_vipLevel = stringToInt(field[28]);
    m_vipPoints = stringToInt(field[29]);
    m_totalRecharge = stringToInt(field[30]);
    LoginAnnouncer::announce(Part::Events, parts);

    m_mintCount = stringToInt(field[33]);
    m_renamed = stringToInt(field[34]) != 0;
    m_weekBattleCount = stringToInt(field[35]);
    m_weekBattleBuyCount = stringToInt(field[36]);

    // This goes last, when every field above is stored, so its listeners can read the whole
    // record.
    LoginAnnouncer::announce(Part::Read, parts);
    return true;
}

// A count's position in the list is its key: "4,0,7" stands for 0 → 4, 1 → 0 and 2 → 7. A list
// shorter than the minimum changes nothing and registers no observer.
void DB_User::initPokerPatternCount(const std::string& counts) {
    const std::vector<int> numbers = patternNumbers(counts);
    if (numbers.size() < kMinPokerPatterns) {
        return;
    }
    for (size_t index = 0; index < numbers.size(); ++index) {
        // try_emplace leaves a key that is already there alone, so a later login adds new
        // positions but does not replace counts already held.
        m_pokerPatterns.try_emplace(static_cast<int>(index), numbers[index]);
    }
    // One observer for the whole run, however many logins follow; it finds the record afresh at each push.
    if (!m_pokerPatternObserved) {
        m_pokerPatternObserved = PushManager::getInstance()->addHandler(
                                     kPokerPatternPushKey,
                                     [](const PushObserverInfo&, std::string payload) {
                                         DB_User::getInstance()->onPokerPatternPush(payload);
                                     },
                                     true) != 0;
    }
}

// The payload is a pattern and its new count: "3,12" sets pattern 3 to 12 and does not add 12. Any
// other number of values is ignored, and so is a pattern the login did not list, so pushes never
// enlarge the map.
void DB_User::onPokerPatternPush(const std::string& payload) {
    const std::vector<int> numbers = patternNumbers(payload);
    if (numbers.size() != 2) {
        return;
    }
    const auto entry = m_pokerPatterns.find(numbers[0]);
    if (entry != m_pokerPatterns.end()) {
        entry->second = numbers[1];
    }
}
