/*
 * Checks the per-account state behind the demo replies. A source supplies an account's first
 * texts, `update` runs a change on it, `credit` books rewards, and `loginReply` and `keptReply`
 * tell the result. With `keepIn` the state also goes through a file, so several tests write with
 * one instance and read with a second. Tests about days and stamina set the fake server's clock,
 * which is static and shared by the whole process, and set it to 0 at their end so that the fixed
 * time does not reach later tests.
 */
#include "Classes/localserver/DemoAccounts.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/localserver/BattlePeer.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/localserver/QuestPeer.h"
#include "tests/support/GxTempDir.h"
#include "tests/support/GxTimeZone.h"

namespace {

using gx::test::gxExists;
using gx::test::gxReadFile;
using gx::test::GxTempDir;
using gx::test::GxTimeZone;

// Login data of 18 fields: the name, copper 500 (also item 10), gems 80 (also item 80), a fragment and a
// general with his details.
constexpr const char* kLogin =
    "1#0%主公%3%0%500%80%0%40%40%10,500#80,80#310001,12#110001,1%0%%%{now}%{now}%10001%%"
    "110001,2,0,0,0,0,0,0,0,0,0,3";

// The source knows account 10001 alone. `asked` is copied into the lambda as a pointer, so the
// counter has to outlive the `DemoAccounts` that holds the source; without it nothing is counted.
DemoAccounts::Source demoSource(int* asked = nullptr) {
    return [asked](const std::string& action, const std::string& account) -> std::string {
        if (asked) {
            ++*asked;
        }
        // An account without any text is an unknown one: this is why `loginReply("99999")` is
        // expected to be empty.
        if (account != "10001") {
            return {};
        }
        if (action == DemoAccounts::kLoginAction) {
            return kLogin;
        }
        // The explore text carries an end time reckoned anew at each call, so asking twice could
        // give two different texts. The test of kept texts relies on the first one being held.
        return action == DemoAccounts::kExploreAction ? "1#" + std::to_string(std::time(nullptr) + 300) : "";
    };
}

// Reads through `update`, so it sees the account as any change would. On an instance that has not
// met the account yet, this is also the first use, which gives the login's 80 gems.
std::string gemsOf(DemoAccounts& accounts) {
    return accounts.update("10001",
                           [](DemoAccounts::Account& account) { return std::to_string(account.gems()); });
}

TEST(DemoAccountsTest, BalancesAndItemsAreOneStateThatTheLoginTells) {
    DemoAccounts accounts(demoSource(), std::string(GX_RES_DIR) + "/Data/");
    accounts.update("10001", [&accounts](DemoAccounts::Account& account) {
        // The gems stand twice in the login, as a field and as item 80. 80 - 30 = 50 must show in
        // both, though only the balance is set here.
        account.setGems(account.gems() - 30);
        // Copper goes the other way, credited as an item: 500 + 1200 = 1700 has to appear in the
        // copper field and as item 10.
        accounts.credit(account, DemoAccounts::kCopperId, 1200);
        // The login holds twelve of 310001, so this brings the count to 0. An item at 0 leaves the
        // bag instead of staying as "310001,0".
        accounts.credit(account, 310001, -12);
        accounts.credit(account, 5001, 3);
        accounts.credit(account, 110006, 1);  // a general card: owned once, at the table's grade and rarity
        accounts.credit(account, 110006, 1);
        return 0;
    });
    const std::string login = accounts.loginReply("10001");
    EXPECT_EQ(login.rfind("1#0%主公%3%0%1700%50%", 0), 0u) << login;
    // The per cent signs at both ends pin the whole bag field: kept items stay in their order, new
    // ones follow in the order credited, and the second credit of general 110006 leaves his count
    // at 1.
    EXPECT_NE(login.find("%10,1700#80,50#110001,1#5001,3#110006,1%"), std::string::npos) << login;
    EXPECT_EQ(login.find("310001"), std::string::npos) << login;
    // A new general also needs an entry in the details field, which is separate from the bag; the
    // "#" shows that it was added after the one for 110001.
    EXPECT_NE(login.find("#110006,1,"), std::string::npos) << login;
    EXPECT_EQ(accounts.loginReply("99999"), "");
}

TEST(DemoAccountsTest, AKeptTextIsFixedWhenFirstAskedFor) {
    int asked = 0;
    DemoAccounts accounts(demoSource(&asked));
    const std::string first = accounts.keptReply("10001", DemoAccounts::kExploreAction);
    // The first call may ask the source more than once, for instance for the login too, so the
    // count is taken here and only has to stay the same afterwards.
    const int askedOnce = asked;
    EXPECT_EQ(accounts.keptReply("10001", DemoAccounts::kExploreAction), first);
    EXPECT_EQ(asked, askedOnce);
}

TEST(DemoAccountsTest, ASecondRunOnTheSameFileStartsFromWhatTheFirstLeft) {
    GxTempDir folder;
    const std::string path = folder.path() + "DemoAccounts.txt";
    {
        DemoAccounts first(demoSource());
        // A missing file is a normal first start and gives true, unlike an empty file, which
        // counts as unreadable in the test of damaged files.
        EXPECT_TRUE(first.keepIn(path));
        EXPECT_FALSE(gxExists(path));  // nothing changed yet
        first.update("10001", [](DemoAccounts::Account& account) {
            account.setGems(7);
            // Tab, line feed and backslash have a meaning in the file: they part the columns, end
            // a line and open an escape. Name, key and value together carry all three, so a
            // missing escape on writing or reading would show.
            account.setField(DemoAccounts::kNameField, "曹\t孟德\\");
            account.texts["odd\nname"] = "a\tb";
            return 0;
        });
    }
    // The file may be read and written by its owner only.
    EXPECT_EQ(gx::test::gxFileMode(path), 0600);
    DemoAccounts second(demoSource());
    EXPECT_TRUE(second.keepIn(path));
    EXPECT_EQ(gemsOf(second), "7");
    EXPECT_NE(second.loginReply("10001").find("%曹\t孟德\\%"), std::string::npos);
    EXPECT_EQ(
        second.update("10001", [](DemoAccounts::Account& account) { return account.texts["odd\nname"]; }),
        "a\tb");

    DemoAccounts afresh(demoSource());
    // With the second argument true the saved 7 gems are passed over, and the account starts from
    // the source's 80 again.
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
            // The counters of one day: stamina bought, mints, week battles and week battles
            // bought. They lie past the 18 fields the login text has, so setting them also extends
            // the login.
            for (const size_t field : {18, 33, 35, 36}) {
                account.setNumber(field, 3);
            }
            // Days signed this month, then claims made today. Only the second number belongs to
            // the day: "4,2" becomes "4,0".
            account.texts["User/GetEveryDayCount"] = "4,2";
            // Main task 1001 open; daily task 3 counted, 5 untouched, 2 handed in, and 4 handed in when the
            // daily tasks shared the main tasks' record (as a file of an earlier version has it).
            account.setField(27, "1001;3,4#5,0");
            account.texts[DemoAccounts::kDailyTasksHandedInRecord] = "2";
            account.texts["QuestPeer/tasks handed in"] = "4,1001";
            // Dating the state to a long past day makes the next instance find a new day without
            // touching the clock. It is set last, after the counts that the new day has to clear.
            account.texts["day"] = "20000101";
            return 0;
        });
    }
    DemoAccounts today(demoSource());
    today.keepIn(path);
    const std::string login = today.loginReply("10001");
    // The first two characters, "1#", are the reply's status and not part of the first field.
    const std::vector<std::string> fields = splitString(login.substr(2), "%");
    ASSERT_EQ(fields.size(), 37u);
    for (const size_t field : {18, 33, 35, 36}) {
        EXPECT_EQ(fields[field], "0") << field;
    }
    EXPECT_EQ(today.keptReply("10001", "User/GetEveryDayCount"), "1#4,0") << "the days signed stay";
    // The part before the semicolon, the open main task, is untouched. After it tasks 2 and 4,
    // which were handed in, return, and the 4 counted for task 3 goes back to 0.
    EXPECT_EQ(fields[27], "1001;2,0#3,0#4,0#5,0") << "every daily task is back, counted from nought";
    EXPECT_EQ(today.update("10001",
                           [](DemoAccounts::Account& account) {
                               return account.texts.count(DemoAccounts::kDailyTasksHandedInRecord);
                           }),
              0u);
    // The shared record "4,1001" loses the daily task 4 and keeps main task 1001, so a main task's
    // reward cannot be had a second time by waiting a day.
    EXPECT_EQ(today.update(
                  "10001",
                  [](DemoAccounts::Account& account) { return account.texts["QuestPeer/tasks handed in"]; }),
              "1001")
        << "the main tasks stay handed in";
}

// The machine's zone far from the server's: its midnight passes without a new day, the server's midnight
// (16:00 UTC) brings one.
TEST(DemoAccountsTest, ADayEndsAtTheServersMidnightNotTheMachines) {
    constexpr int64_t kServerMidnight = 1705334400;  // 2024-01-16 00:00 at the server, 2024-01-15 16:00 UTC
    for (const char* zone : {"UTC", "America/New_York"}) {
        GxTimeZone pinned(zone);
        std::tm fields{};
        fields.tm_year = 2024 - 1900;
        fields.tm_mon = 0;
        fields.tm_mday = 16;
        // -1 leaves it to `mktime` to find out whether daylight saving holds in the pinned zone.
        fields.tm_isdst = -1;
        const int64_t localMidnight = static_cast<int64_t>(std::mktime(&fields));
        // In UTC the machine's midnight comes exactly 8 hours after the server's, in New York 13
        // hours (05:00 UTC). The two moments never coincide, so each case crosses one of them at
        // most after its start.
        ASSERT_GE(localMidnight - kServerMidnight, 8 * 3600)
            << zone << ": the machine's midnight comes later";
        struct Case {
            const char* name;
            int64_t from;
            int64_t to;
            int64_t boughtAfter;
        };
        // Only the first case steps into a new server day and clears the 3 purchases. The third
        // starts at the server's midnight itself, which already belongs to the new day, so 8 or 13
        // hours later it is still the same day.
        const Case cases[] = {
            {"over the server's midnight", kServerMidnight - 1, kServerMidnight, 0},
            {"over the machine's midnight", localMidnight - 1, localMidnight, 3},
            {"from the server's midnight to the machine's", kServerMidnight, localMidnight, 3},
        };
        for (const Case& c : cases) {
            DemoAccounts accounts(demoSource());
            // The clock has to stand at `from` before the account is first used, because the count
            // is to belong to that day; the second `update`, at `to`, is where a change of day is
            // noticed.
            FakeGameServer::setClock(c.from);
            accounts.update("10001", [](DemoAccounts::Account& account) {
                account.setNumber(DemoAccounts::kPowerBoughtField, 3);
                return 0;
            });
            FakeGameServer::setClock(c.to);
            EXPECT_EQ(accounts.update("10001",
                                      [](DemoAccounts::Account& account) {
                                          return account.number(DemoAccounts::kPowerBoughtField);
                                      }),
                      c.boughtAfter)
                << zone << ": " << c.name;
        }
    }
    FakeGameServer::setClock(0);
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
    // 650 seconds hold two whole periods, so 10 becomes 12 and the recovery is dated now, which
    // drops the 50 seconds left over. 299 seconds give nothing and leave the date, so they still
    // count later. 100 periods would give 110 and stop at 40. At or above the maximum neither
    // number changes.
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
        // Stamina is brought up to date when the account is next used, before the given function
        // runs; the earlier `update` only stored the starting values.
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
    // 750 experience lifts level 3 to 4 with 0 left: stamina 40 + 10 = 50, maximum 50 + 3 = 53. Of
    // 5000, 4250 stay, as one reward raises one level at most. Reaching level 10 gives 40 + 20 =
    // 60 stamina and a maximum of 50 + 9 = 59. At level 80 the experience is not even added.
    // Stamina given as a reward may exceed the maximum: 40 + 30 = 70.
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
        // Credit and reading happen in one `update`, so the level, stamina and maximum must
        // already be raised when `credit` returns.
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
        // The log goes to standard output, so capturing has to begin before `keepIn` and end right
        // after it.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(accounts.keepIn(path)) << content;
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("set aside as " + path + ".unreadable"), std::string::npos) << log;
        // The file is moved aside unchanged, so whatever it held can still be looked at.
        EXPECT_EQ(gxReadFile(path + ".unreadable"), content);
        EXPECT_EQ(gemsOf(accounts), "80") << content;
        // Setting the file aside frees its path: the next change must write a new, whole state
        // there. Otherwise the fresh accounts would be lost at the next start.
        accounts.update("10001", [](DemoAccounts::Account& account) {
            account.setGems(1);
            return 0;
        });
        EXPECT_NE(gxReadFile(path).find("10001\tlogin\t"), std::string::npos);
    }
}

// A saved state of the demo login with the login fields changed, and its sign-in counters.
std::string savedState(const std::map<size_t, std::string>& changed, const std::string& signIn = "3,1") {
    std::vector<std::string> login = splitString(std::string(kLogin).substr(2), "%");
    // The login text has 18 fields. Filling up to 37 with empty ones lets a case replace any field
    // up to index 36.
    login.resize(37);
    for (const auto& [field, text] : changed) {
        login[field] = text;
    }
    std::string joined;
    for (const std::string& text : login) {
        // The separator is left out while `joined` is empty, which works because field 0 is "0".
        // An empty field 0 would swallow one separator and shift every later field.
        joined += (joined.empty() ? "" : "%") + text;
    }
    return "tavrel demo accounts 1\n10001\tlogin\t" + joined + "\n10001\tUser/GetEveryDayCount\t" + signIn +
           "\n";
}

// Not a login field: the sign-in counters.
constexpr size_t kSignInCounters = 99;

TEST(DemoAccountsTest, ASavedNumberOutsideTheGamesRangeSetsTheFileAsideNamingTheField) {
    struct Case {
        size_t field;
        const char* text;
        const char* logged;
    };
    // Most values lie just past a bound, as 0 and 81 for the level. 4294967301 is 2^32 + 5: cut to
    // 32 bits it would pass as 5 gems, so the range has to be checked on the full 64-bit number.
    const Case cases[] = {
        {2, "0", "level 0, outside 1 to 80"},
        {2, "81", "level 81, outside 1 to 80"},
        {2, "2147483647", "level 2147483647, outside 1 to 80"},
        {3, "-1", "experience -1, outside 0 to 2147483647"},
        {3, "9223372036854775807", "experience 9223372036854775807, outside"},
        {4, "-1", "copper -1, outside"},
        {4, "2147483648", "copper 2147483648, outside 0 to 2147483647"},
        {5, "-30", "gems -30, outside"},
        {5, "4294967301", "gems 4294967301, outside"},
        {7, "-1", "stamina -1, outside"},
        {8, "2147483648", "maximum stamina 2147483648, outside"},
        {13, "-9223372036854775808", "stamina recovery time -9223372036854775808, outside 0 to 2147483647"},
        {13, "2147483648", "stamina recovery time 2147483648, outside"},
        {18, "-1", "stamina bought today -1, outside"},
        {33, "2147483648", "mints today 2147483648, outside"},
        {35, "-1", "week battles today -1, outside"},
        {36, "-2", "week battles bought today -2, outside"},
        {kSignInCounters, "1073741824,0", "sign-in days 1073741824, outside 0 to 31"},
        {kSignInCounters, "-1,1", "sign-in days -1, outside"},
        {kSignInCounters, "3,3", "sign-in claims today 3, outside 0 to 2"},
    };
    for (const Case& c : cases) {
        GxTempDir folder;
        // The sign-in counters are a text of their own and not a login field, so they take the
        // second argument instead of a place in the map.
        const std::string content =
            c.field == kSignInCounters ? savedState({}, c.text) : savedState({{c.field, c.text}});
        const std::string path = folder.write("DemoAccounts.txt", content);
        // The data folder is needed here: the upper level bound of 80 comes from its tables.
        DemoAccounts accounts(demoSource(), std::string(GX_RES_DIR) + "/Data/");
        testing::internal::CaptureStdout();
        EXPECT_FALSE(accounts.keepIn(path)) << c.text;
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("account 10001's " + std::string(c.logged)), std::string::npos) << log;
        EXPECT_NE(log.find("set aside as " + path + ".unreadable"), std::string::npos) << log;
        EXPECT_EQ(gxReadFile(path + ".unreadable"), content);
        EXPECT_EQ(gemsOf(accounts), "80") << "afresh, for " << c.logged;
    }
}

TEST(DemoAccountsTest, NumbersAtTheEndsOfTheGamesRangeAreRead) {
    GxTempDir folder;
    // Each bound belongs to the range: level 80, the largest experience, 0 gems, recovery time 0,
    // 31 days and 2 claims. The empty field 33 shows that a counter without text is accepted too.
    const std::string path =
        folder.write("DemoAccounts.txt",
                     savedState({{2, "80"}, {3, "2147483647"}, {5, "0"}, {13, "0"}, {33, ""}}, "31,2"));
    DemoAccounts accounts(demoSource(), std::string(GX_RES_DIR) + "/Data/");
    ASSERT_TRUE(accounts.keepIn(path));
    EXPECT_EQ(accounts.loginReply("10001").rfind("1#0%主公%80%2147483647%500%0%", 0), 0u);
    EXPECT_EQ(accounts.keptReply("10001", "User/GetEveryDayCount"), "1#31,2");
}

// The same state read from a file of the bound, refused from one of a byte more before it is read whole: the
// bound is its size, not its content.
TEST(DemoAccountsTest, AFileLargerThanAnyDemoStateIsSetAsideUnread) {
    const std::string state = savedState({{5, "7"}});
    const std::string padding = "10001\tpadding\t";
    for (const size_t size : {DemoAccounts::kMostFileBytes, DemoAccounts::kMostFileBytes + 1}) {
        GxTempDir folder;
        // The filler is what remains after the state, the start of the padding line and its
        // closing line feed (the 1), so the file has exactly `size` bytes. The padding is a valid
        // line of the account, which leaves the size as the only difference between the two files.
        const std::string content =
            state + padding + std::string(size - state.size() - padding.size() - 1, 'x') + "\n";
        const std::string path = folder.write("DemoAccounts.txt", content);
        DemoAccounts accounts(demoSource());
        testing::internal::CaptureStdout();
        const bool read = accounts.keepIn(path);
        const std::string log = testing::internal::GetCapturedStdout();
        if (size == DemoAccounts::kMostFileBytes) {
            EXPECT_TRUE(read) << log;
            EXPECT_EQ(gemsOf(accounts), "7");
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_NE(log.find(path + " is larger than 1048576 bytes; set aside as " + path + ".unreadable"),
                  std::string::npos)
            << log;
        EXPECT_EQ(std::filesystem::file_size(path + ".unreadable"), size);
        EXPECT_EQ(gemsOf(accounts), "80") << "afresh";
    }
}

// The sample login, and a sign-in month whose first day gives three of item 5001, doubled from VIP 1.
DemoAccounts::Source sampleSource() {
    // The account is ignored, so every account gets the same texts.
    return [](const std::string& action, const std::string&) -> std::string {
        if (action == DemoAccounts::kLoginAction) {
            return gxReadFile(std::string(GX_FIXTURES_DIR) + "/login/GetInfo.txt");
        }
        if (action == "User/GetEveryDayView") {
            return "1#5001,3,1,0#5002,1,0,0";
        }
        return action == "User/GetEveryDayCount" ? "1#0,0" : "";
    };
}

// Works for any peer with `answer`. The parameters are taken by value, so the user id can be
// added, and it replaces one that the caller passed.
template <typename Peer>
std::string ask(Peer& peer, const std::string& action, std::map<std::string, std::string> params = {}) {
    FakeGameRequest request;
    request.action = action;
    params["userid"] = "10001";
    request.params = params;
    return peer.answer(request).body;
}

// The numbers a damaged state was seen with, through the requests that counted with them (the sample login:
// level 1, no experience, 25,000 copper, 38 of 50 stamina, stages 10101 to 10103 won, twelve of item
// 5001): nothing overflows, and what is written back is held to the game's range; a level no request
// raises stays as it was.
TEST(DemoAccountsTest, ExtremeStoredNumbersNeitherOverflowNorComeBackWrapped) {
    enum class Request { Login, BattleEnd, Sweep, SignIn, Mint };
    struct Case {
        const char* name;
        std::function<void(DemoAccounts::Account&)> damage;
        Request request;
        // The reply's start, and login fields after it.
        const char* reply;
        std::map<size_t, std::string> after;
    };
    const int64_t now = 1800000000;
    // Each number is chosen so that plain arithmetic would leave 64 or 32 bits: now minus -2^63,
    // 2^63 - 1 plus a reward, 2^30 doubled to 2^31. Sums are held at 2147483647 instead. The
    // sweep's reply ends with level, experience, stamina and copper, here 25,000 + 100 = 25100.
    const Case cases[] = {
        {"stamina recovery time -2^63",
         [](DemoAccounts::Account& account) {
             account.setField(DemoAccounts::kPowerField, "10");
             account.setField(DemoAccounts::kPowerRecoveredField, "-9223372036854775808");
         },
         Request::Login,
         "1#0%主公%1%0%25000%300%0%50%50%",
         {{7, "50"}, {13, std::to_string(now)}}},
        {"level 2147483647",
         [](DemoAccounts::Account& account) { account.setField(2, "2147483647"); },
         Request::BattleEnd,
         "1#0|10#100#0|20#60#0|5001#5#0",
         // Past the top level experience no longer adds up, as the client counts it.
         {{2, "2147483647"}, {3, "0"}}},
        {"level 2147483647",
         [](DemoAccounts::Account& account) { account.setField(2, "2147483647"); },
         Request::Sweep,
         "1#0$1|5#10#100#0|5#20#0#0|5#5001#2#0|5#5002#1#0$2147483647#0#44#25100",
         {{2, "2147483647"}, {3, "0"}, {7, "44"}}},
        {"experience 2^63-1",
         [](DemoAccounts::Account& account) { account.setField(3, "9223372036854775807"); },
         Request::BattleEnd,
         "1#0|10#100#0|20#60#0|5001#5#0",
         {{2, "2"}, {3, "2147483647"}}},
        {"experience 2^63-1",
         [](DemoAccounts::Account& account) { account.setField(3, "9223372036854775807"); },
         Request::Sweep,
         "1#0$1|5#10#100#0|5#20#15#0|",
         {{2, "2"}, {3, "2147483647"}}},
        {"copper 2^63-1",
         [](DemoAccounts::Account& account) { account.setField(4, "9223372036854775807"); },
         Request::Sweep,
         "1#0$1|5#10#100#0|",
         {{4, "2147483647"}}},
        {"a sign-in day's count 2^30, doubled",
         [](DemoAccounts::Account& account) {
             // The day's item is doubled from VIP 1 on, so the account needs that level for 2^30
             // to become 2^31, one more than the largest count.
             account.setField(28, "1");
             account.texts["User/GetEveryDayView"] = "5001,1073741824,1,0";
         },
         Request::SignIn,
         "1#1|0#5001#2147483647#0",
         {}},
        {"mints today 2147483647",
         [](DemoAccounts::Account& account) { account.setField(33, "2147483647"); },
         Request::Mint,
         "0#2",
         {{33, "2147483647"}}},
    };
    const std::string data = std::string(GX_RES_DIR) + "/Data/";
    FakeGameServer::setClock(now);
    for (const Case& c : cases) {
        GxTempDir folder;
        // Both peers and the test hold the same accounts, so what a request changes is what the
        // later login tells.
        auto accounts = std::make_shared<DemoAccounts>(sampleSource(), data);
        accounts->keepIn(folder.path() + "DemoAccounts.txt");
        // The numbers are put in after loading, since `keepIn` would set a file holding them aside
        // and the requests would never meet them.
        accounts->update("10001", [&c](DemoAccounts::Account& account) {
            c.damage(account);
            return 0;
        });
        BattlePeer battle(data, accounts);
        QuestPeer quest(data, accounts);
        std::string reply;
        switch (c.request) {
            case Request::Login:
                reply = accounts->loginReply("10001");
                break;
            case Request::BattleEnd:
                ask(battle, "user/creatbattle_pve1", {{"id", "10101"}});
                // Turns are played until a reply lists the copper reward, the mark of a won
                // battle. The limit of 80 makes a battle that never ends fail the comparison below
                // instead of hanging the test.
                for (int turns = 0; reply.find("|10#") == std::string::npos && turns < 80; ++turns) {
                    reply = ask(battle, "user/battle_pve1", {{"poke", "0,1,2,3,4"}, {"enemy", "0"}});
                }
                // The last turn's reply is replaced on purpose: the expected text is that of the
                // battle's end, when the rewards are booked.
                reply = ask(battle, "user/endbattle");
                break;
            case Request::Sweep:
                reply = ask(battle, "User/MopUp", {{"id", "10101"}, {"count", "1"}});
                break;
            case Request::SignIn:
                reply = ask(quest, "User/GetEveryDay");
                break;
            case Request::Mint:
                reply = ask(quest, "user/GoldToCash", {{"count", "10"}});
                break;
        }
        EXPECT_EQ(reply.rfind(c.reply, 0), 0u) << c.name << ": " << reply;
        const std::vector<std::string> login = splitString(accounts->loginReply("10001").substr(2), "%");
        for (const auto& [field, text] : c.after) {
            EXPECT_EQ(login.at(field), text) << c.name << ", field " << field;
        }
        // Only the sign-in fills item 5001 to the limit: 12 + 2147483647 would overflow and is
        // held at 2147483647. For the other requests the same check makes sure that no count has
        // jumped there.
        EXPECT_EQ(login.at(9).find("5001,2147483647") != std::string::npos, c.request == Request::SignIn)
            << c.name << ": " << login.at(9);
    }
    FakeGameServer::setClock(0);
}
}  // namespace
