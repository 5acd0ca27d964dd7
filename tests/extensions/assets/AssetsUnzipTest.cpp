/*
 * Builds zip archives in memory, saves each as package.zip in a temporary folder and unpacks it
 * with unzipPackageInto into out/ beside it. The checks look at the returned bool and at what is
 * then on disk, inside out/ and next to it. Calls within one test share the output folder, so a
 * test that needs an empty start recreates it. The inflated size limit is static in ZipUtils and
 * is put back after each test.
 */
#include "extensions/assets/AssetsUnzip.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/ZipUtils.h"
#include "tests/support/GxTempDir.h"
#include "tests/support/GxZipFiles.h"

namespace gx::extension::test {
namespace {

using gx::test::gxExists;
using gx::test::gxFileMode;
using gx::test::gxReadFile;
using gx::test::GxTempDir;
using gx::test::gxZipArchive;
using gx::test::GxZipEntry;

// The mask can only be read by setting it, so it is zeroed and put back at once. Between the two
// calls the whole process runs without a mask, so no other thread should be creating files then.
int currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<int>(mask);
}

class AssetsUnzipTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory(folder()); }
    void TearDown() override { ZipUtils::setMaxInflatedSize(ZipUtils::kDefaultMaxInflatedSize); }

    std::string folder() const { return m_temp.path() + "out/"; }
    bool unzip(const std::vector<GxZipEntry>& entries) {
        return unzipPackageInto(m_temp.write("package.zip", gxZipArchive(entries)), folder());
    }
    // What the unpacking left in the temporary folder, besides the archive and the output folder.
    std::vector<std::string> strays() const {
        // Only the top level is listed, which is where ../up.txt would land if it were simply
        // joined to out/ and written.
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(m_temp.path())) {
            const std::string name = entry.path().filename().string();
            if (name != "package.zip" && name != "out" && name != "outside") {
                found.push_back(name);
            }
        }
        return found;
    }

    GxTempDir m_temp;
};

TEST_F(AssetsUnzipTest, MakesTheFoldersAboveEachFileWithoutFolderEntries) {
    const std::string picture(3000, 'p');
    ASSERT_TRUE(
        unzip({{"a/b/c.png", picture}, {"a/d.txt", "stored", false}, {"empty/", ""}, {"top.xml", "<x/>"}}));
    EXPECT_EQ(gxReadFile(folder() + "a/b/c.png"), picture);
    EXPECT_EQ(gxReadFile(folder() + "a/d.txt"), "stored");
    EXPECT_EQ(gxReadFile(folder() + "top.xml"), "<x/>");
    EXPECT_TRUE(std::filesystem::is_directory(folder() + "empty"));
    // mkdir applies the umask to the requested mode: a umask of 022 leaves 0755, while 077 leaves
    // 0700.
    EXPECT_EQ(gxFileMode(folder() + "a/b"), 0755 & ~currentUmask());
}

TEST_F(AssetsUnzipTest, EntriesThatWouldLeaveTheFolderFailTheWholePackage) {
    const std::string longName = std::string(300, 'n') + "/" + std::string(250, 'm');
    // The name with the zero byte needs its explicit length of 7; built from the literal alone it
    // would end after the a and become an ordinary name.
    for (const std::string& name :
         {std::string("/abs.txt"), std::string("../up.txt"), std::string("a/../../up.txt"),
          std::string("a\\..\\up.txt"), std::string("a\0b.txt", 7), std::string("a//b.txt"),
          std::string("./a.txt"), std::string(".."), std::string("../"), std::string("/"), std::string(""),
          longName}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(unzip({{name, "bad"}}));
        EXPECT_TRUE(strays().empty());
        // A refused entry stops the package where it stands: nothing after it is written.
        std::filesystem::remove_all(folder());
        std::filesystem::create_directory(folder());
        // first.txt staying on disk shows that entries are written as they are reached and are not
        // rolled back when a later one is refused.
        EXPECT_FALSE(unzip({{"first.txt", "ok"}, {name, "bad"}, {"after.txt", "never"}}));
        EXPECT_TRUE(gxExists(folder() + "first.txt"));
        EXPECT_FALSE(gxExists(folder() + "after.txt"));
        std::filesystem::remove_all(folder());
        std::filesystem::create_directory(folder());
    }
}

TEST_F(AssetsUnzipTest, NameLengthsUpTo511BytesAreKept) {
    // Each part has 255 bytes, the usual Linux limit for one file name, so only the total length
    // is being tried.
    const std::string name = std::string(255, 'a') + "/" + std::string(255, 'b');
    ASSERT_EQ(name.size(), 511u);
    EXPECT_TRUE(unzip({{name, "deep"}}));
    EXPECT_EQ(gxReadFile(folder() + name), "deep");
}

TEST_F(AssetsUnzipTest, NeverWritesThroughALink) {
    const std::string outside = m_temp.path() + "outside/";
    std::filesystem::create_directory(outside);
    m_temp.write("outside/secret.txt", "keep");
    std::filesystem::create_directory_symlink(outside, folder() + "dir");
    std::filesystem::create_symlink(outside + "secret.txt", folder() + "file.txt");

    EXPECT_FALSE(unzip({{"dir/secret.txt", "overwritten"}}));
    EXPECT_FALSE(unzip({{"file.txt", "overwritten"}}));
    EXPECT_FALSE(unzip({{"dir/new.txt", "planted"}}));
    EXPECT_EQ(gxReadFile(outside + "secret.txt"), "keep");
    EXPECT_FALSE(gxExists(outside + "new.txt"));

    // An entry stored as a link is refused rather than made a file or followed later.
    EXPECT_FALSE(unzip({{"link", outside, false, std::nullopt, S_IFLNK | 0777}}));
    EXPECT_FALSE(gxExists(folder() + "link"));
    // Other Unix modes are plain files.
    EXPECT_TRUE(unzip({{"plain.txt", "x", true, std::nullopt, S_IFREG | 0644}}));
}

TEST_F(AssetsUnzipTest, EntriesMustInflateToExactlyTheirDeclaredSize) {
    const std::string content(5000, 'z');
    for (bool deflate : {true, false}) {
        // The content has 5000 bytes, so these are one short, one over, none, and a size close to
        // the 32-bit maximum.
        for (uint32_t declared : {4999u, 5001u, 0u, 0xFFFFFFF0u}) {
            SCOPED_TRACE(std::to_string(declared) + (deflate ? " deflated" : " stored"));
            EXPECT_FALSE(unzip({{"z.bin", content, deflate, declared}}));
        }
    }
    // A damaged stream fails its CRC.
    std::string archive = gxZipArchive({{"c.bin", content, false}});
    // A local header takes 30 bytes and the name c.bin 5, so this is byte 100 of the stored
    // content. Flipping a bit there keeps the length right and leaves the checksum to catch it.
    archive[30 + 5 + 100] ^= 0x01;
    EXPECT_FALSE(unzipPackageInto(m_temp.write("package.zip", archive), folder()));
}

TEST_F(AssetsUnzipTest, EntriesAndTheirSumAreBoundedByTheInflatedSizeLimit) {
    ZipUtils::setMaxInflatedSize(1000);
    EXPECT_TRUE(unzip({{"a.bin", std::string(1000, 'a')}}));
    EXPECT_FALSE(unzip({{"b.bin", std::string(1001, 'b')}}));
    EXPECT_FALSE(gxExists(folder() + "b.bin"));
    // Each entry fits the limit of 1000, but together they make 1200, so d.bin must not appear.
    EXPECT_FALSE(unzip({{"c.bin", std::string(600, 'c')}, {"d.bin", std::string(600, 'd')}}));
    EXPECT_FALSE(gxExists(folder() + "d.bin"));
}

TEST_F(AssetsUnzipTest, WhatIsNoArchiveFails) {
    // Cut in half, the first part lacks the end record from which a zip is read; the second has
    // it, but with offsets that no longer fit.
    const std::string archive = gxZipArchive({{"a.txt", "text"}, {"b.txt", "more"}});
    for (const std::string& bytes :
         {std::string("<html>404 Not Found</html>"), std::string(), archive.substr(0, archive.size() / 2),
          archive.substr(archive.size() / 2)}) {
        EXPECT_FALSE(unzipPackageInto(m_temp.write("package.zip", bytes), folder()));
    }
    EXPECT_FALSE(unzipPackageInto(m_temp.path() + "missing.zip", folder()));
}

}  // namespace
}  // namespace gx::extension::test
