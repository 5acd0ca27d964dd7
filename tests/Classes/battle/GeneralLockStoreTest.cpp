/*
 * Sets lock marks through the shared store and checks them twice, in memory and in the user
 * defaults file, so that a mark accepted but never saved is noticed. Marks run from 0 to 3 and
 * indices from 0 to 9.
 */
#include "Classes/battle/GeneralLockStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/files/GxDefaultsStore.h"
#include "engine/platform/linux/GxDefaultsFile.h"
#include "tests/Classes/data/CardTablesTest.h"

namespace {

class GeneralLockStoreTest : public CardTablesTest {
protected:
    static GeneralLockStore* locks() { return GeneralLockStore::getInstance(); }

    // What the user defaults have written to disk under "GeneralLock" + index.
    static std::optional<int> onDisk(int index) {
        // A new store opened on the same file sees what was flushed, not what the running defaults
        // still hold in memory.
        gx::GxDefaultsStore disk(gx::GxDefaultsFile::getPath());
        return disk.integerForKey("GeneralLock" + std::to_string(index));
    }
};

TEST_F(GeneralLockStoreTest, EachAcceptedMarkIsWrittenThroughAndFlushed) {
    EXPECT_EQ(locks()->getLock(0), 0) << "the keys are not read back";
    EXPECT_TRUE(locks()->setLock(9, 3));
    EXPECT_EQ(locks()->getLock(9), 3);
    EXPECT_EQ(onDisk(9), 3) << "flushed at once under GeneralLock9";

    EXPECT_TRUE(locks()->setLock(0, 2));
    EXPECT_EQ(onDisk(0), 2);
    // Mark 0 is written as a value; the key is not removed.
    EXPECT_TRUE(locks()->setLock(0, 0));
    EXPECT_EQ(onDisk(0), 0);
}

TEST_F(GeneralLockStoreTest, AValueAbove3OrAnIndexAbove9ChangesNothing) {
    struct Case {
        unsigned int index;
        unsigned int value;
    };
    // 0xFFFFFFFF is what -1 becomes as an unsigned number, so one upper limit also refuses
    // negative input.
    for (const Case& c : {Case{0, 4}, Case{10, 2}, Case{9, 0xFFFFFFFFu}, Case{0xFFFFFFFFu, 1}}) {
        SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.value));
        EXPECT_FALSE(locks()->setLock(c.index, c.value));
    }
    EXPECT_EQ(locks()->getLock(0), 0);
    EXPECT_EQ(locks()->getLock(9), 0);
    EXPECT_EQ(onDisk(0), std::nullopt) << "nothing written";
    EXPECT_EQ(onDisk(10), std::nullopt);
    EXPECT_EQ(locks()->getLock(10), -1);
    EXPECT_EQ(locks()->getLock(0xFFFFFFFFu), -1);
}

}  // namespace
