// Stamina, experience and levels, and the account updates that server replies announce.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Classes/base/GlobalConfig.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/AccountLevelRules.h"
#include "Classes/data/AccountLevelTable.h"
#include "Classes/data/AnalyticsAgent.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CEquip.h"
#include "Classes/data/CExchangeManager.h"
#include "Classes/data/CStrategyConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/GeneralInfoKeeper.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/VipLevelTable.h"
#include "Classes/net/WebEvent.h"
#include "engine/GxDirector.h"
#include "engine/base/GxLog.h"
#include "engine/services/GxClock.h"
#include "engine/services/GxNotificationCenter.h"

namespace {

// setVipPoints climbs no further than this, even if the table has a row beyond it.
constexpr int kTopVipLevel = 15;

// Every event the record applies. 100 (no rank in the running event) changes nothing, but is heard.
constexpr int kHeardEvents[] = {
    kWebEventPowerBought,      kWebEventRecharged,       kWebEventGeneralTrained,
    kWebEventGeneralPromoted,  kWebEventRarityRaised,    kWebEventEquipmentPutOn,
    kWebEventCounselorChanged, kWebEventStrategiesSaved, CExchangeManager::kEventItemsObtained,
    kWebEventNoEventRank,
};

// Reasons the generals' information is told of.
enum GeneralChange : int {
    // Each reason travels with a general's id through tellGeneralInfo or the keeper; the exchange
    // and account level reasons go with id 0, as they name no single general.
    kChangeTrained = 1,
    kChangeRarity = 2,
    kChangePromoted = 3,
    kChangeEquipped = 4,
    kChangeExchanged = 5,
    kChangeAccountLevel = 6,
};

// No object goes with the notice, so observers have to read the new values from the record itself.
// Store them before calling this.
void post(const char* name) {
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(name, nullptr);
}

// The "#" fields 1 to count of a reply body, each read by its leading number; nothing, and the reason
// logged (never the body), when one is missing or does not start with a number.
std::optional<std::vector<int>> readNumbers(const std::string& body, size_t count, const char* handler) {
    const std::vector<std::string> fields = splitString(body, "#");
    // One place more than count, so that an index here equals the field's number in the body:
    // "x#120#30" with count 2 gives {0, 120, 30}. Place 0 stays unused.
    std::vector<int> numbers(count + 1, 0);
    for (size_t i = 1; i <= count; ++i) {
        // The size test comes first, which keeps a short body from being read past its end.
        if (i >= fields.size() || !parseLeadingInt(fields[i], numbers[i])) {
            gx::GxLog("DB_User: %s skipped a reply without number %zu", handler, i);
            // It is all or nothing: a handler gets every number it asked for or returns before
            // changing the account.
            return std::nullopt;
        }
    }
    return numbers;
}

}  // namespace

// An event needs both an entry in the list and a case in onEvent to have an effect.
DB_User::DB_User() {
    for (const int eventId : kHeardEvents) {
        addListener(eventId, this);
    }
}

void DB_User::postUserInfoChanged() {
    post(kUserInfoChanged);
}

// The time follows the device clock from the login on, so changing that clock during play shifts
// this result by the same amount.
int64_t DB_User::getServerSeconds() const {
    const gx::gxTimeval now = gx::GxDirector::sharedDirector()->getClock()->now();
    return static_cast<int64_t>(now.tv_sec) - m_serverOffset;
}

// Stamina

int DB_User::getPower() {
    // Recovery is credited before the value is read, so this getter can change the stamina and
    // post a notice.
    recoverPowerOffline();
    return m_power;
}

// The value is stored as given: it is not held to the maximum, and the recovery moment stays where
// it was.
void DB_User::setPower(int power) {
    m_power = power;
    postUserInfoChanged();
}

int DB_User::subtractPower(int amount) {
    // The difference is taken in double, which holds it exactly where int could overflow, and is
    // then limited to the int range. It may go below zero: 3 less 5 is -2.
    m_power = saturatingInt(static_cast<double>(m_power) - amount);
    postUserInfoChanged();
    return m_power;
}

// Mode 1 may lift the stamina above its maximum; any other mode only fills up to it, so 95 of 100
// plus 10 gives 100. When a filling call finds the stamina full, it returns without a notice and
// without moving the recovery moment.
int DB_User::addPower(int amount, int mode) {
    if (mode == 1) {
        m_power = saturatingSum(m_power, amount);
    } else {
        if (m_power >= m_maxPower) {
            return m_power;
        }
        m_power = std::min(m_maxPower, saturatingSum(m_power, amount));
    }
    // Before the notice: a panel that reads the stamina again from its observer finds no period to credit.
    m_lastPowerRecovery = getServerSeconds();
    postUserInfoChanged();
    return m_power;
}

// The result is the amount the elapsed time is worth, before addPower caps it, so it can be more
// than was really added.
int DB_User::recoverPowerOffline() {
    const int period = GlobalConfig::getInstance()->getIntValue("secondsPerRegularPowerRecovery");
    const int value = GlobalConfig::getInstance()->getIntValue("regularPowerRecoveryValue");
    // A period of 0 or less switches recovery off and keeps the division below from dividing by
    // zero.
    if (period <= 0) {
        return 0;
    }
    // Only whole periods count: 750 seconds at a period of 300 make 2. The product is formed in
    // double and limited to int, so a very long absence cannot overflow it.
    const int64_t periods = (getServerSeconds() - m_lastPowerRecovery) / period;
    const int regained = saturatingInt(static_cast<double>(value) * static_cast<double>(periods));
    // Less than one period gives 0, and the recovery moment is then left alone so that the time
    // goes on adding up.
    if (regained >= 1) {
        addPower(regained, 0);
    }
    return regained;
}

// Experience and levels

int64_t DB_User::getExpForLevel(int level) const {
    const AccountLevelRecord* row = AccountLevelTable::getInstance()->find(level);
    // A level without a row reads as 0, the same as a row that asks for nothing.
    return row ? row->getExp() : 0;
}

int64_t DB_User::addExp(int64_t amount) {
    // At the top level the gain is dropped without a notice.
    if (m_level >= m_maxLevel) {
        return m_exp;
    }
    const ExpGain gain = gainExp(m_level, m_exp, amount, getExpToNextLevel(), m_maxLevel);
    // Both results are stored before onLevelUp, which reads the new level from the record.
    m_exp = gain.exp;
    m_level = gain.level;
    if (gain.levelledUp) {
        onLevelUp();
    }
    postUserInfoChanged();
    return m_exp;
}

// The stamina and its maximum are noted before levelUpStamina's results replace them, and again
// afterwards, so the information holds both sides of the change. Moving the assignments up would
// make the two sides equal.
void DB_User::onLevelUp() {
    m_levelUpInfo.levelBefore = m_level - 1;
    m_levelUpInfo.levelAfter = m_level;
    m_levelUpInfo.powerBefore = m_power;
    m_levelUpInfo.maxPowerBefore = m_maxPower;
    const GlobalConfig* config = GlobalConfig::getInstance();
    const LevelUpStamina stamina = levelUpStamina(m_level, m_power, config->getIntValue("baseMaxPower"),
                                                  config->getIntValue("baseLvUpPower"));
    m_maxPower = stamina.maxPower;
    m_power = stamina.power;
    m_levelUpInfo.powerAfter = m_power;
    m_levelUpInfo.maxPowerAfter = m_maxPower;
    postEmptyEvent(kEventLevelUp);
    m_levelUpPending = true;
    tellGeneralInfo(0, kChangeAccountLevel);
    analyticsLevelUp(m_level);
}

// The information is handed out once; a second call gets nothing until the next level-up. There is
// room for one, so a level-up that is not fetched is overwritten by the following one.
std::optional<DB_User::LevelUpInfo> DB_User::takeLevelUpInfo() {
    if (!m_levelUpPending) {
        return std::nullopt;
    }
    m_levelUpPending = false;
    return m_levelUpInfo;
}

// Money and VIP

void DB_User::setMoney(int money) {
    m_money = money;
    postUserInfoChanged();
}

void DB_User::addMoney(int money) {
    // The sum stops at the int limits instead of wrapping round, and setMoney posts the single
    // notice.
    setMoney(saturatingSum(m_money, money));
}

// The climb starts from the present level, and each row holds the points needed to leave its
// level. If level 0 needs 100 and level 1 needs 300, 150 points lead from 0 to 1. Too few points
// do not lower the level, a missing row ends the climb, and no notice is posted here.
void DB_User::setVipPoints(int points) {
    m_vipPoints = points;
    int level = m_vipLevel;
    for (const CVipLevel* row = VipLevelTable::getInstance()->find(level);
         row && points >= row->getNeedPoint(); row = VipLevelTable::getInstance()->find(level)) {
        if (level >= kTopVipLevel) {
            level = kTopVipLevel;
            break;
        }
        ++level;
    }
    m_vipLevel = level;
}

int DB_User::getVipPowerBuyLimit() const {
    const CVipLevel* row = VipLevelTable::getInstance()->find(m_vipLevel);
    // A VIP level without a row allows no purchases.
    return row ? row->getBuyEn() : 0;
}

// Account updates of server replies

void DB_User::onEvent(int eventId, std::string payload) {
    switch (eventId) {
        case kWebEventPowerBought:
            onPowerBought(payload);
            break;
        case kWebEventRecharged:
            onRecharge(payload);
            break;
        case kWebEventGeneralTrained:
            onGeneralTrained(payload);
            break;
        case kWebEventGeneralPromoted:
            onGeneralPromoted(payload);
            break;
        case kWebEventRarityRaised:
            onRarityUp(payload);
            break;
        case kWebEventEquipmentPutOn:
            onEquipPutOn(payload);
            break;
        case kWebEventCounselorChanged:
            onCounselorChanged(payload);
            break;
        case kWebEventStrategiesSaved:
            onStrategyChanged(payload);
            break;
        case CExchangeManager::kEventItemsObtained:
            onExchangeApplied(payload);
            break;
        // The event without a rank ends up here and leaves the record unchanged.
        default:
            break;
    }
}

// The body carries the new stamina, gems and purchase count as totals, so they replace the old
// values and nothing is added up here.
void DB_User::onPowerBought(const std::string& body) {
    const auto numbers = readNumbers(body, 3, "the stamina purchase");
    if (!numbers) {
        return;
    }
    m_power = (*numbers)[1];
    // The old gems are kept because the reply does not state the price: 500 before and 450 after
    // are reported as 50 spent.
    const int gemsBefore = m_gems;
    m_gems = (*numbers)[2];
    analyticsPurchase("购买体力", "宝石", saturatingInt(static_cast<double>(gemsBefore) - m_gems), m_gems);
    m_powerBuyCount = (*numbers)[3];
    postUserInfoChanged();
}

void DB_User::onRecharge(const std::string& body) {
    const auto numbers = readNumbers(body, 3, "the recharge");
    if (!numbers) {
        return;
    }
    m_gems = (*numbers)[1];
    postUserInfoChanged();
    // This works out a level from the points, and the next line replaces it with the one the
    // server sent. The two must stay in this order for the server's level to stand.
    setVipPoints((*numbers)[2]);
    m_vipLevel = (*numbers)[3];
    // The VIP notices wait until points and level are both stored.
    post("VipLevelChange");
    postEmptyEvent(kEventVipRecharged);
    post("SYSTEM_RECHARGE_SUCCESS");
}

void DB_User::onGeneralTrained(const std::string& body) {
    const auto numbers = readNumbers(body, 3, "the training");
    if (!numbers) {
        return;
    }
    const int generalId = (*numbers)[2];
    // The level goes into the store before tellGeneralInfo announces the training. The first
    // number is the money left, not the price.
    GeneralStateStore::getInstance()->setLevel(generalId, (*numbers)[3]);
    m_money = (*numbers)[1];
    postUserInfoChanged();
    tellGeneralInfo(generalId, kChangeTrained);
}

void DB_User::onGeneralPromoted(const std::string& body) {
    const auto numbers = readNumbers(body, 2, "the promotion");
    if (!numbers) {
        return;
    }
    const int generalId = (*numbers)[1];
    GeneralStateStore* store = GeneralStateStore::getInstance();
    store->setGrade(generalId, (*numbers)[2]);
    // A promotion empties the general's equipment slots. Grade and slots both change before the
    // information is told, so it is not announced half done; nothing goes back into the bag here.
    store->clearEquipSlots(generalId);
    tellGeneralInfo(generalId, kChangePromoted);
}

void DB_User::onRarityUp(const std::string& body) {
    const auto numbers = readNumbers(body, 2, "the rarity rise");
    if (!numbers) {
        return;
    }
    const int generalId = (*numbers)[1];
    const int rarity = (*numbers)[2];
    GeneralInfoKeeper* keeper = GeneralInfoKeeper::installed();
    GeneralInfoKeeper::Figures figures;
    // The figures have to be read before setRarity, as they give the rarity and the fragment price
    // from before the rise. Without them the whole reply is dropped, and neither bag nor store
    // changes.
    if (!keeper || !keeper->figuresOf(generalId, figures)) {
        gx::GxLog("DB_User: the rarity rise of general %d, who has no information, was skipped", generalId);
        return;
    }
    // No count (-1) at the top rarity: taking it would add a fragment.
    if (figures.rarity < rarity && figures.fragmentsToBreak > 0) {
        // Fragments are taken only for a real rise, so a repeated reply naming a rarity the
        // general already has costs nothing.
        BagManager::getInstance()->removeItem(figures.fragmentId, figures.fragmentsToBreak);
    }
    GeneralStateStore::getInstance()->setRarity(generalId, rarity);
    tellGeneralInfo(generalId, kChangeRarity);
}

void DB_User::onEquipPutOn(const std::string& body) {
    const auto numbers = readNumbers(body, 3, "the equipment change");
    if (!numbers) {
        return;
    }
    const int generalId = (*numbers)[1];
    const int equipId = (*numbers)[2];
    const int slot = (*numbers)[3];
    const CItem* item = ItemTable::getInstance()->find(equipId);
    // The item is checked before the bag is touched, so an unknown id or an item of another kind
    // takes nothing away.
    const CEquip* equip = item ? item->asEquip() : nullptr;
    if (!equip) {
        gx::GxLog("DB_User: the equipment change naming item %d, which is no equipment, was skipped",
                  equipId);
        return;
    }
    BagManager::getInstance()->removeItem(equipId, 1);
    // The totals are read once, so the store and the keeper work with the same three values.
    const GeneralInfoKeeper::EquipGain gain{generalId, slot, equip->getTotalAtk(), equip->getTotalDef(),
                                            equip->getTotalHp()};
    GeneralStateStore::getInstance()->putOnEquip(generalId, slot, gain.attack, gain.defence, gain.hitPoints);
    // With no keeper installed the store is still updated; only the telling is left out.
    if (GeneralInfoKeeper* keeper = GeneralInfoKeeper::installed()) {
        keeper->equipped(gain, kChangeEquipped);
    }
}

void DB_User::onCounselorChanged(const std::string& body) {
    const auto numbers = readNumbers(body, 1, "the counsellor change");
    if (!numbers) {
        return;
    }
    CStrategyConfig::getInstance()->changeCounselor((*numbers)[1]);
    postEmptyEvent(kEventCounselorApplied);
}

void DB_User::onStrategyChanged(const std::string& body) {
    // The setup entry is read by the configuration; its counsellor id must be there.
    if (!readNumbers(body, 1, "the strategy change")) {
        return;
    }
    // Index 1 exists because readNumbers has just found a number there. The field goes on as text,
    // since that number is only its beginning.
    CStrategyConfig::getInstance()->changeStrategy(splitString(body, "#")[1]);
    postEmptyEvent(kEventStrategiesApplied);
}

void DB_User::onExchangeApplied(const std::string& text) {
    // The text is not read: general id 0 goes out with the exchange reason, whatever was obtained.
    tellGeneralInfo(0, kChangeExchanged);
}
