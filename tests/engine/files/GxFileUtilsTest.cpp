/*
 * Runs the file utilities on a sandbox of fixture files and a writable folder: resolving names,
 * reading files and zip entries, and reading and writing property lists. A lookup tries the search
 * paths with the resolution folders and remembers what it finds, so a test that deletes a file
 * must purge or expect the old answer. Search paths, resolutions and the lookup dictionary are
 * settings of the object behind fileUtils() and are set before resolving. Buffers from the read
 * calls belong to the caller, here held by Bytes, and containers from the plist readers are
 * released by hand.
 */
#include "engine/files/GxFileUtils.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/GxArray.h"
#include "engine/base/GxDictionary.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "tests/support/GxAllocationCounter.h"
#include "tests/support/GxFileSandbox.h"

namespace gx::test {
namespace {

using Strings = std::vector<std::string>;
using Bytes = std::unique_ptr<unsigned char[]>;

class GxFileUtilsTest : public GxFileSandbox {
protected:
    // The name is appended directly, so the root has to end in a slash.
    std::string inRoot(const std::string& name) const { return resourceRoot() + name; }

    // The text the file utilities read for a name, or "<null>".
    std::string contentOf(const std::string& name) {
        unsigned long size = 0;
        Bytes bytes(fileUtils()->getFileData(name.c_str(), "rb", &size));
        // The marker keeps a failed read apart from an empty file, which gives an empty string.
        // The length comes from size, because file data may contain zero bytes and need not end in
        // one.
        return bytes ? std::string(reinterpret_cast<char*>(bytes.get()), size) : "<null>";
    }
};

TEST_F(GxFileUtilsTest, StartsWithTheResourceRootAndTheEmptyResolution) {
    // The empty entry adds nothing in front of a name, so it stands for the resource root itself.
    EXPECT_EQ(fileUtils()->getSearchPaths(), Strings{""});
    EXPECT_EQ(fileUtils()->getSearchResolutionsOrder(), Strings{""});
    // The expected hash is taken from the type's mangled name spelled out here, so renaming the
    // class or its namespace changes it.
    EXPECT_EQ(fileUtils()->getClassTypeInfo(), gxTypeNameHash("N2gx11GxFileUtilsE"));
}

TEST_F(GxFileUtilsTest, SetSearchPathsNormalisesAndKeepsTheRootLast) {
    struct Case {
        Strings given;
        Strings expected;
    };
    // A missing end slash is added, and the root is appended only when the list lacks it: the
    // third case keeps it in the middle. An absolute path stays absolute, and an empty list still
    // leaves the root to search.
    const Case cases[] = {
        {{"Data"}, {"Data/", ""}},
        {{}, {""}},
        {{"Data/", "", "Audio"}, {"Data/", "", "Audio/"}},
        {{"/abs/update", "Data"}, {"/abs/update/", "Data/", ""}},
    };
    for (const Case& c : cases) {
        fileUtils()->setSearchPaths(c.given);
        EXPECT_EQ(fileUtils()->getSearchPaths(), c.expected);
    }
}

TEST_F(GxFileUtilsTest, AddAndRemoveSearchPathNormaliseTheSameWay) {
    fileUtils()->setSearchPaths({"Data"});
    // The new path goes to the end, behind the root that the setter appended, so files in the root
    // win over those in Audio.
    fileUtils()->addSearchPath("Audio");
    EXPECT_EQ(fileUtils()->getSearchPaths(), (Strings{"Data/", "", "Audio/"}));
    // Removing a path that is not in the list changes nothing.
    fileUtils()->removeSearchPath("Never");
    EXPECT_EQ(fileUtils()->getSearchPaths(), (Strings{"Data/", "", "Audio/"}));
    fileUtils()->removeSearchPath("Audio/");
    EXPECT_EQ(fileUtils()->getSearchPaths(), (Strings{"Data/", ""}));
    fileUtils()->addSearchPath("Audio/");
    // Added with the slash and removed without it: both forms are brought to the same text before
    // they are compared.
    fileUtils()->removeSearchPath("Audio");
    EXPECT_EQ(fileUtils()->getSearchPaths(), (Strings{"Data/", ""}));
}

TEST_F(GxFileUtilsTest, ResolutionsOrderNormalisation) {
    // As with search paths, the setter adds the slash and appends the empty entry if it is
    // missing.
    fileUtils()->setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(fileUtils()->getSearchResolutionsOrder(), (Strings{"hd/", ""}));
    fileUtils()->setSearchResolutionsOrder({"", "hd/"});
    EXPECT_EQ(fileUtils()->getSearchResolutionsOrder(), (Strings{"", "hd/"}));
    // Adding keeps the text as given, unlike the setter, so "hd" becomes an entry of its own
    // beside "hd/".
    fileUtils()->addSearchResolutionsOrder("hd");
    EXPECT_EQ(fileUtils()->getSearchResolutionsOrder(), (Strings{"", "hd/", "hd"}));
}

TEST_F(GxFileUtilsTest, ResolvesThroughSearchPathsThenResolutions) {
    fileUtils()->setSearchPaths({"Data"});
    EXPECT_EQ(fileUtils()->fullPathForFilename("a/b/c.png"), inRoot("Data/a/b/c.png"));
    EXPECT_EQ(fileUtils()->fullPathForFilename("hero.png"), inRoot("Data/hero.png"));
    // Data has no text.txt, so the search goes on to the root, the next path in the list.
    EXPECT_EQ(fileUtils()->fullPathForFilename("text.txt"), inRoot("text.txt"));

    fileUtils()->setSearchResolutionsOrder({"hd"});
    // The resolution folder goes between the name's own folder and the file name: "a/b/" + "hd/" +
    // "c.png".
    EXPECT_EQ(fileUtils()->fullPathForFilename("a/b/c.png"), inRoot("Data/a/b/hd/c.png"));
    // There is no hd version of this file, so the empty resolution finds the plain one.
    EXPECT_EQ(fileUtils()->fullPathForFilename("hero.png"), inRoot("Data/hero.png"));

    EXPECT_EQ(fileUtils()->fullPathForFilename("/etc/absolute.png"), "/etc/absolute.png");
    // A name found nowhere comes back unchanged and not as an empty string, so an empty result is
    // no sign of a miss.
    EXPECT_EQ(fileUtils()->fullPathForFilename("missing.png"), "missing.png");
    EXPECT_EQ(fileUtils()->fullPathForFilename(""), "");
}

TEST_F(GxFileUtilsTest, AMissingNameIsNotRemembered) {
    GxResourceRoot::setPath(m_temp.path() + "res/");
    // The first lookup happens before the file exists. Had the miss been cached, the second one
    // would still give the bare name.
    EXPECT_EQ(fileUtils()->fullPathForFilename("late.png"), "late.png");
    const std::string late = m_temp.write("res/late.png", "late");
    EXPECT_EQ(fileUtils()->fullPathForFilename("late.png"), late);
}

TEST_F(GxFileUtilsTest, UpdateCopyWinsAndTheOldAnswerStaysUntilPurged) {
    const std::string update = writable() + "Update/";
    m_temp.write("writable/Update/hero.png", "update hero");
    // The update folder stands before Data, so its copy hides the one that ships with the
    // resources.
    fileUtils()->setSearchPaths({update, "Data/", ""});
    EXPECT_EQ(fileUtils()->getSearchPaths(), (Strings{update, "Data/", ""}));
    EXPECT_EQ(fileUtils()->fullPathForFilename("hero.png"), update + "hero.png");
    EXPECT_EQ(contentOf("hero.png"), "update hero");

    std::remove((update + "hero.png").c_str());
    // Adding a search path does not drop remembered answers. The lookup still names the deleted
    // file, and only reading it shows that it is gone.
    fileUtils()->addSearchPath("Audio");
    EXPECT_EQ(fileUtils()->fullPathForFilename("hero.png"), update + "hero.png");
    EXPECT_EQ(contentOf("hero.png"), "<null>");

    // After the purge the search runs again, misses the deleted copy and goes on to Data.
    fileUtils()->purgeCachedEntries();
    EXPECT_EQ(fileUtils()->fullPathForFilename("hero.png"), inRoot("Data/hero.png"));
    EXPECT_EQ(contentOf("hero.png"), "data hero");
}

TEST_F(GxFileUtilsTest, LookupDictionaryReplacesNamesOfVersionOne) {
    // The dictionary in this file is not taken over, so the name still resolves to itself.
    fileUtils()->loadFilenameLookupDictionaryFromFile("plists/lookup-v2.plist");
    EXPECT_EQ(fileUtils()->fullPathForFilename("logo.png"), "logo.png");

    fileUtils()->loadFilenameLookupDictionaryFromFile("plists/lookup.plist");
    EXPECT_EQ(fileUtils()->fullPathForFilename("logo.png"), inRoot("Common/logo_v2.png"));
    // An empty replacement leaves the name alone.
    EXPECT_EQ(fileUtils()->fullPathForFilename("blank.png"), "blank.png");
    // The replacement applies here too, but it is joined to the folder of the relative file and
    // not looked up in the search paths, where it would resolve to Common.
    EXPECT_EQ(fileUtils()->fullPathFromRelativeFile("logo.png", "fonts/title.fnt"),
              "fonts/Common/logo_v2.png");

    // A null dictionary ends the replacing, and the answer found for logo.png just before must not
    // come back.
    fileUtils()->setFilenameLookupDictionary(nullptr);
    EXPECT_EQ(fileUtils()->fullPathForFilename("logo.png"), "logo.png");
}

TEST_F(GxFileUtilsTest, FullPathFromRelativeFileKeepsTheRelativeFilesFolder) {
    struct Case {
        const char* name;
        const char* relative;
        const char* expected;
    };
    // The folder is everything up to the last slash of the relative file. Without a slash it is
    // empty, so "title.fnt" leaves "page.png" as it is.
    for (Case c :
         {Case{"page.png", "fonts/title.fnt", "fonts/page.png"}, Case{"page.png", "title.fnt", "page.png"},
          Case{"x.png", "/abs/ui/sheet.plist", "/abs/ui/x.png"}}) {
        EXPECT_EQ(fileUtils()->fullPathFromRelativeFile(c.name, c.relative), c.expected) << c.relative;
    }
}

TEST_F(GxFileUtilsTest, GetFileDataReadsWholeFilesAndFailsCleanly) {
    EXPECT_EQ(contentOf("text.txt"), "hello\nworld");
    EXPECT_EQ(contentOf(inRoot("text.txt")), "hello\nworld");
    // "Data" is a folder. On Linux fopen can open one for reading and only the read fails, so a
    // successful open is not enough.
    for (const char* unreadable : {"missing.txt", "Data", "/nonexistent/x"}) {
        // Starting at 99 shows that a failed call sets the size to zero itself.
        unsigned long size = 99;
        EXPECT_EQ(fileUtils()->getFileData(unreadable, "rb", &size), nullptr) << unreadable;
        EXPECT_EQ(size, 0u) << unreadable;
    }
    unsigned long size = 99;
    Bytes empty(fileUtils()->getFileData("empty.txt", "rb", &size));
    // An empty file gives a buffer and size 0, while a failure gives null and size 0: only the
    // pointer tells them apart.
    EXPECT_NE(empty, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(GxFileUtilsTest, GetFileTextEndsWithAZeroByte) {
    unsigned long size = 99;
    Bytes empty(fileUtils()->getFileText("empty.txt", &size));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(size, 0u);
    // The closing zero byte lies behind the counted data, so even an empty file needs a buffer of
    // one byte.
    EXPECT_EQ(empty[0], '\0');

    Bytes text(fileUtils()->getFileText("text.txt", &size));
    ASSERT_NE(text, nullptr);
    // Five letters, a line feed and five letters make 11; the zero byte is not counted.
    EXPECT_EQ(size, 11u);
    EXPECT_STREQ(reinterpret_cast<char*>(text.get()), "hello\nworld");
}

// A two-entry archive made with minizip's writer.
std::string makeZip(const GxTempDir& temp) {
    const std::string path = temp.path() + "pack.zip";
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    // The long run of one letter compresses to very little, which the size tests rely on. The
    // second content starts with a zero byte, so its length is given explicitly.
    const std::pair<const char*, std::string> entries[] = {{"a.txt", std::string(5000, 'a') + "end"},
                                                           {"dir/b.bin", std::string("\0\1\2", 3)}};
    for (const auto& [name, content] : entries) {
        zip_fileinfo info = {};
        zipOpenNewFileInZip(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION);
        zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size()));
        zipCloseFileInZip(zip);
    }
    // Closing writes the central directory, without which the archive cannot be read.
    zipClose(zip, nullptr);
    return path;
}

// Rewrites the uncompressed size of the first entry in the central directory.
void patchDeclaredSize(const std::string& path, uint32_t size) {
    std::string bytes = gxReadFile(path);
    // The first entry's local header and its central directory record agree on the lie.
    const size_t local = bytes.find(std::string("PK\3\4", 4));
    const size_t central = bytes.find(std::string("PK\1\2", 4));
    // A fatal assertion needs a void function and leaves only this helper, not the test that
    // called it.
    ASSERT_NE(local, std::string::npos);
    ASSERT_NE(central, std::string::npos);
    for (int i = 0; i < 4; ++i) {
        // Both headers store the size in four bytes, lowest first: 5004, or 0x138C, is written as
        // 8C 13 00 00.
        bytes[local + 22 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        bytes[central + 24 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

TEST_F(GxFileUtilsTest, ReadsEntriesOfZipArchivesByExactName) {
    const std::string zip = makeZip(m_temp);
    unsigned long size = 0;
    Bytes a(fileUtils()->getFileDataFromZip(zip.c_str(), "a.txt", &size));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(a.get()), size), std::string(5000, 'a') + "end");
    Bytes b(fileUtils()->getFileDataFromZip(zip.c_str(), "dir/b.bin", &size));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b.get()), size), std::string("\0\1\2", 3));

    struct Case {
        const char* zip;
        const char* entry;
    };
    // Kept in a variable because the cases hold only a pointer to its characters.
    const std::string missingZip = m_temp.path() + "none.zip";
    // Letter case and folder both count in an entry name, so "A.txt" and "b.bin" are misses. An
    // archive that does not exist and null or empty arguments end the same way, with null and size
    // 0.
    for (Case c : {Case{zip.c_str(), "A.txt"}, Case{zip.c_str(), "b.bin"}, Case{missingZip.c_str(), "a.txt"},
                   Case{"", "a.txt"}, Case{nullptr, "a.txt"}, Case{zip.c_str(), nullptr}}) {
        size = 99;
        EXPECT_EQ(fileUtils()->getFileDataFromZip(c.zip, c.entry, &size), nullptr)
            << (c.entry ? c.entry : "null");
        EXPECT_EQ(size, 0u);
    }
}

// Beyond the inflated-size bound, within it but beyond what the entry's stored bytes can inflate to (no
// buffer is made for either), and off by one either way.
TEST_F(GxFileUtilsTest, ZipEntriesWhoseSizeFieldLiesAreRefused) {
    // Without a working counter the peak would mean nothing, and the check on it could pass for no
    // reason.
    ASSERT_TRUE(GxAllocationCounter::isAvailable());
    // The true size is 5003. Deflate expands data by roughly a thousand times at most, so the few
    // stored bytes of a.txt can never fill 200 MiB.
    for (uint32_t declared : {0xFFFFFFF0u, 200u << 20, 5003u + 1, 5003u - 1}) {
        GxTempDir temp;
        const std::string zip = makeZip(temp);
        patchDeclaredSize(zip, declared);
        unsigned long size = 99;
        const size_t peak = gxPeakBytesOf([&] {
            EXPECT_EQ(fileUtils()->getFileDataFromZip(zip.c_str(), "a.txt", &size), nullptr) << declared;
        });
        EXPECT_EQ(size, 0u);
        // The limit of 1 MiB leaves room for small working buffers but not for one of the declared
        // size in the first two cases.
        EXPECT_LT(peak, size_t{1} << 20) << declared;
    }
}

TEST_F(GxFileUtilsTest, ReadsNestedPropertyLists) {
    GxDictionary* plist = fileUtils()->createGxDictionaryWithContentsOfFile("plists/nested.plist");
    ASSERT_NE(plist, nullptr);
    // The caller owns the only reference and no autorelease is pending, so the release at the end
    // frees the dictionary.
    EXPECT_EQ(plist->retainCount(), 1u);
    EXPECT_EQ(plist->getAutoreleaseCount(), 0u);

    struct Case {
        const char* key;
        const char* text;
    };
    // Numbers and booleans arrive as strings: true is "1", false is "0", and "-42" keeps its sign.
    for (Case c : {Case{"name", "Zhao Yun & Co"}, Case{"empty", ""}, Case{"count", "-42"},
                   Case{"scale", "0.5"}, Case{"open", "1"}, Case{"closed", "0"}}) {
        GxString* value = plist->stringForKey(c.key);
        ASSERT_NE(value, nullptr) << c.key;
        EXPECT_EQ(value->getString(), c.text) << c.key;
    }
    EXPECT_EQ(plist->objectForKey("blob"), nullptr);
    EXPECT_EQ(plist->objectForKey("when"), nullptr);
    // The six texts checked above plus frames and list make 8, so blob and when leave no entry
    // behind, not even an empty one.
    EXPECT_EQ(plist->count(), 8u);

    // The cast gives null if the value has another type, so the assertion checks for a nested
    // dictionary as well as for the key.
    auto* frames = dynamic_cast<GxDictionary*>(plist->objectForKey("frames"));
    ASSERT_NE(frames, nullptr);
    auto* frame = dynamic_cast<GxDictionary*>(frames->objectForKey("a.png"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->stringForKey("frame")->getString(), "{{0,0},{8,8}}");
    EXPECT_FALSE(frame->stringForKey("rotated")->boolValue());

    auto* list = dynamic_cast<GxArray*>(plist->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4u);
    EXPECT_EQ(static_cast<GxString*>(list->objectAtIndex(0))->getString(), "x");
    EXPECT_EQ(static_cast<GxString*>(list->objectAtIndex(1))->getString(), "7");
    auto* inner = dynamic_cast<GxArray*>(list->objectAtIndex(2));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(static_cast<GxString*>(inner->objectAtIndex(0))->getString(), "1");
    EXPECT_EQ(dynamic_cast<GxDictionary*>(list->objectAtIndex(3))->stringForKey("k")->getString(), "v");
    plist->release();
}

TEST_F(GxFileUtilsTest, APropertyListKeyOfAnyLengthIsFoundAgain) {
    GxDictionary* plist = fileUtils()->createGxDictionaryWithContentsOfFile(
        std::string(GX_FIXTURES_DIR) + "/fuzz-cases/key-longer-than-256.plist");
    ASSERT_NE(plist, nullptr);
    // A key cut short while reading would not match all 300 letters.
    GxString* value = plist->stringForKey(std::string(300, 'k'));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getString(), "v");
    plist->release();
}

TEST_F(GxFileUtilsTest, PropertyListReadersRefuseWhatTheyCannotRead) {
    for (const char* name : {"plists/malformed.plist", "plists/dangling-key.plist", "plists/bad-number.plist",
                             "plists/array.plist", "plists/missing.plist", "text.txt", "empty.txt"}) {
        EXPECT_EQ(fileUtils()->createGxDictionaryWithContentsOfFile(name), nullptr) << name;
        // The two readers fail differently: the dictionary reader returns null, the array reader
        // an empty array that must still be released.
        GxArray* array = fileUtils()->createGxArrayWithContentsOfFile(name);
        ASSERT_NE(array, nullptr) << name;
        // The array file is refused as a dictionary but read as an array of three. The names are C
        // strings, so == would compare pointers and not text.
        EXPECT_EQ(array->count(), std::strcmp(name, "plists/array.plist") == 0 ? 3u : 0u) << name;
        array->release();
    }
}

TEST_F(GxFileUtilsTest, ReadsArrayPropertyLists) {
    GxArray* array = fileUtils()->createGxArrayWithContentsOfFile("plists/array.plist");
    ASSERT_EQ(array->count(), 3u);
    EXPECT_EQ(static_cast<GxString*>(array->objectAtIndex(0))->getString(), "first");
    EXPECT_EQ(static_cast<GxString*>(array->objectAtIndex(1))->getString(), "2.25");
    // The number is held as text inside the dictionary, and intValue() converts it on request.
    EXPECT_EQ(static_cast<GxDictionary*>(array->objectAtIndex(2))->stringForKey("inner")->intValue(), 3);
    array->release();
}

TEST_F(GxFileUtilsTest, WriteToFileRoundTripsStringsDictionariesAndArrays) {
    GxDictionary* root = GxDictionary::create();
    // The angle bracket, the ampersand and the quotes have a meaning in XML, so they must be
    // escaped on the way out.
    root->setObject(GxString::create("a < b & \"c\""), "text");
    // Boxed integers are not written. This key is missing after reading, and the list below comes
    // back with two items instead of three.
    root->setObject(GxInteger::create(5), "boxed");
    GxDictionary* child = GxDictionary::create();
    child->setObject(GxString::create("deep"), "leaf");
    root->setObject(child, "child");
    root->setObject(makeArray(GxString::create("one"), GxDictionary::create(), GxInteger::create(2)), "list");
    GxDictionary* numbered = GxDictionary::create();
    // An integer key is written as its digits, so after reading the value is found under the text
    // "7".
    numbered->setObject(GxString::create("seven"), 7);
    root->setObject(numbered, "numbered");

    const std::string path = writable() + "saved.plist";
    ASSERT_TRUE(fileUtils()->writeToFile(root, path));
    // Only the owner may read and write the saved file.
    EXPECT_EQ(gxFileMode(path), 0600);

    GxDictionary* back = fileUtils()->createGxDictionaryWithContentsOfFile(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->stringForKey("text")->getString(), "a < b & \"c\"");
    EXPECT_EQ(back->objectForKey("boxed"), nullptr);
    EXPECT_EQ(static_cast<GxDictionary*>(back->objectForKey("child"))->stringForKey("leaf")->getString(),
              "deep");
    auto* list = static_cast<GxArray*>(back->objectForKey("list"));
    ASSERT_EQ(list->count(), 2u);
    // An empty dictionary is written and read as such and keeps its place in the list.
    EXPECT_EQ(static_cast<GxDictionary*>(list->objectAtIndex(1))->count(), 0u);
    EXPECT_EQ(static_cast<GxDictionary*>(back->objectForKey("numbered"))->stringForKey("7")->getString(),
              "seven");
    back->release();
}

// Texts an XML reader would otherwise change: blanks only (dropped) and carriage returns (made line feeds).
TEST_F(GxFileUtilsTest, WrittenStringsAndKeysComeBackExactly) {
    const std::string texts[] = {" ", " \t\n ", "\n", "\r", "a\r\nb", "  lead", "trail\t", "<&>", ""};
    GxDictionary* root = GxDictionary::create();
    for (size_t i = 0; i < sizeof(texts) / sizeof(texts[0]); ++i) {
        // The index goes into the key, so a failure message with its number points to the text
        // that changed.
        root->setObject(GxString::create(texts[i]), "key" + std::to_string(i));
    }
    // Keys pass through the same XML reader as values, so blanks and carriage returns need the
    // same care there.
    root->setObject(GxString::create("v"), " \r ");
    const std::string path = writable() + "texts.plist";
    ASSERT_TRUE(fileUtils()->writeToFile(root, path));

    GxDictionary* back = fileUtils()->createGxDictionaryWithContentsOfFile(path);
    ASSERT_NE(back, nullptr);
    for (size_t i = 0; i < sizeof(texts) / sizeof(texts[0]); ++i) {
        GxString* text = back->stringForKey("key" + std::to_string(i));
        ASSERT_NE(text, nullptr) << i;
        EXPECT_EQ(text->getString(), texts[i]) << i;
    }
    ASSERT_NE(back->stringForKey(" \r "), nullptr);
    back->release();
}

TEST_F(GxFileUtilsTest, WriteToFileReportsFailureAndLeavesNothingBehind) {
    GxDictionary* root = GxDictionary::create();
    root->setObject(GxString::create("v"), "k");
    // Three ways to fail: a folder that does not exist, no object to write, and a path that names
    // a folder.
    EXPECT_FALSE(fileUtils()->writeToFile(root, writable() + "no/such/folder/x.plist"));
    EXPECT_FALSE(fileUtils()->writeToFile(nullptr, writable() + "x.plist"));
    EXPECT_FALSE(fileUtils()->writeToFile(root, writable()));
    // A count of zero shows that no half-written or temporary file remains after the failures.
    EXPECT_EQ(fileUtils()->getFileCountInDirectory(writable()), 0);

    // Replacing a file leaves only the new content, under the same name.
    const std::string path = m_temp.write("writable/x.plist", "old");
    ASSERT_TRUE(fileUtils()->writeToFile(root, path));
    // Still one file, so nothing used while replacing the old content stays beside it.
    EXPECT_EQ(fileUtils()->getFileCountInDirectory(writable()), 1);
    EXPECT_NE(gxReadFile(path).find("<string>v</string>"), std::string::npos);
}

TEST_F(GxFileUtilsTest, FolderQuestions) {
    EXPECT_EQ(fileUtils()->getWritablePath(), writable());
    EXPECT_TRUE(gxExists(writable()));
    EXPECT_EQ(fileUtils()->getFileCountInDirectory(resourceRoot() + "Data/a/b"), 2);
    // A folder that does not exist counts as 0 and cannot be told from an empty one by this call.
    EXPECT_EQ(fileUtils()->getFileCountInDirectory(resourceRoot() + "none"), 0);

    // Relative names are found through the search paths and absolute ones directly; an empty name
    // does not count as the root folder.
    EXPECT_TRUE(fileUtils()->isFileExist("text.txt"));
    EXPECT_TRUE(fileUtils()->isFileExist(inRoot("text.txt")));
    EXPECT_FALSE(fileUtils()->isFileExist("nothing.txt"));
    EXPECT_FALSE(fileUtils()->isFileExist(""));
    EXPECT_TRUE(fileUtils()->isAbsolutePath("/x"));
    EXPECT_FALSE(fileUtils()->isAbsolutePath("x/y"));

    EXPECT_TRUE(fileUtils()->isPopupNotify());
    fileUtils()->setPopupNotify(false);
    EXPECT_FALSE(fileUtils()->isPopupNotify());
    // Switched back on so that later tests find the setting as this one did.
    fileUtils()->setPopupNotify(true);
}

TEST_F(GxFileUtilsTest, LoaderThreadsShareTheCache) {
    fileUtils()->setSearchPaths({"Data"});
    const Strings names = {"hero.png", "a/b/c.png", "text.txt", "missing.png"};
    const Strings expected = {inRoot("Data/hero.png"), inRoot("Data/a/b/c.png"), inRoot("text.txt"),
                              "missing.png"};
    std::vector<std::thread> loaders;
    // The vector has its full size before a thread starts, so its elements do not move. Each
    // loader fills only its own element, and the test needs no lock around the answers.
    std::vector<Strings> answers(4);
    for (Strings& answer : answers) {
        loaders.emplace_back([&] {
            for (int round = 0; round < 50; ++round) {
                // Found names can come from the cache after the first round, while the missing one
                // is never remembered and is searched for again each time.
                for (const std::string& name : names) {
                    answer.push_back(fileUtils()->fullPathForFilename(name));
                }
            }
        });
    }
    for (std::thread& loader : loaders) {
        // The answers are read only after every loader has ended.
        loader.join();
    }
    for (const Strings& answer : answers) {
        for (size_t i = 0; i < answer.size(); ++i) {
            // Each loader goes through the four names in order 50 times, so answer 6 belongs to
            // name 6 % 4 = 2, text.txt.
            ASSERT_EQ(answer[i], expected[i % names.size()]);
        }
    }
}

TEST(GxFileUtilsNames, SafeRelativeNames) {
    struct Case {
        const char* name;
        bool safe;
    };
    // A name is refused if it is empty, starts with a slash, or has a part between slashes that is
    // empty, "." or "..". A slash at the end is accepted, and so are "..a" and "b..", where the
    // dots are only part of a longer name.
    for (Case c : {Case{"a.png", true}, Case{"dir/a.png", true}, Case{"dir/", true}, Case{"..a/b..", true},
                   Case{"", false}, Case{"/etc/passwd", false}, Case{"../x", false}, Case{"a/../../x", false},
                   Case{"a/..", false}, Case{"./a", false}, Case{"a//b", false}}) {
        EXPECT_EQ(GxFileUtils::isSafeRelativeName(c.name), c.safe) << c.name;
    }
}

}  // namespace
}  // namespace gx::test
