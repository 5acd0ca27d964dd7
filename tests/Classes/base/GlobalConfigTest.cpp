/*
 * Puts a globalConfig.xml in place and reads it back through the GlobalConfig singleton, whose
 * values are text that callers split or convert themselves. The file is read once per instance, so
 * each test has to provide it before its first getInstance call. Destroying the instance is what
 * makes a later file visible.
 */
#include "Classes/base/GlobalConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "tests/Classes/data/ConfigFilesTest.h"

namespace {

class GlobalConfigTest : public ConfigFilesTest {
protected:
    // The instance would otherwise carry this test's values into the next one, which expects its
    // own file to be loaded.
    void TearDown() override {
        GlobalConfig::destroyInstance();
        ConfigFilesTest::TearDown();
    }
};

TEST_F(GlobalConfigTest, ReadsEverySettingAsText) {
    useFixtures();
    GlobalConfig* config = GlobalConfig::getInstance();
    EXPECT_EQ(config, GlobalConfig::getInstance());
    EXPECT_EQ(stringToInt(config->getValue("maxPlayerLevel")), 80);
    // A list setting is one comma-separated text; the caller splits it.
    EXPECT_EQ(splitToInts(config->getValue("fragsNeededToBreak"), ","),
              (std::vector<int>{10, 20, 40, 80, 160, 320}));
    EXPECT_EQ(splitString(config->getValue("imageForLoading"), ","),
              (std::vector<std::string>{"loading_bg_1", "loading_bg_2"}));
    EXPECT_EQ(config->getValue("secondsPerRegularPowerRecovery"), "360");
}

TEST_F(GlobalConfigTest, TheSamplePackCarriesTheNumbersTheGameReads) {
    useSamplePack();
    GlobalConfig* config = GlobalConfig::getInstance();
    for (const char* key : {"accountPowerLimit", "buyPowerValue", "secondsPerRegularPowerRecovery",
                            "regularPowerRecoveryValue", "maxPlayerLevel", "baseMaxPower", "baseLvUpPower",
                            "WeeklyEventDailyLimit", "dailyChallengeRefreshPrice"}) {
        // Streams the key, so a failure names the setting that is absent from the pack or not
        // positive.
        EXPECT_GT(stringToInt(config->getValue(key)), 0) << key;
    }
    // Checks just how many costs there are, six as in the fixtures, so the pack may change the
    // amounts.
    EXPECT_EQ(splitToInts(config->getValue("fragsNeededToBreak"), ",").size(), 6u);
}

TEST_F(GlobalConfigTest, SkipsIncompleteRowsAndTheLastValueOfAKeyWins) {
    // Rows are recognised by their attributes, not their element name: both item and setting
    // count. Attribute names are case-sensitive, so Key and Value give no entry. Key "a" appears
    // twice and ends as "2".
    write("globalConfig.xml",
          "<config>"
          "<item key=\"a\" value=\"1\"/>"
          "<setting key=\"b\" value=\" spaced &amp; escaped \"/>"
          "<item key=\"a\" value=\"2\"/>"
          "<item key=\"keyOnly\"/>"
          "<item value=\"valueOnly\"/>"
          "<item key=\"empty\" value=\"\"/>"
          "<item Key=\"c\" Value=\"case counts\"/>"
          "</config>");
    GlobalConfig* config = GlobalConfig::getInstance();
    EXPECT_EQ(config->getValue("a"), "2");
    EXPECT_EQ(config->getValue("b"), " spaced & escaped ");
    // A row lacking either attribute reads the same as an unknown key: empty text, not an error.
    EXPECT_EQ(config->getValue("keyOnly"), "");
    EXPECT_EQ(config->getValue("valueOnly"), "");
    EXPECT_EQ(config->getValue("empty"), "");
    EXPECT_EQ(config->getValue("c"), "");
    EXPECT_EQ(config->getIntValue("a"), 2);
    EXPECT_EQ(config->getIntValue("b"), 0) << "no leading number";
    EXPECT_EQ(config->getIntValue("empty"), 0);
    // Asking for an absent key stores nothing under it: the answer stays the same.
    EXPECT_EQ(config->getValue("absent"), "");
    EXPECT_EQ(config->getValue("absent"), "");
}

TEST_F(GlobalConfigTest, AnUnreadableFileLeavesEveryKeyEmpty) {
    struct Case {
        const char* what;
        const char* bytes;
    };
    // Both broken files hold a readable testCampaigns row with 7 before the fault, so keeping the
    // rows read up to the error would show up as "7". The missing case has to come first, because
    // the later ones leave a file behind.
    for (const Case& c : {Case{"missing", nullptr},
                          Case{"text after the root", "<c><i key=\"testCampaigns\" value=\"7\"/></c>x"},
                          Case{"cut short", "<c><i key=\"testCampaigns\" value=\"7\"/>"}}) {
        if (c.bytes) {
            write("globalConfig.xml", c.bytes);
        }
        GlobalConfig* config = GlobalConfig::getInstance();
        EXPECT_EQ(config->getValue("testCampaigns"), "") << c.what;
        // What the users then read: the campaign list {0} and one empty picture name.
        EXPECT_EQ(splitToInts(config->getValue("testCampaigns"), ","), std::vector<int>{0}) << c.what;
        // Splitting an empty text gives one empty piece rather than an empty list, so users of
        // such a list must expect an element that names nothing.
        EXPECT_EQ(splitString(config->getValue("imageForLoading"), ","), std::vector<std::string>{""})
            << c.what;
        // Makes the next case load its own bytes instead of reading this instance again.
        GlobalConfig::destroyInstance();
    }
}

TEST_F(GlobalConfigTest, LoadsTheFileOnceForTheWholeRun) {
    write("globalConfig.xml", "<c><i key=\"k\" value=\"first\"/></c>");
    EXPECT_EQ(GlobalConfig::getInstance()->getValue("k"), "first");
    // The loaded instance does not notice the new file; its values stay until it is destroyed.
    write("globalConfig.xml", "<c><i key=\"k\" value=\"second\"/></c>");
    EXPECT_EQ(GlobalConfig::getInstance()->getValue("k"), "first");
}

}  // namespace
