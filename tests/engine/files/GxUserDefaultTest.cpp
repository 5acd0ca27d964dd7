/*
 * Checks the key-value settings store through its public calls and through the files it leaves on
 * disk. Values set in memory reach the plist on a flush or when the shared object is purged, so a
 * test calls reload() to prove that a value was stored and not merely remembered. The older XML
 * file is a second source: a read moves the key's element into the store, and setting or deleting
 * a key drops it there. Tests therefore look at both files between calls, and the order of writes,
 * reads and reloads is part of what they check.
 */
#include "engine/files/GxUserDefault.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/files/GxDefaultsStore.h"
#include "engine/platform/linux/GxDefaultsFile.h"
#include "tests/support/GxFileSandbox.h"

namespace gx::test {
namespace {

class GxUserDefaultTest : public GxFileSandbox {
protected:
    // Fetched anew for each call, because reload() destroys the shared object and a pointer kept
    // across it would dangle.
    GxUserDefault* defaults() const { return GxUserDefault::sharedUserDefault(); }
    std::string legacyPath() const { return writable() + "UserDefault.xml"; }
    std::string storePath() const { return writable() + "UserDefaults.plist"; }

    // The elements go into the root as they are, without escaping, so a test can also pass markup
    // such as an empty element.
    void writeLegacy(const std::string& elements) {
        m_temp.write("writable/UserDefault.xml",
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>" + elements +
                         "</userDefaultRoot>\n");
    }
    std::string legacy() const { return gxReadFile(legacyPath()); }

    // Drops every object in memory, as a restart of the game would.
    static void reload() { GxUserDefault::purgeSharedUserDefault(); }
};

TEST_F(GxUserDefaultTest, MissingKeysGiveTheDefaults) {
    EXPECT_FALSE(defaults()->getBoolForKey("never"));
    EXPECT_TRUE(defaults()->getBoolForKey("never", true));
    EXPECT_EQ(defaults()->getIntegerForKey("never"), 0);
    EXPECT_EQ(defaults()->getIntegerForKey("never", -7), -7);
    EXPECT_EQ(defaults()->getStringForKey("never"), "");
    EXPECT_EQ(defaults()->getStringForKey("never", "fallback"), "fallback");
    // A null key counts as a missing one and gives the default.
    EXPECT_EQ(defaults()->getStringForKey(nullptr, "fallback"), "fallback");
    EXPECT_EQ(defaults()->getXMLFilePath(), legacyPath());
}

TEST_F(GxUserDefaultTest, EveryTypeSurvivesAReload) {
    // Markup characters, quotes and multi-byte text: each would be damaged by a writer that did
    // not escape or a reader that changed the encoding.
    const std::string awkward = "Liu Bei <&> \"quoted\" \xE5\x88\x98\xE5\xA4\x87";
    defaults()->setBoolForKey("SoundOn", true);
    defaults()->setBoolForKey("MusicOn", false);
    defaults()->setIntegerForKey("current-data-version-code", 2147483647);
    defaults()->setIntegerForKey("Negative", -12);
    defaults()->setStringForKey("Account", awkward);
    defaults()->setStringForKey("Blank", "");
    // Setters change memory only; the file must not appear before the flush.
    EXPECT_FALSE(gxExists(storePath()));
    defaults()->flush();
    // Readable and writable by the owner alone, since settings may hold account data.
    EXPECT_EQ(gxFileMode(storePath()), 0600);

    reload();
    EXPECT_TRUE(defaults()->getBoolForKey("SoundOn"));
    // The default is the opposite of the stored value, so a lost key would show as true. The blank
    // string below is read with "x" for the same reason.
    EXPECT_FALSE(defaults()->getBoolForKey("MusicOn", true));
    EXPECT_EQ(defaults()->getIntegerForKey("current-data-version-code"), 2147483647);
    EXPECT_EQ(defaults()->getIntegerForKey("Negative"), -12);
    EXPECT_EQ(defaults()->getStringForKey("Account"), awkward);
    EXPECT_EQ(defaults()->getStringForKey("Blank", "x"), "");

    // Overwriting keeps the newest value; values are written out when the store goes, too.
    defaults()->setIntegerForKey("Negative", 3);
    // No flush comes before this reload, so the 3 can only have been saved by the purge itself.
    reload();
    EXPECT_EQ(defaults()->getIntegerForKey("Negative"), 3);
}

// Texts an XML reader would otherwise change: blanks only (dropped) and carriage returns (made line feeds).
TEST_F(GxUserDefaultTest, StringsComeBackExactlyAfterAReload) {
    // The index makes the key, Text0 to Text6, so the second loop pairs each text with what was
    // stored for it.
    const std::string texts[] = {" ", " \t\n ", "\n", "\r", "a\r\nb", "  lead", "trail\t"};
    for (size_t i = 0; i < sizeof(texts) / sizeof(texts[0]); ++i) {
        defaults()->setStringForKey(("Text" + std::to_string(i)).c_str(), texts[i]);
    }
    // Keys are text in the file as well and need the same protection as values.
    defaults()->setStringForKey(" \r ", "v");
    reload();
    for (size_t i = 0; i < sizeof(texts) / sizeof(texts[0]); ++i) {
        // The default "lost" tells a dropped key from one that came back with its blanks stripped.
        EXPECT_EQ(defaults()->getStringForKey(("Text" + std::to_string(i)).c_str(), "lost"), texts[i]) << i;
    }
    EXPECT_EQ(defaults()->getStringForKey(" \r ", "lost"), "v");
}

TEST_F(GxUserDefaultTest, ValuesReadAsAnotherTypeAreConverted) {
    defaults()->setIntegerForKey("Count", 5);
    defaults()->setBoolForKey("Flag", true);
    defaults()->setStringForKey("Text", "12abc");
    EXPECT_TRUE(defaults()->getBoolForKey("Count"));
    EXPECT_EQ(defaults()->getStringForKey("Count"), "5");
    EXPECT_EQ(defaults()->getIntegerForKey("Flag"), 1);
    // Leading digits are taken and the rest is ignored, so "12abc" gives 12.
    EXPECT_EQ(defaults()->getIntegerForKey("Text"), 12);

    // Numbers beyond int are held to its range rather than wrapped into some other value.
    defaults()->setStringForKey("Huge", "99999999999");
    defaults()->setStringForKey("Tiny", "-99999999999");
    // This is 2 to the power 32, whose low 32 bits are all zero: cut down to an int it would be 0
    // and read as false, but held to the range it stays nonzero and reads as true.
    defaults()->setStringForKey("Wide", "4294967296");
    EXPECT_EQ(defaults()->getIntegerForKey("Huge"), 2147483647);
    // Written as a difference because 2147483648 does not fit an int, so its negation could not be
    // written as an int literal.
    EXPECT_EQ(defaults()->getIntegerForKey("Tiny"), -2147483647 - 1);
    EXPECT_TRUE(defaults()->getBoolForKey("Wide"));
}

TEST_F(GxUserDefaultTest, TheStoreFileIsASetting) {
    const std::string elsewhere = m_temp.path() + "elsewhere.plist";
    GxDefaultsFile::setPath(elsewhere);
    // The purge makes the next defaults() call open a store at the new path; an object already in
    // memory is not what this test is about.
    reload();
    defaults()->setStringForKey("Where", "here");
    defaults()->flush();
    EXPECT_TRUE(gxExists(elsewhere));
    EXPECT_FALSE(gxExists(storePath()));
}

TEST_F(GxUserDefaultTest, AnUnreadableStoreStartsEmpty) {
    // A key with no value after it makes the dictionary malformed. The file has to be in place
    // before the store is loaded.
    m_temp.write("writable/UserDefaults.plist", "<plist><dict><key>lonely</key></dict></plist>");
    EXPECT_EQ(defaults()->getStringForKey("lonely", "none"), "none");
    defaults()->setBoolForKey("Fresh", true);
    defaults()->flush();
    reload();
    // The bad file does not block saving: the flush replaced it with one that reads back.
    EXPECT_TRUE(defaults()->getBoolForKey("Fresh"));
}

TEST_F(GxUserDefaultTest, LegacyValuesMoveOnTheirFirstRead) {
    writeLegacy("<GuideOpen>true</GuideOpen><Sound>yes</Sound><Level>12abc</Level><Name>Guan Yu</Name>");

    EXPECT_TRUE(defaults()->getBoolForKey("GuideOpen"));
    // Only the element that was read leaves the file. Sound has not been asked for yet, so it must
    // still be there word for word.
    EXPECT_EQ(legacy().find("GuideOpen"), std::string::npos);
    EXPECT_NE(legacy().find("<Sound>yes</Sound>"), std::string::npos);
    EXPECT_EQ(gxFileMode(legacyPath()), 0600);
    // Already in the store, and flushed there by the migration.
    reload();
    // The legacy element is gone by now, so this true can come only from the store.
    EXPECT_TRUE(defaults()->getBoolForKey("GuideOpen"));

    // An element that is present beats the default even when its text is not a recognised true:
    // "yes" reads as false although the default is true.
    EXPECT_FALSE(defaults()->getBoolForKey("Sound", true));
    EXPECT_EQ(defaults()->getIntegerForKey("Level"), 12);
    EXPECT_EQ(defaults()->getStringForKey("Name"), "Guan Yu");
    // Moving the last element leaves the file in place with an empty root.
    EXPECT_TRUE(gxExists(legacyPath()));

    // The file holds no element any more: the next lookup removes it.
    EXPECT_EQ(defaults()->getIntegerForKey("Level"), 12);
    EXPECT_FALSE(gxExists(legacyPath()));
}

// Until the store has the value on disk, the legacy file is its only durable copy.
TEST_F(GxUserDefaultTest, ALegacyValueStaysInTheFileUntilTheStoreHasWrittenIt) {
    // The folder does not exist, so writing the store fails, while reads must still give the right
    // values.
    GxDefaultsFile::setPath(m_temp.path() + "no-such-folder/UserDefaults.plist");
    reload();
    writeLegacy("<GuideOpen>true</GuideOpen><Level>7</Level><Name>Zhang Fei</Name>");
    EXPECT_TRUE(defaults()->getBoolForKey("GuideOpen"));
    EXPECT_EQ(defaults()->getIntegerForKey("Level"), 7);
    EXPECT_EQ(defaults()->getStringForKey("Name"), "Zhang Fei");
    for (const char* element :
         {"<GuideOpen>true</GuideOpen>", "<Level>7</Level>", "<Name>Zhang Fei</Name>"}) {
        // Removing an element here would lose the value at the next restart, as no store file
        // holds it.
        EXPECT_NE(legacy().find(element), std::string::npos) << element;
    }

    // With a store that can be written, the next read finishes the move.
    GxDefaultsFile::setPath("");
    reload();
    EXPECT_EQ(defaults()->getIntegerForKey("Level"), 7);
    // The element goes only now that the value has been written, and the read after the next
    // reload has nothing but the store to answer from.
    EXPECT_EQ(legacy().find("Level"), std::string::npos);
    reload();
    EXPECT_EQ(defaults()->getIntegerForKey("Level"), 7);
}

TEST_F(GxUserDefaultTest, AMigratedValueNeverComesBack) {
    // Other is never read, so the legacy file keeps an element and goes on being consulted. A
    // Level left behind in it would bring back 4 in place of 9.
    writeLegacy("<Level>4</Level><Other>1</Other>");
    EXPECT_EQ(defaults()->getIntegerForKey("Level"), 4);
    defaults()->setIntegerForKey("Level", 9);
    EXPECT_EQ(defaults()->getIntegerForKey("Level"), 9);
    reload();
    EXPECT_EQ(defaults()->getIntegerForKey("Level"), 9);
}

TEST_F(GxUserDefaultTest, SettingAKeyDropsItFromTheLegacyFile) {
    writeLegacy("<Name>Old</Name><Keep>1</Keep>");
    // The key is set without being read first, so the setter itself has to remove the old element;
    // otherwise a later read could move "Old" over the new value.
    defaults()->setStringForKey("Name", "New");
    EXPECT_EQ(legacy().find("Name"), std::string::npos);
    EXPECT_NE(legacy().find("<Keep>1</Keep>"), std::string::npos);
    EXPECT_EQ(defaults()->getStringForKey("Name"), "New");
}

TEST_F(GxUserDefaultTest, ADeletedKeyLeavesTheStoreAndTheLegacyFile) {
    writeLegacy("<Secret>legacy</Secret><Keep>1</Keep>");
    defaults()->setStringForKey("Stored", "s3cret");
    // Puts the value on disk first, so that its absence after the second flush proves it was
    // erased there and not just never written.
    defaults()->flush();
    defaults()->deleteValueForKey("Stored");
    defaults()->deleteValueForKey("Secret");
    // Must be ignored; the check on Keep below shows that it removed nothing else.
    defaults()->deleteValueForKey(nullptr);
    defaults()->flush();
    EXPECT_EQ(gxReadFile(storePath()).find("s3cret"), std::string::npos);
    EXPECT_EQ(legacy().find("Secret"), std::string::npos);
    EXPECT_NE(legacy().find("<Keep>1</Keep>"), std::string::npos);
    reload();
    EXPECT_EQ(defaults()->getStringForKey("Stored", "gone"), "gone");
    EXPECT_EQ(defaults()->getStringForKey("Secret", "gone"), "gone");
}

// The cases of tests/fixtures/fuzz-cases: a key named twice in the legacy file. Their first byte chooses
// what the user-defaults harness does (fuzz/user_defaults.cpp); the file is the rest.
class GxUserDefaultDuplicateKeyTest : public GxUserDefaultTest {
protected:
    void SetUp() override {
        // The base sandbox comes first, since the case file is written into it.
        GxUserDefaultTest::SetUp();
        writeCase("duplicate-key-read-twice.xml");
    }
    void writeCase(const std::string& name) {
        const std::string bytes = gxReadFile(std::string(GX_FIXTURES_DIR) + "/fuzz-cases/" + name);
        // A fatal assertion returns from this helper only, and it works here because the helper
        // returns void.
        ASSERT_FALSE(bytes.empty());
        // Skips the leading choice byte, which would otherwise stand in front of the XML.
        m_temp.write("writable/UserDefault.xml", bytes.substr(1));
    }
};

TEST_F(GxUserDefaultDuplicateKeyTest, ReadsTheFirstValueAndDropsEveryElementOfTheKey) {
    EXPECT_EQ(defaults()->getStringForKey("k"), "first");
    // The second read is the real check: if the first had removed just one element, this one would
    // find the next and move it over "first".
    EXPECT_EQ(defaults()->getStringForKey("k"), "first");
    // Either outcome is right, a file without the key or no file at all, so existence is tested
    // before the content is read.
    EXPECT_FALSE(gxExists(legacyPath()) && legacy().find("<k>") != std::string::npos) << legacy();
    reload();
    EXPECT_EQ(defaults()->getStringForKey("k"), "first");
}

TEST_F(GxUserDefaultDuplicateKeyTest, AValueSetByTheGameIsNotOverwrittenByALaterElement) {
    // Replaces the case written by SetUp, before the first access to the settings.
    writeCase("duplicate-key-setter-lost.xml");
    defaults()->setStringForKey("k", "mine");
    EXPECT_EQ(defaults()->getStringForKey("k"), "mine");
    reload();
    EXPECT_EQ(defaults()->getStringForKey("k"), "mine");
}

TEST_F(GxUserDefaultTest, ALegacyElementWithoutTextIsDroppedAndTheStoreAnswers) {
    defaults()->setIntegerForKey("Gold", 30);
    // Written after the store is already in use: the legacy file is looked at on a lookup, not
    // just at start-up.
    writeLegacy("<Gold/><Keep>1</Keep>");
    EXPECT_EQ(defaults()->getIntegerForKey("Gold"), 30);
    EXPECT_EQ(legacy().find("Gold"), std::string::npos);
}

TEST_F(GxUserDefaultTest, AnUnreadableLegacyFileHoldsNothing) {
    defaults()->setStringForKey("Name", "stored");
    // The second text contains a complete Name element, but the document around it is not well
    // formed, so nothing in it may be used.
    for (const char* content : {"", "<unclosed><Name>legacy</Name>", "no xml at all"}) {
        m_temp.write("writable/UserDefault.xml", content);
        EXPECT_EQ(defaults()->getStringForKey("Name"), "stored") << content;
    }
}

}  // namespace
}  // namespace gx::test
