#include "Classes/localserver/DemoAccounts.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/localserver/FakeGameServer.h"
#include "tests/support/GxTempDir.h"

namespace {

using gx::test::gxExists;
using gx::test::gxReadFile;
using gx::test::GxTempDir;

// Login data of 18 fields: the name, copper 500 (also item 10), gems 80 (also item 80), a fragment and a
// general with his details.
constexpr const char* kLogin =
    "1#0%主公%3%0%500%80%0%40%40%10,500#80,80#310001,12#110001,1%0%%%{now}%{now}%10001%%"
    "110001,2,0,0,0,0,0,0,0,0,0,3";

DemoAccounts::Source demoSource(int* asked = nullptr) {
    return [asked](const std::string& action, const std::string& account) -> std::string {
        if (asked) {
            ++*asked;
        }
        if (account != "10001") {
            return {};
        }
        if (action == DemoAccounts::kLoginAction) {
            return kLogin;
        }
        return action == DemoAccounts::kExploreAction ? "1#" + std::to_string(std::time(nullptr) + 300) : "";
    };
}

std::string gemsOf(DemoAccounts& accounts) {
    return accounts.update("10001",
                           [](DemoAccounts::Account& account) { return std::to_string(account.gems()); });
}

TEST(DemoAccountsTest, BalancesAndItemsAreOneStateThatTheLoginTells) {
    DemoAccounts accounts(demoSource(), std::string(GX_RES_DIR) + "/Data/");
    accounts.update("10001", [&accounts](DemoAccounts::Account& account) {
        account.setGems(account.gems() - 30);
        accounts.credit(account, DemoAccounts::kCopperId, 1200);
        accounts.credit(account, 310001, -12);
        accounts.credit(account, 5001, 3);
        accounts.credit(account, 110006, 1);  // a general card: owned once, at the table's grade and rarity
        accounts.credit(account, 110006, 1);
        return 0;
    });
    const std::string login = accounts.loginReply("10001");
    EXPECT_EQ(login.rfind("1#0%主公%3%0%1700%50%", 0), 0u) << login;
    EXPECT_NE(login.find("%10,1700#80,50#110001,1#5001,3#110006,1%"), std::string::npos) << login;
    EXPECT_EQ(login.find("310001"), std::string::npos) << login;
    EXPECT_NE(login.find("#110006,1,"), std::string::npos) << login;
    EXPECT_EQ(accounts.loginReply("99999"), "");
}

TEST(DemoAccountsTest, AKeptTextIsFixedWhenFirstAskedFor) {
    int asked = 0;
    DemoAccounts accounts(demoSource(&asked));
    const std::string first = accounts.keptReply("10001", DemoAccounts::kExploreAction);
    const int askedOnce = asked;
    EXPECT_EQ(accounts.keptReply("10001", DemoAccounts::kExploreAction), first);
    EXPECT_EQ(asked, askedOnce);
}

TEST(DemoAccountsTest, ASecondRunOnTheSameFileStartsFromWhatTheFirstLeft) {
    GxTempDir folder;
    const std::string path = folder.path() + "DemoAccounts.txt";
    {
        DemoAccounts first(demoSource());
        EXPECT_TRUE(first.keepIn(path));
        EXPECT_FALSE(gxExists(path));  // nothing changed yet
        first.update("10001", [](DemoAccounts::Account& account) {
            account.setGems(7);
            account.setField(DemoAccounts::kNameField, "曹\t孟德\\");
            account.texts["odd\nname"] = "a\tb";
            return 0;
        });
    }
    EXPECT_EQ(gx::test::gxFileMode(path), 0600);
    DemoAccounts second(demoSource());
    EXPECT_TRUE(second.keepIn(path));
    EXPECT_EQ(gemsOf(second), "7");
    EXPECT_NE(second.loginReply("10001").find("%曹\t孟德\\%"), std::string::npos);
    EXPECT_EQ(
        second.update("10001", [](DemoAccounts::Account& account) { return account.texts["odd\nname"]; }),
        "a\tb");

    DemoAccounts afresh(demoSource());
    EXPECT_TRUE(afresh.keepIn(path, true));
    EXPECT_EQ(gemsOf(afresh), "80");
}

TEST(DemoAccountsTest, ANewDayStartsTheDaysCountsAgain) {
    GxTempDir folder;
    const std::string path = folder.path() + "DemoAccounts.txt";
    {
        DemoAccounts yesterday(demoSource());
        yesterday.keepIn(path);
        yesterday.update("10001", [](DemoAccounts::Account& account) {
            for (const size_t field : {18, 33, 35, 36}) {
                account.setNumber(field, 3);
            }
            account.texts["User/GetEveryDayCount"] = "4,2";
            // Main task 1001 open; daily task 3 counted, 5 untouched, 2 handed in, and 4 handed in when the
            // daily tasks shared the main tasks' record (as a file of an earlier version has it).
            account.setField(27, "1001;3,4#5,0");
            account.texts[DemoAccounts::kDailyTasksHandedInRecord] = "2";
            account.texts["QuestPeer/tasks handed in"] = "4,1001";
            account.texts["day"] = "20000101";
            return 0;
        });
    }
    DemoAccounts today(demoSource());
    today.keepIn(path);
    const std::string login = today.loginReply("10001");
    const std::vector<std::string> fields = splitString(login.substr(2), "%");
    ASSERT_EQ(fields.size(), 37u);
    for (const size_t field : {18, 33, 35, 36}) {
        EXPECT_EQ(fields[field], "0") << field;
    }
    EXPECT_EQ(today.keptReply("10001", "User/GetEveryDayCount"), "1#4,0") << "the days signed stay";
    EXPECT_EQ(fields[27], "1001;2,0#3,0#4,0#5,0") << "every daily task is back, counted from nought";
    EXPECT_EQ(today.update("10001",
                           [](DemoAccounts::Account& account) {
                               return account.texts.count(DemoAccounts::kDailyTasksHandedInRecord);
                           }),
              0u);
    EXPECT_EQ(today.update(
                  "10001",
                  [](DemoAccounts::Account& account) { return account.texts["QuestPeer/tasks handed in"]; }),
              "1001")
        << "the main tasks stay handed in";
}

// The sample configuration: one stamina every 300 seconds, up to the login's maximum (40 here).
TEST(DemoAccountsTest, StaminaComesBackOverTimeUpToItsMaximumAsTheClientReckonsIt) {
    struct Case {
        const char* name;
        int power;
        int64_t secondsSinceRecovery;
        int powerAfter;
        bool recoveryDatedNow;
    };
    const Case cases[] = {
        {"within a period", 10, 299, 10, false},
        {"two periods and a bit", 10, 650, 12, true},
        {"up to the maximum", 10, 300 * 100, 40, true},
        {"at the maximum", 40, 300 * 100, 40, false},
        {"above it, as a purchase leaves it", 120, 300 * 100, 120, false},
    };
    const int64_t now = 1800000000;
    FakeGameServer::setClock(now);
    for (const Case& c : cases) {
        DemoAccounts accounts(demoSource(), std::string(GX_RES_DIR) + "/Data/");
        accounts.update("10001", [&](DemoAccounts::Account& account) {
            account.setNumber(DemoAccounts::kPowerField, c.power);
            account.setNumber(DemoAccounts::kPowerRecoveredField, now - c.secondsSinceRecovery);
            return 0;
        });
        const auto [power, recovered] = accounts.update("10001", [](DemoAccounts::Account& account) {
            return std::make_pair(account.number(DemoAccounts::kPowerField),
                                  account.number(DemoAccounts::kPowerRecoveredField));
        });
        EXPECT_EQ(power, c.powerAfter) << c.name;
        EXPECT_EQ(recovered == now, c.recoveryDatedNow) << c.name;
    }
    FakeGameServer::setClock(0);
}

// The sample tables: level 4 needs 750 more than level 3, "maxPlayerLevel" 80, "baseMaxPower" 50,
// "baseLvUpPower" 10. The login: level 3, no experience, 40 of 40 stamina.
TEST(DemoAccountsTest, RewardsRaiseTheLevelAndTheStaminaAsTheClientsRecordDoes) {
    struct Case {
        const char* name;
        int level;
        int itemId;
        int count;
        // Level, experience, stamina and its maximum after the reward.
        const char* after;
    };
    const Case cases[] = {
        {"short of the next level", 3, DemoAccounts::kExpId, 749, "3 749 40/40"},
        {"the next level", 3, DemoAccounts::kExpId, 750, "4 0 50/53"},
        {"one level a reward", 3, DemoAccounts::kExpId, 5000, "4 4250 50/53"},
        {"level 10 adds 20", 9, DemoAccounts::kExpId, 4950, "10 0 60/59"},
        {"none at the level cap", 80, DemoAccounts::kExpId, 5000, "80 0 40/40"},
        {"stamina past the maximum", 3, DemoAccounts::kPowerId, 30, "3 0 70/40"},
    };
    for (const Case& c : cases) {
        DemoAccounts accounts(demoSource(), std::string(GX_RES_DIR) + "/Data/");
        const std::string after = accounts.update("10001", [&](DemoAccounts::Account& account) {
            account.setNumber(DemoAccounts::kLevelField, c.level);
            accounts.credit(account, c.itemId, c.count);
            return account.field(DemoAccounts::kLevelField) + " " + account.field(DemoAccounts::kExpField) +
                   " " + account.field(DemoAccounts::kPowerField) + "/" +
                   account.field(DemoAccounts::kMaxPowerField);
        });
        EXPECT_EQ(after, c.after) << c.name;
    }
}

TEST(DemoAccountsTest, AFileThatCannotBeReadIsSetAsideAndThePlayersStartAfresh) {
    const char* unreadable[] = {
        "",
        "\x89PNG\r\n",
        "tavrel demo accounts 1\n10001\tlogin\n",                      // a line without its value
        "tavrel demo accounts 1\n10001\tlogin\tA%B\\q\n",              // an unknown escape
        "tavrel demo accounts 1\n10001\tUser/GetExplore\t1#2\n",       // no login data
        "tavrel demo accounts 2\n10001\tlogin\t0%a%1%0%5%5%0%0%0%%0",  // another version
    };
    for (const char* content : unreadable) {
        GxTempDir folder;
        const std::string path = folder.write("DemoAccounts.txt", content);
        DemoAccounts accounts(demoSource());
        testing::internal::CaptureStdout();
        EXPECT_FALSE(accounts.keepIn(path)) << content;
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("set aside as " + path + ".unreadable"), std::string::npos) << log;
        EXPECT_EQ(gxReadFile(path + ".unreadable"), content);
        EXPECT_EQ(gemsOf(accounts), "80") << content;
        accounts.update("10001", [](DemoAccounts::Account& account) {
            account.setGems(1);
            return 0;
        });
        EXPECT_NE(gxReadFile(path).find("10001\tlogin\t"), std::string::npos);
    }
}

}  // namespace
