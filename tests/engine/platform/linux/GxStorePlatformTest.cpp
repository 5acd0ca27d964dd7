/*
 * Checks that a guest token is made on first request, stored under the writable folder and found
 * again there. Each test points the process-wide writable path at one of two temporary folders
 * through use() and then asks for tokens. Switching folders stands in for a different
 * installation, and coming back for a later run.
 */
#include "engine/platform/linux/GxStorePlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxCredentialStore.h"
#include "engine/platform/linux/GxWritableFolder.h"
#include "tests/support/GxTempDir.h"

namespace gx::test {
namespace {

// The guest token of a login without the token setting, per writable folder.
class GxStorePlatformTest : public ::testing::Test {
protected:
    void use(const GxTempDir& folder) {
        GxWritableFolder::setPath(folder.path());
        // Purged after the path has changed, so the file utilities are set up again for the new
        // folder and keep nothing from the last one.
        GxFileUtils::purgeFileUtils();
    }

    void TearDown() override {
        GxWritableFolder::setPath("");
        GxFileUtils::purgeFileUtils();
    }

    GxTempDir m_first;
    GxTempDir m_second;
};

TEST_F(GxStorePlatformTest, AGuestTokenIsMadeOncePerWritableFolderAndKeptPrivately) {
    use(m_first);
    const std::optional<std::string> token = GxStorePlatform::guestToken();
    ASSERT_TRUE(token);
    EXPECT_TRUE(GxStorePlatform::isValidToken(*token));
    EXPECT_EQ(token->rfind("guest-", 0), 0u);
    // Octal 0600: the owner may read and write the file, and nobody else may do either.
    EXPECT_EQ(gxFileMode(GxCredentialStore::getPath()), 0600);
    EXPECT_EQ(GxStorePlatform::guestToken(), token) << "a second run on the same folder";

    use(m_second);
    const std::optional<std::string> fresh = GxStorePlatform::guestToken();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, token) << "a fresh folder, a new guest";

    // Getting the first token back after the second was made shows that it comes from the folder,
    // not from a value held in memory.
    use(m_first);
    EXPECT_EQ(GxStorePlatform::guestToken(), token);
}

TEST_F(GxStorePlatformTest, NoGuestTokenWhereNoneCanBeKept) {
    use(m_first);
    // A folder where the credentials' file would go: nothing can be written there.
    std::filesystem::create_directory(GxCredentialStore::getPath());
    EXPECT_FALSE(GxStorePlatform::guestToken());
}

}  // namespace
}  // namespace gx::test
