/*
 * Runs the Linux file helpers, the writable folder and the resource root against the real file
 * system and environment. Disk tests work in a folder of their own and count its entries
 * afterwards, which shows whether an atomic write left its temporary file behind. The writable
 * folder and the resource root are set through static calls, so a path set in one test stays until
 * another call replaces it.
 */
#include "engine/platform/linux/GxFileSystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/linux/GxResourceRoot.h"
#include "engine/platform/linux/GxWritableFolder.h"
#include "tests/support/GxTempDir.h"

namespace gx::test {
namespace {

size_t entriesIn(const std::string& folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

TEST(GxFileSystemTest, AtomicWriteReplacesContentAndMode) {
    GxTempDir temp;
    const std::string path = temp.write("store.plist", "old content");
    ::chmod(path.c_str(), 0644);
    // The file starts as 0644, so finding 0600 afterwards shows that the mode comes from the
    // argument and not from the replaced file.
    ASSERT_TRUE(gxWriteFileAtomically(path, std::string("new"), 0600));
    EXPECT_EQ(gxReadFile(path), "new");
    EXPECT_EQ(gxFileMode(path), 0600);
    EXPECT_EQ(entriesIn(temp.path()), 1u);
}

TEST(GxFileSystemTest, AtomicWriteTakesNamesUpToTheFileSystemsLimit) {
    GxTempDir temp;
    // 255 bytes is the longest name common Linux file systems accept. A temporary name built by
    // adding to the target's name would be too long here, although the target itself is allowed.
    for (const std::string& name : {std::string("short"), std::string(255, 'n'), std::string(".hidden")}) {
        SCOPED_TRACE(name.size());
        const std::string path = temp.path() + name;
        ASSERT_TRUE(gxWriteFileAtomically(path, std::string("content"), 0600));
        EXPECT_EQ(gxReadFile(path), "content");
    }
    EXPECT_EQ(entriesIn(temp.path()), 3u);
}

TEST(GxFileSystemTest, AtomicWriteFailuresLeaveNoTemporaryFile) {
    GxTempDir temp;
    EXPECT_FALSE(gxWriteFileAtomically(temp.path() + "missing/x", std::string("x"), 0600));
    // The path is the folder itself, with no file name after its last slash.
    EXPECT_FALSE(gxWriteFileAtomically(temp.path(), std::string("x"), 0600));
    EXPECT_FALSE(gxWriteFileAtomically("", std::string("x"), 0600));
    // The target is a folder: the rename fails after the temporary file was written.
    std::filesystem::create_directory(temp.path() + "taken");
    EXPECT_FALSE(gxWriteFileAtomically(temp.path() + "taken", std::string("x"), 0600));
    // The one entry is the folder "taken" itself.
    EXPECT_EQ(entriesIn(temp.path()), 1u);
}

TEST(GxFileSystemTest, MakeFoldersAndFolderPaths) {
    GxTempDir temp;
    const std::string deep = temp.path() + "a/b/c";
    EXPECT_TRUE(gxMakeFolders(deep, 0700));
    // Folders that already exist count as success.
    EXPECT_TRUE(gxMakeFolders(deep, 0700));
    EXPECT_EQ(gxFileMode(deep), 0700);
    // A regular file stands where a parent folder is needed.
    EXPECT_FALSE(gxMakeFolders(temp.write("file", "x") + "/under", 0700));

    EXPECT_EQ(gxFolderPath(""), "");
    EXPECT_EQ(gxFolderPath("/x/y"), "/x/y/");
    EXPECT_EQ(gxFolderPath("/x/y/"), "/x/y/");
    EXPECT_EQ(gxFolderPath("rel"), std::filesystem::current_path().string() + "/rel/");
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        // Keeps an unset variable apart from an empty one, so that the destructor removes the
        // first and restores the second.
        m_had = old != nullptr;
        // Copied, because a later setenv may invalidate the pointer getenv returned.
        m_old = old ? old : "";
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { m_had ? ::setenv(m_name, m_old.c_str(), 1) : ::unsetenv(m_name); }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* m_name;
    bool m_had;
    std::string m_old;
};

TEST(GxWritableFolderTest, DefaultsFollowTheDataHomeThenHome) {
    GxTempDir temp;
    {
        ScopedEnv data("XDG_DATA_HOME", (temp.path() + "data").c_str());
        // An empty path selects the default, which depends on the environment, so the variable has
        // to be set first.
        GxWritableFolder::setPath("");
        EXPECT_EQ(GxWritableFolder::getPath(), temp.path() + "data/tavrel/");
        EXPECT_EQ(gxFileMode(temp.path() + "data/tavrel"), 0700);
    }
    {
        // A relative data home does not count, and the default falls through to HOME.
        ScopedEnv data("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", (temp.path() + "home").c_str());
        GxWritableFolder::setPath("");
        EXPECT_EQ(GxWritableFolder::getPath(), temp.path() + "home/.local/share/tavrel/");
    }
    GxWritableFolder::setPath(temp.path() + "set");
    EXPECT_EQ(GxWritableFolder::getPath(), temp.path() + "set/");
    GxWritableFolder::setPath(temp.path() + "unused");
}

TEST(GxResourceRootTest, DefaultsToTheExecutablesFolder) {
    GxResourceRoot::setPath("");
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe").string();
    // The +1 keeps the slash: "/a/b/test" gives "/a/b/".
    EXPECT_EQ(GxResourceRoot::getPath(), executable.substr(0, executable.rfind('/') + 1));
    GxResourceRoot::setPath("/opt/res");
    EXPECT_EQ(GxResourceRoot::getPath(), "/opt/res/");
    GxResourceRoot::setPath("");
}

}  // namespace
}  // namespace gx::test
