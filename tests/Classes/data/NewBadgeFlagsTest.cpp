/*
 * Checks the flags behind the "new" badges: each setter writes its flag to the user defaults under
 * a key of its own, and two summaries are derived from the flags. The formation, general and troop
 * flags feed isArmyNew; the item flag and the ten equipment slots feed isEquipOrItemNew. A restart
 * is imitated by destroying the flags and purging the user defaults, after which load() must run
 * before the stored values show. The flags are a shared instance, so the fixture destroys it after
 * each test.
 */
#include "Classes/data/NewBadgeFlags.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/GxFileSandbox.h"

namespace {

class NewBadgeFlagsTest : public gx::test::GxFileSandbox {
protected:
    void TearDown() override {
        NewBadgeFlags::destroyInstance();
        GxFileSandbox::TearDown();
    }

    static NewBadgeFlags* flags() { return NewBadgeFlags::getInstance(); }

    // What the user defaults hold now, as a fresh store reads them from disk.
    static bool stored(const std::string& key) {
        // Purging drops the values held in memory. Without it a setter that never wrote to disk
        // would still pass.
        gx::GxUserDefault::purgeSharedUserDefault();
        return gx::GxUserDefault::sharedUserDefault()->getBoolForKey(key.c_str(), false);
    }

    // As after a restart: the flags made afresh and loaded from the user defaults on disk.
    static NewBadgeFlags* restarted() {
        // Both singletons must go: flags kept alive would still hold their values, and defaults
        // kept alive would answer from memory.
        NewBadgeFlags::destroyInstance();
        gx::GxUserDefault::purgeSharedUserDefault();
        flags()->load();
        return flags();
    }
};

TEST_F(NewBadgeFlagsTest, EachSetterStoresItsKeyAndUpdatesItsSummary) {
    struct Case {
        std::string key;
        std::function<void(bool)> set;
        std::function<bool()> get;
        bool army;
    };
    std::vector<Case> cases{
        {"FormationNew", [](bool v) { flags()->setFormationNew(v); },
         [] { return flags()->isFormationNew(); }, true},
        {"GeneralNew", [](bool v) { flags()->setGeneralNew(v); }, [] { return flags()->isGeneralNew(); },
         true},
        {"TroopNew", [](bool v) { flags()->setTroopNew(v); }, [] { return flags()->isTroopNew(); }, true},
        {"ItemNew", [](bool v) { flags()->setItemNew(v); }, [] { return flags()->isItemNew(); }, false}};
    for (int slot = 0; slot < NewBadgeFlags::kEquipSlots; ++slot) {
        // The slot is captured by value because the functions run after this loop has ended.
        cases.push_back({"EquipNew" + std::to_string(slot), [slot](bool v) { flags()->setEquipNew(slot, v); },
                         [slot] { return flags()->isEquipNew(slot); }, false});
    }
    // Four single flags and ten equipment slots.
    ASSERT_EQ(cases.size(), 14u);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(c.get());
        c.set(true);
        EXPECT_TRUE(c.get());
        // Each case lowers its flag at the end, so just one flag is up here and the summaries show
        // which group it belongs to.
        EXPECT_EQ(flags()->isArmyNew(), c.army);
        EXPECT_EQ(flags()->isEquipOrItemNew(), !c.army);
        EXPECT_TRUE(stored(c.key));

        c.set(false);
        EXPECT_FALSE(flags()->isArmyNew());
        EXPECT_FALSE(flags()->isEquipOrItemNew());
        EXPECT_FALSE(stored(c.key));
    }
}

TEST_F(NewBadgeFlagsTest, ASummaryStaysWhileAnotherOfItsFlagsIsUp) {
    flags()->setEquipNew(3, true);
    flags()->setItemNew(true);
    // The item flag is still up, so the summary must be worked out from the whole group and not
    // copied from the flag set last.
    flags()->setEquipNew(3, false);
    EXPECT_TRUE(flags()->isEquipOrItemNew());
    flags()->setItemNew(false);
    EXPECT_FALSE(flags()->isEquipOrItemNew());

    flags()->setTroopNew(true);
    flags()->setGeneralNew(true);
    flags()->setTroopNew(false);
    EXPECT_TRUE(flags()->isArmyNew());
    EXPECT_FALSE(flags()->isEquipOrItemNew());
}

TEST_F(NewBadgeFlagsTest, SlotsOutsideZeroToNineChangeNothing) {
    // Slots 0 to 9 exist, so 10 and -1 are the nearest on either side.
    for (const int slot : {10, -1, 1000}) {
        flags()->setEquipNew(slot, true);
        EXPECT_FALSE(flags()->isEquipNew(slot)) << slot;
        EXPECT_FALSE(stored("EquipNew" + std::to_string(slot))) << slot;
    }
    EXPECT_FALSE(flags()->isEquipOrItemNew());
    // Neither the refused setters nor the reads in stored() create the file.
    EXPECT_FALSE(gx::test::gxExists(writable() + "UserDefaults.plist"));
}

TEST_F(NewBadgeFlagsTest, FlagsComeBackAfterARestart) {
    flags()->setGeneralNew(true);
    flags()->setEquipNew(0, true);
    flags()->setEquipNew(9, true);
    flags()->setItemNew(true);
    // Raised and lowered again, so that load() is also checked against a key stored as false.
    flags()->setItemNew(false);

    NewBadgeFlags::destroyInstance();
    gx::GxUserDefault::purgeSharedUserDefault();
    // Made afresh every flag is down until the login loads them.
    EXPECT_FALSE(flags()->isGeneralNew());
    EXPECT_FALSE(flags()->isArmyNew());
    flags()->load();
    EXPECT_TRUE(flags()->isGeneralNew());
    EXPECT_FALSE(flags()->isTroopNew());
    EXPECT_FALSE(flags()->isFormationNew());
    EXPECT_TRUE(flags()->isEquipNew(0));
    EXPECT_FALSE(flags()->isEquipNew(5));
    EXPECT_TRUE(flags()->isEquipNew(9));
    EXPECT_FALSE(flags()->isItemNew());
    EXPECT_TRUE(flags()->isArmyNew());
    EXPECT_TRUE(flags()->isEquipOrItemNew());

    // The legion screen clears the army flags; the next run sees that too.
    flags()->setGeneralNew(false);
    EXPECT_FALSE(restarted()->isArmyNew());
    // The equipment flags stored earlier in this test outlive the second restart, so clearing an
    // army flag touches the other group neither in memory nor on disk.
    EXPECT_TRUE(flags()->isEquipOrItemNew());
}

}  // namespace
