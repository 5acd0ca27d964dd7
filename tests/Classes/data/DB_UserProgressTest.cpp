/*
 * Checks how the account record changes stamina, experience, level, money and VIP level, both
 * through direct calls and through web events whose replies are texts split by '#'. The fixture
 * writes small XML tables into a temporary resource directory, drops the configuration singletons
 * so that the tables are read from there, and then attaches two recorders. One writes the
 * account's events and notices into a shared log in the order they come, the other keeps the
 * changes passed on by the general information. Tests set a starting state, clear the log where
 * that setup posts too, act once, and compare values and log. Since the account is a singleton,
 * table-driven tests destroy it before each row where rows must not affect each other.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/base/GlobalConfig.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/AnalyticsAgent.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CExchangeManager.h"
#include "Classes/data/CStrategyConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/net/WebEvent.h"
#include "engine/base/GxSelectors.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "engine/services/GxNotificationCenter.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameLog.h"
#include "tests/support/GeneralChangeRecorder.h"
#include "tests/support/GxTempDir.h"

namespace gx::test {
namespace {

using Log = std::vector<std::string>;

// These ids are repeated as plain text in the table rows and reply bodies below, so a new value
// here has to be changed there as well.
constexpr int kGeneral = 110001;
constexpr int kFragment = 310001;
constexpr int kEquip = 200003;
constexpr int kOrdinary = 5001;

// The game events the account record posts and its notices.
constexpr int kAccountEvents[] = {DB_User::kEventLevelUp, DB_User::kEventCounselorApplied,
                                  DB_User::kEventStrategiesApplied, DB_User::kEventVipRecharged};
// Only the events and notices in these two lists are handed to the log, so an exact comparison of
// the log says nothing about other posts.
constexpr const char* kAccountNotices[] = {DB_User::kUserInfoChanged, "VipLevelChange",
                                           "SYSTEM_RECHARGE_SUCCESS"};

// The account record on the director's manual clock, over tables a test writes: a recovery period of 300 s
// worth 1 stamina, a maximum of 60 at level 1 and 5 stamina a level; every level needs 100 experience up to
// level 30; VIP level v is left at 100 (v + 1) points, up to level 5.
class DB_UserProgressTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GxResourceRoot::setPath(m_root.path());
        // The new root is set before the file cache is purged and the configuration singletons are
        // dropped, so that a later read finds the tables of this test and not those of an earlier
        // one.
        GxFileUtils::purgeFileUtils();
        destroyAllConfigSingletons();
        writeConfig({{"secondsPerRegularPowerRecovery", "300"},
                     {"regularPowerRecoveryValue", "1"},
                     {"baseMaxPower", "60"},
                     {"baseLvUpPower", "5"}});
        std::string levels;
        for (int level = 2; level <= 30; ++level) {
            levels += "<l toLevel=\"" + std::to_string(level) + "\" exp=\"100\"/>";
        }
        writeRows("t_accountLevel.xml", levels);
        std::string vip;
        // Level 0 is left at 100 points, level 1 at 200 and level 5 at 600. BuyEn is the level
        // plus one, so a limit of 3 can only have come from the row of level 2.
        for (int level = 0; level <= 5; ++level) {
            vip += "<v viplv=\"" + std::to_string(level) + "\" needpoint=\"" +
                   std::to_string(100 * (level + 1)) + "\" BuyEn=\"" + std::to_string(level + 1) + "\"/>";
        }
        writeRows("t_vipinfo.xml", vip);
        writeRows("t_iteminfo.xml",
                  "<i itemID=\"200003\" itemType=\"3\" atk=\"30\" def=\"20\" hp=\"100\"/>"
                  "<i itemID=\"310001\" itemType=\"18\"/><i itemID=\"5001\" itemType=\"13\"/>"
                  "<i itemID=\"700001\" itemType=\"19\" ItemValue=\"2,1,3\"/>");
        AnalyticsAgent::getInstance()->forgetRewards();
        // The maximum is put at 20 by hand, well below the 60 of the table, so a test can tell a
        // maximum it was given from one that a level-up worked out. The last recovery is set to
        // the current time, so no stamina is due until a test moves that time back.
        user()->setMaxLevel(80);
        user()->setMaxPower(20);
        user()->setLastPowerRecoveryTime(user()->getServerSeconds());
        // The recorders come last, which keeps the posts of the setup above out of what they
        // record.
        m_accountLog = std::make_unique<GameLog>(kAccountEvents, kAccountNotices, m_log);
        m_generalChanges = std::make_unique<GeneralChangeRecorder>();
    }

    void TearDown() override {
        // Both recorders are released while the fixture's singletons still stand, before the base
        // class tears its part down.
        m_accountLog.reset();
        m_generalChanges.reset();
        AnalyticsAgent::getInstance()->forgetRewards();
        GxResourceRoot::setPath("");
        GameFixture::TearDown();
    }

    // Wraps the rows in a table element and writes the file, replacing one of the same name. A
    // table already loaded is not dropped, so rows have to be written before the first read;
    // writeConfig takes care of this for the global configuration.
    void writeRows(const std::string& name, const std::string& rows) const {
        m_root.write(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<table>" + rows + "</table>\n");
    }

    void writeConfig(const std::vector<std::pair<std::string, std::string>>& values) const {
        std::string rows;
        for (const auto& [key, value] : values) {
            rows += "<item key=\"" + key + "\" value=\"" + value + "\"/>";
        }
        writeRows("globalConfig.xml", rows);
        // Without this the values read earlier would stay in force and the file just written would
        // go unnoticed.
        GlobalConfig::destroyInstance();
    }

    static DB_User* user() { return DB_User::getInstance(); }
    // What the general information fanned out since the recorder was made (SetUp, or a test's restart).
    const std::vector<GeneralChangeRecorder::Change>& generalChanges() const {
        return m_generalChanges->changes();
    }

    int64_t now() const { return user()->getServerSeconds(); }

    GxTempDir m_root;
    // Declared before the recorder that writes into it. Members are destroyed in reverse order, so
    // the log outlives its writer.
    Log m_log;
    std::unique_ptr<GameLog> m_accountLog;
    std::unique_ptr<GeneralChangeRecorder> m_generalChanges;
};

// One row of the stamina test: the state before, one action, and the state after. The number of
// notices covers the action and also the read of the stamina that follows it in the checks.
struct StaminaCase {
    const char* name;
    int period;
    int power;
    // Seconds since the last recovery; negative when the server clock is behind it.
    int64_t elapsed;
    std::function<int(DB_User*)> act;
    int answer;
    int powerAfter;
    // Tells whether the last recovery moves to the present. In rows with 0 seconds elapsed both
    // answers name the same moment, so there the flag decides nothing.
    bool recoveryRestarted;
    int notices;
};

TEST_F(DB_UserProgressTest, StaminaComesBackByWholePeriodsUpToTheMaximum) {
    // Elapsed time is divided by the period and rounded down: 899 / 300 gives 2, so 10 becomes 12,
    // and the remaining 299 s are dropped because the recovery time moves to now. At a full bar
    // that time stays put. Hence spending 5 of 20 after 3000 s leaves 15 with 10 periods due, and
    // the next read fills the bar to 20 again. The second argument of addPower chooses between a
    // reward (1), which may pass the maximum, and recovery (0), which may not.
    const StaminaCase cases[] = {
        {"899 s are two periods; the partial one is lost", 300, 10, 899,
         [](DB_User* u) { return u->getPower(); }, 12, 12, true, 1},
        {"a full bar regains nothing", 300, 20, 3000, [](DB_User* u) { return u->getPower(); }, 20, 20, false,
         0},
        {"the time at the maximum counts once it is left", 300, 20, 3000,
         [](DB_User* u) {
             u->subtractPower(5);
             return u->getPower();
         },
         20, 20, true, 2},
        {"a server clock behind the last recovery", 300, 10, -600, [](DB_User* u) { return u->getPower(); },
         10, 10, false, 0},
        {"a period of 0 regains nothing and divides by nothing", 0, 10, 3000,
         [](DB_User* u) { return u->recoverPowerOffline(); }, 0, 10, false, 0},
        {"a negative period regains nothing", -300, 10, 3000,
         [](DB_User* u) { return u->recoverPowerOffline(); }, 0, 10, false, 0},
        {"recovery answers what the periods were worth", 300, 10, 1500,
         [](DB_User* u) { return u->recoverPowerOffline(); }, 5, 15, true, 1},
        {"a reward goes past the maximum", 300, 15, 0, [](DB_User* u) { return u->addPower(30, 1); }, 45, 45,
         true, 1},
        {"recovery stops at the maximum", 300, 15, 0, [](DB_User* u) { return u->addPower(30, 0); }, 20, 20,
         true, 1},
        {"at the maximum recovery changes nothing", 300, 25, 0, [](DB_User* u) { return u->addPower(3, 0); },
         25, 25, false, 0},
        {"a reward is held to the range of int", 300, 10, 0,
         [](DB_User* u) { return u->addPower(INT_MAX, 1); }, INT_MAX, INT_MAX, true, 1},
        {"subtracting has no lower bound", 300, 3, 0, [](DB_User* u) { return u->subtractPower(5); }, -2, -2,
         false, 1},
    };
    for (const StaminaCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new account for each row, since the stamina and recovery time of the row before would
        // otherwise carry over.
        DB_User::destroyInstance();
        writeConfig({{"secondsPerRegularPowerRecovery", std::to_string(c.period)},
                     {"regularPowerRecoveryValue", "1"}});
        user()->setMaxPower(20);
        user()->setPower(c.power);
        // Kept in a variable because the check below needs the exact old time in the rows where
        // recovery must not restart.
        const int64_t lastRecovery = now() - c.elapsed;
        user()->setLastPowerRecoveryTime(lastRecovery);
        m_log.clear();

        EXPECT_EQ(c.act(user()), c.answer);
        // This read may itself trigger recovery. It has to find nothing more to add, which shows
        // that the action left the recovery time consistent.
        EXPECT_EQ(user()->getPower(), c.powerAfter);
        EXPECT_EQ(user()->getLastPowerRecoveryTime(), c.recoveryRestarted ? now() : lastRecovery);
        EXPECT_EQ(m_log.size(), static_cast<size_t>(c.notices)) << ::testing::PrintToString(m_log);
    }
}

TEST_F(DB_UserProgressTest, APanelReadingTheStaminaOnEveryNoticeStopsAfterOne) {
    // An observer that reads the stamina from inside the notice, as a display would. If the notice
    // went out before the recovery time was moved, the nested read would find the same periods due
    // and post again. The limit of 10 keeps such a failure from recursing without end.
    struct Panel : GxObject {
        void onChange(GxObject*) {
            if (++reads < 10) {
                DB_User::getInstance()->getPower();
            }
        }
        int reads = 0;
    };
    user()->setPower(0);
    // 900 s at 300 s a period are 3 stamina, below the maximum of 20.
    user()->setLastPowerRecoveryTime(now() - 900);
    auto panel = std::make_unique<Panel>();
    GxNotificationCenter::sharedNotificationCenter()->addObserver(panel.get(), gxSelector(&Panel::onChange),
                                                                  DB_User::kUserInfoChanged, nullptr);

    EXPECT_EQ(user()->getPower(), 3);
    EXPECT_EQ(panel->reads, 1);
    // The panel is destroyed at the end of the test, so the notification center must not keep a
    // pointer to it.
    GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(panel.get());
}

TEST_F(DB_UserProgressTest, ExperienceGainsAtMostOneLevelACall) {
    struct Case {
        const char* name;
        int level;
        int maxLevel;
        int64_t exp;
        int64_t amount;
        int64_t expAfter;
        int levelAfter;
        bool posted;
    };
    // Each level needs 100. With 250 gained at level 1, 100 are paid for level 2 and 150 stay,
    // although that would pay for level 3 too; the next call has to do that. The last row would
    // end at 50 if the sum were cut to 32 bits, since 2^32 + 150 would then count as 150.
    const Case cases[] = {
        {"below the need", 1, 80, 20, 30, 50, 1, true},
        {"exactly the need", 1, 80, 20, 80, 0, 2, true},
        {"250 over needs of 100 and 100: one level, the rest stays", 1, 80, 0, 250, 150, 2, true},
        {"at the cap nothing changes", 80, 80, 40, 100, 40, 80, false},
        {"above the cap nothing changes", 81, 80, 40, 100, 40, 81, false},
        {"no row for the next level: the experience adds up, no level", 30, 80, 40, 500, 540, 30, true},
        {"all 64 bits stay", 1, 80, 0, (int64_t{1} << 32) + 150, (int64_t{1} << 32) + 50, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DB_User::destroyInstance();
        user()->setLevel(c.level);
        user()->setMaxLevel(c.maxLevel);
        user()->setExp(c.exp);
        // setLevel posts a notice of its own, which would make the rows that expect silence fail.
        m_log.clear();

        EXPECT_EQ(user()->addExp(c.amount), c.expAfter);
        EXPECT_EQ(user()->getExp(), c.expAfter);
        EXPECT_EQ(user()->getLevel(), c.levelAfter);
        // Only the last entry is compared, because a level-up puts its event in front of the
        // notice.
        EXPECT_EQ(!m_log.empty() && m_log.back() == "note SYSTEM_USERINFO_CHANGE: ", c.posted);
        EXPECT_EQ(user()->hasLevelUpInfo(), c.levelAfter != c.level);
    }
}

TEST_F(DB_UserProgressTest, ALevelUpRaisesTheMaximumAndAddsItsBonus) {
    struct Case {
        int toLevel;
        int maxPower;
        int bonus;
    };
    // The maximum is 60 plus one for each level above the first, so level 10 gives 69. The bonus
    // is the configured 5 at level 2, and 10 or 20 more at levels 10 and 20.
    for (const Case& c : {Case{2, 61, 5}, Case{10, 69, 15}, Case{20, 79, 25}}) {
        SCOPED_TRACE(c.toLevel);
        DB_User::destroyInstance();
        user()->setLevel(c.toLevel - 1);
        user()->setMaxLevel(80);
        // The old maximum of 50 shows two things. The new one is taken from the level and not
        // added to the old, and the bonus is not held to the old one: at level 20 the stamina goes
        // from 40 to 65.
        user()->setMaxPower(50);
        user()->setPower(40);
        user()->setLastPowerRecoveryTime(now());
        m_log.clear();
        // The recorder goes before the manager and a new one is made after it, so each level
        // starts with an empty list of changes.
        m_generalChanges.reset();
        GeneralInfoManager::destroyInstance();
        m_generalChanges = std::make_unique<GeneralChangeRecorder>();

        user()->addExp(100);
        EXPECT_EQ(user()->getLevel(), c.toLevel);
        EXPECT_EQ(user()->getMaxPower(), c.maxPower);
        EXPECT_EQ(user()->getPower(), 40 + c.bonus);
        EXPECT_EQ(m_log, (Log{"event 10005: ", "note SYSTEM_USERINFO_CHANGE: "}));
        // One change with reason 6 and no general, meaning that it is not about a single one.
        EXPECT_EQ(generalChanges(), (std::vector<GeneralChangeRecorder::Change>{{6, nullptr}}));
    }
}

TEST_F(DB_UserProgressTest, ThePopupTakesTheLastLevelUpOnce) {
    user()->setMaxPower(20);
    user()->setPower(10);
    // The first gain leads from level 1 to 2, with stamina 10 to 15 and maximum 20 to 61. The
    // second leads to level 3, 20 and 62. Only the second is kept, so the values before it are
    // those the first one left.
    user()->addExp(100);
    user()->addExp(100);

    ASSERT_TRUE(user()->hasLevelUpInfo());
    const std::optional<DB_User::LevelUpInfo> info = user()->takeLevelUpInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->levelBefore, 2);
    EXPECT_EQ(info->levelAfter, 3);
    EXPECT_EQ(info->powerBefore, 15);
    EXPECT_EQ(info->powerAfter, 20);
    EXPECT_EQ(info->maxPowerBefore, 61);
    EXPECT_EQ(info->maxPowerAfter, 62);
    EXPECT_FALSE(user()->hasLevelUpInfo());
    // Taking the information also clears it, so a second take has to cope with an empty optional.
    EXPECT_FALSE(user()->takeLevelUpInfo().has_value());
}

TEST_F(DB_UserProgressTest, MoneyAndVipPoints) {
    user()->setMoney(INT_MAX - 1);
    user()->addMoney(5);
    EXPECT_EQ(user()->getMoney(), INT_MAX);
    // Compared before the VIP points are touched, since a change of VIP level can add entries of
    // its own.
    EXPECT_EQ(m_log, (Log{"note SYSTEM_USERINFO_CHANGE: ", "note SYSTEM_USERINFO_CHANGE: "}));

    // 250 points pass the 100 of level 0 and the 200 of level 1 but not the 300 of level 2, so the
    // climb ends at 2.
    user()->setVipPoints(250);
    EXPECT_EQ(user()->getVipLevel(), 2);
    EXPECT_EQ(user()->getVipPowerBuyLimit(), 3);
    user()->setVipPoints(10);
    EXPECT_EQ(user()->getVipLevel(), 2) << "the level never falls";
    user()->setVipPoints(5000);
    EXPECT_EQ(user()->getVipLevel(), 6) << "the table ends at 5: level 6 has no row to climb from";
    EXPECT_EQ(user()->getVipPowerBuyLimit(), 0);
}

TEST_F(DB_UserProgressTest, ARechargeSetsTheServersVipLevelAndAnnouncesItInOrder) {
    // The fields after the leading 1 are gems, VIP points and VIP level. 120 points alone would
    // reach level 1, so a result of 2 proves that the level in the reply wins.
    GameListener::postEvent(kWebEventRecharged, "1#500#120#2");
    EXPECT_EQ(user()->getGem(), 500);
    EXPECT_EQ(user()->getVipPoints(), 120);
    EXPECT_EQ(user()->getVipLevel(), 2) << "not the 1 that 120 points give";
    EXPECT_EQ(m_log, (Log{"note SYSTEM_USERINFO_CHANGE: ", "note VipLevelChange: ", "event 10091: ",
                          "note SYSTEM_RECHARGE_SUCCESS: "}));
}

TEST_F(DB_UserProgressTest, AStaminaPurchaseSetsPowerGemsAndCountAndReportsTheGemsSpent) {
    user()->setGem(500);
    m_log.clear();  // setGem posts its own change
    // The stamina of 80 is stored as it comes, above the maximum of 20. The reply carries the gems
    // left, not the price, so the gems spent are the difference to the count held before: 500 -
    // 450 = 50. The old count therefore has to be read before the new one is stored.
    GameListener::postEvent(kWebEventPowerBought, "1#80#450#3");
    EXPECT_EQ(user()->getPower(), 80);
    EXPECT_EQ(user()->getGem(), 450);
    EXPECT_EQ(user()->getPowerBuyCount(), 3);
    EXPECT_EQ(m_log, (Log{"note SYSTEM_USERINFO_CHANGE: "}));
    const auto& purchases = AnalyticsAgent::getInstance()->getRecordedPurchases();
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].item, "购买体力");
    EXPECT_EQ(purchases[0].currency, "宝石");
    EXPECT_EQ(purchases[0].count, 50);
}

TEST_F(DB_UserProgressTest, GeneralRepliesChangeTheStoreAndTellTheGeneralInformation) {
    writeConfig({{"fragsNeededToBreak", "10,20,40,80,160,320"}, {"maxPlayerLevel", "80"}});
    writeRows("t_iteminfo.xml",
              "<i itemID=\"110001\" itemType=\"11\"/>"
              "<i itemID=\"200003\" itemType=\"3\" atk=\"30\" def=\"20\" hp=\"100\"/>"
              "<i itemID=\"310001\" itemType=\"18\" ItemValue=\"110001\"/>");
    // In Equip, '#' separates the grades and ',' the slots: grade 0 has three pieces and grade 1
    // has one.
    writeRows(
        "t_general.xml",
        "<g general_id=\"110001\" Rarity=\"1\" frag=\"310001\" Equip=\"200003,200003,200003#200003\"/>");
    GeneralStateStore* store = GeneralStateStore::getInstance();
    store->addGeneral(kGeneral);
    BagManager::getInstance()->init("200003,2,0#310001,50,0");
    GeneralInfo* info =
        GeneralInfoManager::getInstance()->refresh(kGeneral, GeneralInfoManager::kReasonGeneralObtained);
    ASSERT_NE(info, nullptr);
    // Rarity 1 takes the second entry of fragsNeededToBreak, counted from 0.
    ASSERT_EQ(info->fragmentsToBreak, 20);

    // The same info pointer is used to the end of the test, so each reply has to update that
    // record in place and not replace it.
    GameListener::postEvent(kWebEventGeneralTrained, "1#900#110001#7");
    EXPECT_EQ(store->getLevel(kGeneral), 7);
    EXPECT_EQ(user()->getMoney(), 900);
    EXPECT_EQ(info->level, 7);

    // The last field is the slot, counted from 0. One of the two pieces leaves the bag, and the
    // general gains 30 + 20 + 100 = 150 over the three values.
    GameListener::postEvent(kWebEventEquipmentPutOn, "1#110001#200003#2");
    EXPECT_EQ(BagManager::getInstance()->getItemCount(kEquip), 1);
    EXPECT_EQ(store->getEquipSlotFlags(kGeneral), (std::vector<int>{0, 0, 1, 0, 0}));
    EXPECT_EQ(store->getEquipAtk(kGeneral) + store->getEquipDef(kGeneral) + store->getEquipHp(kGeneral), 150);
    EXPECT_TRUE(info->equips[2].equipped);
    EXPECT_EQ(info->equips[0].ownedCount, 1);
    EXPECT_EQ(info->lastEquip.generalId, kGeneral);
    EXPECT_EQ(info->lastEquip.slot, 2);
    EXPECT_EQ(info->lastEquip.attack, 30);
    EXPECT_EQ(info->lastEquip.defence, 20);
    EXPECT_EQ(info->lastEquip.hitPoints, 100);

    GameListener::postEvent(kWebEventGeneralPromoted, "1#110001#1");
    EXPECT_EQ(store->getGrade(kGeneral), 1);
    // A promotion uses up the pieces put on, so the five slot flags return to 0.
    EXPECT_EQ(store->getEquipSlotFlags(kGeneral), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(info->grade, 1);
    EXPECT_EQ(info->equips.size(), 1u) << "grade 1 asks for one piece";

    GameListener::postEvent(kWebEventRarityRaised, "1#110001#2");
    // Raising the rarity from 1 to 2 costs the 20 fragments known before the change, which leaves
    // 30 of 50.
    EXPECT_EQ(BagManager::getInstance()->getItemCount(kFragment), 30);
    EXPECT_EQ(store->getRarity(kGeneral), 2);
    EXPECT_EQ(info->rarity, 2);
    EXPECT_EQ(info->fragmentCount, 30);
    // A rarity not above the record's takes nothing and is still stored.
    GameListener::postEvent(kWebEventRarityRaised, "1#110001#2");
    EXPECT_EQ(BagManager::getInstance()->getItemCount(kFragment), 30);
    EXPECT_EQ(store->getRarity(kGeneral), 2);
    // At the top rarity no count is known (-1): a higher one from the server adds no fragment.
    store->setRarity(kGeneral, 6);
    // The list of costs has six entries, for rarities 0 to 5, so rarity 6 finds none. Subtracting
    // the -1 unchecked would turn 30 fragments into 31.
    GeneralInfoManager::getInstance()->refresh(kGeneral, GeneralInfoManager::kReasonRarityRaised);
    ASSERT_EQ(info->fragmentsToBreak, -1);
    GameListener::postEvent(kWebEventRarityRaised, "1#110001#7");
    EXPECT_EQ(BagManager::getInstance()->getItemCount(kFragment), 30);

    GameListener::postEvent(CExchangeManager::kEventItemsObtained, "");

    // Seven entries for the seven events posted. The two direct calls of refresh leave none, so it
    // is the handling of the events that passes the change on. The rarity reply that took no
    // fragments is still announced.
    EXPECT_EQ(generalChanges(),
              (std::vector<GeneralChangeRecorder::Change>{
                  {1, info}, {4, info}, {3, info}, {2, info}, {2, info}, {2, info}, {5, nullptr}}));
}

TEST_F(DB_UserProgressTest, CounsellorAndStrategyRepliesGoToTheStrategyConfiguration) {
    GameListener::postEvent(kWebEventCounselorChanged, "1#700001");
    GameListener::postEvent(kWebEventStrategiesSaved, "1#700001,11,0,12");
    const CStrategyConfig* config = CStrategyConfig::getInstance();
    EXPECT_EQ(config->getCounselorId(), 700001);
    // The row of item 700001 holds "2,1,3": two strategies at most, then the kinds of the first
    // two slots. Slots without a kind get -1, and saved slots the reply does not name get 0.
    EXPECT_EQ(config->getMaxStrategyCount(), 2);
    EXPECT_EQ(config->getSlotKinds(), (CStrategyConfig::Slots{1, 3, -1, -1}));
    EXPECT_EQ(config->getStrategySlots(), (CStrategyConfig::Slots{11, 0, 12, 0}));
    EXPECT_EQ(config->getSavedSetup(700001), "700001,11,0,12");
    EXPECT_EQ(m_log, (Log{"event 10079: ", "event 10080: "}));
}

TEST_F(DB_UserProgressTest, RepliesThatCannotBeAppliedChangeNothing) {
    // Values that differ from the defaults and from each other, so a field that is reset or mixed
    // up with another shows.
    user()->setPower(7);
    user()->setGem(9);
    user()->setMoney(11);
    user()->setVipLevel(1);
    GeneralStateStore::getInstance()->addGeneral(kGeneral);
    BagManager::getInstance()->init("200003,2,0#5001,2,0");
    m_log.clear();
    struct Case {
        int eventId;
        const char* body;
    };
    // A reply is applied whole or not at all: in "1#80#gems#3" the 80 could be read, yet the
    // stamina has to stay at 7. No t_general.xml is written here, which is why the general has no
    // information.
    const Case cases[] = {
        {kWebEventPowerBought, "1#"},
        {kWebEventRecharged, "1#"},
        {kWebEventGeneralTrained, "1#"},
        {kWebEventGeneralPromoted, "1#"},
        {kWebEventRarityRaised, "1#"},
        {kWebEventEquipmentPutOn, "1#"},
        {kWebEventCounselorChanged, "1#"},
        {kWebEventStrategiesSaved, "1#"},
        {kWebEventPowerBought, "1#80#gems#3"},
        {kWebEventRecharged, "1#500#120"},
        {kWebEventNoEventRank, "0"},
        // A general without information, and items that are no equipment.
        {kWebEventRarityRaised, "1#110001#3"},
        {kWebEventEquipmentPutOn, "1#110001#5001#2"},
        {kWebEventEquipmentPutOn, "1#110001#4242#2"},
    };
    // The state is not restored between rows, so a change made by one row also fails the rows
    // after it. The first trace reported names the reply to look at.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.eventId) + " " + c.body);
        GameListener::postEvent(c.eventId, c.body);
        EXPECT_EQ(user()->getPower(), 7);
        EXPECT_EQ(user()->getGem(), 9);
        EXPECT_EQ(user()->getMoney(), 11);
        EXPECT_EQ(user()->getVipLevel(), 1);
        EXPECT_EQ(user()->getPowerBuyCount(), 0);
        EXPECT_EQ(GeneralStateStore::getInstance()->getRarity(kGeneral), 0);
        EXPECT_EQ(GeneralStateStore::getInstance()->getEquipSlotFlags(kGeneral), (std::vector<int>(5, 0)));
        EXPECT_EQ(BagManager::getInstance()->getItemCount(kEquip), 2);
        EXPECT_EQ(BagManager::getInstance()->getItemCount(kOrdinary), 2);
        EXPECT_TRUE(generalChanges().empty());
        EXPECT_EQ(CStrategyConfig::getInstance()->getCounselorId(), 0);
        EXPECT_EQ(CStrategyConfig::getInstance()->getSavedSetup(0), "");
        EXPECT_EQ(m_log, Log{});
    }
}

}  // namespace
}  // namespace gx::test
