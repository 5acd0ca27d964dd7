/*
 * Checks a key and value store kept in a property list inside the writable folder: its
 * permissions, merging writes, and damaged or unwritable files. The store is used through static
 * calls and its path follows GxWritableFolder, so the fixture points that at a fresh temporary
 * folder before each test and resets it after.
 */
#include "engine/platform/linux/GxCredentialStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxWritableFolder.h"
#include "tests/support/GxTempDir.h"

namespace gx::test {
namespace {

class GxCredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override { GxWritableFolder::setPath(m_temp.path()); }
    void TearDown() override {
        GxWritableFolder::setPath("");
        GxFileUtils::purgeFileUtils();
    }

    GxTempDir m_temp;
};

TEST_F(GxCredentialStoreTest, KeepsItemsInAPrivateFileOfItsOwn) {
    EXPECT_EQ(GxCredentialStore::getPath(), m_temp.path() + "Credentials.plist");
    EXPECT_FALSE(GxCredentialStore::stringForKey("userID"));
    ASSERT_TRUE(GxCredentialStore::setStrings({{"userID", "42"}, {"userPassWord", "s3cret"}}));
    EXPECT_EQ(GxCredentialStore::stringForKey("userID"), "42");
    EXPECT_EQ(GxCredentialStore::stringForKey("userPassWord"), "s3cret");

    struct stat info {};
    ASSERT_EQ(::stat(GxCredentialStore::getPath().c_str(), &info), 0);
    // The mask keeps the permission bits; 0600 lets the owner alone read and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_temp.path())) {
        ++files;
    }
    EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

TEST_F(GxCredentialStoreTest, ReadsTheFileAfreshAndReplacesOnlyTheItemsGiven) {
    ASSERT_TRUE(GxCredentialStore::setStrings({{"userID", "42"}, {"userPassWord", "old"}}));
    // One item is given, yet userID survives: a write merges with what the file already holds.
    ASSERT_TRUE(GxCredentialStore::setStrings({{"userPassWord", "new"}}));
    EXPECT_EQ(GxCredentialStore::stringForKey("userID"), "42");
    EXPECT_EQ(GxCredentialStore::stringForKey("userPassWord"), "new");

    // Another writer of the file (a restored backup, say) is seen at the next read.
    std::filesystem::remove(GxCredentialStore::getPath());
    EXPECT_FALSE(GxCredentialStore::stringForKey("userID"));
}

TEST_F(GxCredentialStoreTest, AnUnreadableFileReadsAsEmptyAndIsReplacedByTheNextWrite) {
    // The temporary stream closes at the end of the statement, so the cut-off list is on disk
    // before the read.
    std::ofstream(GxCredentialStore::getPath()) << "<plist><dict><key>userID";
    EXPECT_FALSE(GxCredentialStore::stringForKey("userID"));
    ASSERT_TRUE(GxCredentialStore::setStrings({{"userID", "7"}}));
    EXPECT_EQ(GxCredentialStore::stringForKey("userID"), "7");
}

TEST_F(GxCredentialStoreTest, AWriteThatFailsSaysSo) {
    // The folder path runs through a name that is a regular file, so nothing can be created below
    // it.
    GxWritableFolder::setPath(m_temp.path() + "file/");
    std::ofstream(m_temp.path() + "file") << "not a folder";
    EXPECT_FALSE(GxCredentialStore::setStrings({{"userID", "7"}}));
}

}  // namespace
}  // namespace gx::test
