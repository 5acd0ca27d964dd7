/*
 * Exercises the folder, remove and copy operations on real files in a temporary folder, comparing
 * the returned result with what is on disk afterwards. The recurring concern is a path or symbolic
 * link that leads out of the folder being worked on: outside() plants a file there, links point at
 * it, and the tests read it again to see that it still says "keep".
 */
#include "extensions/assets/AssetsFileOperations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/GxTempDir.h"

namespace gx::extension::test {
namespace {

namespace fs = std::filesystem;
using gx::test::gxExists;
using gx::test::gxFileMode;
using gx::test::gxReadFile;
using gx::test::GxTempDir;

class AssetsFileOperationsTest : public ::testing::Test {
protected:
    // A folder outside the one the operations work in, with a file that must survive them.
    std::string outside() {
        // m_temp.path() ends in a slash, and so does the returned folder, so callers append a file
        // name directly.
        m_temp.write("outside/keep.txt", "keep");
        return m_temp.path() + "outside/";
    }
    std::string path(const std::string& name) const { return m_temp.path() + name; }

    GxTempDir m_temp;
};

TEST_F(AssetsFileOperationsTest, FoldersAreMadeWithTheirModeAndTheUmaskIsLeftAlone) {
    // The umask belongs to the whole process. 022 takes nothing away from 0700 or 0755, so the
    // modes read back below must be exactly those asked for.
    const mode_t before = ::umask(022);
    // Three results are told apart: 0 for a folder just made, 1 for one that was there already, -1
    // for failure. createDirectory folds the first two into true.
    EXPECT_EQ(ensureDirectory(path("own"), 0700), 0);
    EXPECT_EQ(ensureDirectory(path("own/"), 0700), 1);
    EXPECT_TRUE(createDirectory(path("shared"), 0755));
    EXPECT_TRUE(createDirectory(path("shared"), 0755));
    // Setting the old mask back returns the one in force, which shows whether the calls above
    // changed it.
    EXPECT_EQ(::umask(before), 022);
    EXPECT_EQ(gxFileMode(path("own")), 0700);
    EXPECT_EQ(gxFileMode(path("shared")), 0755);

    m_temp.write("file", "x");
    EXPECT_EQ(ensureDirectory(path("file"), 0755), -1);
    // A missing parent is not made along the way.
    EXPECT_EQ(ensureDirectory(path("missing/inner"), 0755), -1);
    fs::create_directory_symlink(outside(), path("link"));
    // The link leads to a real folder, yet it is refused, so later work cannot land outside.
    EXPECT_EQ(ensureDirectory(path("link"), 0755), -1);
}

TEST_F(AssetsFileOperationsTest, RemovingATreeRemovesLinksInsteadOfFollowingThem) {
    const std::string elsewhere = outside();
    m_temp.write("tree/a/b/c.txt", "c");
    m_temp.write("tree/d.txt", "d");
    fs::create_directory_symlink(elsewhere, path("tree/a/folder-link"));
    fs::create_symlink(elsewhere + "keep.txt", path("tree/file-link"));

    EXPECT_TRUE(removePath(path("tree/")));
    EXPECT_FALSE(gxExists(path("tree")));
    EXPECT_EQ(gxReadFile(elsewhere + "keep.txt"), "keep");

    // A link given as the path goes itself; a missing path is already removed.
    fs::create_directory_symlink(elsewhere, path("top-link"));
    EXPECT_TRUE(removeDirectoryRecursive(path("top-link")));
    // is_symlink looks at the link itself, not at the folder it points to, which still exists.
    EXPECT_FALSE(fs::is_symlink(path("top-link")));
    EXPECT_EQ(gxReadFile(elsewhere + "keep.txt"), "keep");
    EXPECT_TRUE(removePath(path("never-there")));
}

TEST_F(AssetsFileOperationsTest, RemovingInsideAFolderTouchesOnlyWhatIsStrictlyInsideIt) {
    const std::string elsewhere = outside();
    const std::string root = path("root/");
    m_temp.write("root/Update/a.png", "a");
    m_temp.write("root/other.txt", "other");
    fs::create_directory_symlink(elsewhere, path("root/link"));

    struct Case {
        std::string target;
        bool removed;
    };
    // Refused are the root itself, with or without its slash, a folder outside, a path containing
    // "..", even one that ends up inside again, a path through a link, and a relative path.
    // Something already missing counts as removed. The link itself goes last, because the case
    // "link/keep.txt" needs it in place.
    for (const Case& c : {Case{root, false}, Case{path("root"), false}, Case{path("outside/"), false},
                          Case{root + "../outside/", false}, Case{root + "Update/../other.txt", false},
                          Case{root + "link/keep.txt", false}, Case{"relative/", false},
                          Case{root + "missing/deeper/", true}, Case{root + "link", true}}) {
        EXPECT_EQ(removePathInside(root, c.target), c.removed) << c.target;
        EXPECT_EQ(gxReadFile(elsewhere + "keep.txt"), "keep") << c.target;
        EXPECT_EQ(gxReadFile(root + "other.txt"), "other") << c.target;
    }
    // The root may also be given without its trailing slash.
    EXPECT_TRUE(removePathInside(path("root"), root + "Update/"));
    EXPECT_FALSE(gxExists(root + "Update"));
}

TEST_F(AssetsFileOperationsTest, CopyingATreeOverwritesFilesAndKeepsTheOthers) {
    // Both trees have a folder "a" with different files in it, so the copy has to merge folders
    // rather than replace them.
    m_temp.write("from/a/b/c.png", "new c");
    m_temp.write("from/d.txt", "new d");
    fs::create_directory(path("from/empty"));
    m_temp.write("to/d.txt", "old d");
    m_temp.write("to/a/old.png", "old");

    EXPECT_TRUE(copyPath(path("from/"), path("to/")));
    EXPECT_EQ(gxReadFile(path("to/a/b/c.png")), "new c");
    EXPECT_EQ(gxReadFile(path("to/d.txt")), "new d");
    EXPECT_EQ(gxReadFile(path("to/a/old.png")), "old");
    EXPECT_TRUE(fs::is_directory(path("to/empty")));
    // No temporary file is left behind.
    for (const auto& entry : fs::recursive_directory_iterator(path("to"))) {
        // rfind from position 0 can match only at the start of the name, so npos means the name
        // lacks this prefix.
        EXPECT_EQ(entry.path().filename().string().rfind(".gx-", 0), std::string::npos) << entry.path();
    }

    // A plain file source is copied as one file; a missing destination folder is made.
    EXPECT_TRUE(copyPath(path("from/d.txt"), path("single.txt")));
    EXPECT_EQ(gxReadFile(path("single.txt")), "new d");
    // The contents of "a" land directly in "made", not in "made/a".
    EXPECT_TRUE(copyDirectoryRecursive(path("from/a"), path("made")));
    EXPECT_EQ(gxReadFile(path("made/b/c.png")), "new c");
}

TEST_F(AssetsFileOperationsTest, ACopyThatCannotBeCompletedSaysSo) {
    const std::string elsewhere = outside();
    m_temp.write("from/clash", "file");
    // The folder in the way is not empty, and a file does not replace it.
    fs::create_directories(path("to/clash/inner"));
    EXPECT_FALSE(copyPath(path("from"), path("to")));

    // A link where a folder goes is not written through; one where a file goes is replaced.
    m_temp.write("from2/dir/keep.txt", "planted");
    fs::create_directories(path("to2"));
    // Written through this link, "planted" would overwrite the outside keep.txt; the read further
    // down would show it.
    fs::create_directory_symlink(elsewhere, path("to2/dir"));
    EXPECT_FALSE(copyPath(path("from2"), path("to2")));
    m_temp.write("from3/keep.txt", "replaced");
    fs::create_directories(path("to3"));
    fs::create_symlink(elsewhere + "keep.txt", path("to3/keep.txt"));
    EXPECT_TRUE(copyPath(path("from3"), path("to3")));
    EXPECT_FALSE(fs::is_symlink(path("to3/keep.txt")));
    EXPECT_EQ(gxReadFile(path("to3/keep.txt")), "replaced");
    EXPECT_EQ(gxReadFile(elsewhere + "keep.txt"), "keep");

    // Links in the source are not copied.
    fs::create_directories(path("from4"));
    fs::create_symlink(elsewhere + "keep.txt", path("from4/link.txt"));
    // A link in the source makes the copy return false, so the caller learns that the result is
    // incomplete.
    EXPECT_FALSE(copyPath(path("from4"), path("to4")));
    EXPECT_FALSE(gxExists(path("to4/link.txt")));

    EXPECT_FALSE(copyPath("", path("to")));
    EXPECT_FALSE(copyPath(path("from"), ""));
    EXPECT_FALSE(copyPath(path("missing"), path("to")));
}

}  // namespace
}  // namespace gx::extension::test
