/*
 * Covers the sprite frame cache: sheets in several formats register their frames by name, aliases
 * lead to the same frame objects, and frames go by sheet, by dictionary or with the whole cache. A
 * sheet brings its image in through the texture cache, so the tests often look at both caches. A
 * loaded sheet is remembered under the name it was asked for and skipped until it is removed. A
 * name that is no frame can still give a frame over a whole image, or over a white image if there
 * is none; such frames are kept apart from those of the sheets and are let go separately.
 */
#include "engine/sprites/GxSpriteFrameCache.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/base/GxDictionary.h"
#include "engine/base/GxString.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureCache.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {
namespace {

class GxSpriteFrameCacheTest : public GxSpriteFixture {
protected:
    // A format 2 sheet with one frame, over the texture file named texture.
    std::string writeSheet(const std::string& name, const std::string& frame, const std::string& texture) {
        // One pixel is enough, since the callers only ask whether the frame is found. The texture
        // name counts from the sheet's own folder: atlas.png in sheets/again.plist means
        // sheets/atlas.png.
        m_temp.write(name,
                     "<plist><dict><key>frames</key><dict><key>" + frame +
                         "</key><dict><key>frame</key><string>{{0,0},{1,1}}</string>"
                         "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{1,1}</string>"
                         "<key>rotated</key><false/></dict></dict><key>metadata</key><dict>"
                         "<key>format</key><integer>2</integer><key>textureFileName</key><string>" +
                         texture + "</string></dict></dict></plist>");
        return name;
    }
};

// One row of the format test: the sheet to load, the frame to look up, the texture's cache key and
// the values expected in pixels.
struct FrameCase {
    const char* name;
    const char* sheet;
    const char* frame;
    const char* texture;
    // For the rotated rows, too, the size in here equals originalSize, 4 by 2: the sides are not
    // swapped, and only the flag tells of the rotation.
    GxRect rect;
    bool rotated;
    GxPoint offset;
    GxSize originalSize;
};

// Adds the rows to the common fixture, so each one starts with its own set-up and a failure names
// its format.
class GxSpriteFrameCacheFormatTest : public GxSpriteFrameCacheTest,
                                     public ::testing::WithParamInterface<FrameCase> {};

TEST_P(GxSpriteFrameCacheFormatTest, SheetsRegisterTheirFramesWithPixelValues) {
    const FrameCase& c = GetParam();
    frames()->addSpriteFramesWithFile(c.sheet);
    GxSpriteFrame* frame = frames()->spriteFrameByName(c.frame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getFrameName(), c.frame);
    ASSERT_NE(cache()->textureForKey(c.texture), nullptr);
    // The same object, not merely an equal one: the frame must use the cached texture instead of
    // loading a second copy.
    EXPECT_EQ(frame->getTexture(), cache()->textureForKey(c.texture));
    EXPECT_TRUE(frame->getRectInPixels().equals(c.rect));
    EXPECT_TRUE(frame->getRect().equals(c.rect)) << "points are pixels at scale 1";
    EXPECT_EQ(frame->isRotated(), c.rotated);
    EXPECT_TRUE(frame->getOffsetInPixels().equals(c.offset));
    EXPECT_TRUE(frame->getOriginalSizeInPixels().equals(c.originalSize));
}

// The last row expects ui/bg.png for ui/bg.plist, so the texture there takes the sheet's path with
// another ending. The function at the end makes each row's name part of the test's name; names
// must therefore be unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sheets, GxSpriteFrameCacheFormatTest,
    ::testing::Values(FrameCase{"Format0NegativeOriginalSize", "sheets/format0.plist", "zero",
                                "sheets/atlas.png", GxRect(0, 0, 4, 2), false, GxPoint(1.5f, -1),
                                GxSize(40, 30)},
                      FrameCase{"Format1IgnoresRotated", "sheets/format1.plist", "one", "sheets/atlas.png",
                                GxRect(0, 0, 2, 2), false, GxPoint(1, 1), GxSize(4, 4)},
                      FrameCase{"Format2Rotated", "sheets/format2.plist", "rotated", "sheets/atlas.png",
                                GxRect(4, 0, 4, 2), true, GxPointZero, GxSize(4, 2)},
                      FrameCase{"Format2Trimmed", "sheets/format2.plist", "trim", "sheets/atlas.png",
                                GxRect(0, 4, 2, 2), false, GxPoint(3, -2), GxSize(10, 8)},
                      FrameCase{"Format3SizeFromSpriteSize", "sheets/format3.plist", "three",
                                "sheets/atlas.png", GxRect(8, 0, 2, 4), false, GxPointZero, GxSize(2, 4)},
                      FrameCase{"Format3Rotated", "sheets/format3.plist", "threeRotated", "sheets/atlas.png",
                                GxRect(4, 0, 4, 2), true, GxPointZero, GxSize(4, 2)},
                      FrameCase{"NoMetadataTextureNamedAfterSheet", "ui/bg.plist", "bg", "ui/bg.png",
                                GxRect(0, 0, 2, 2), false, GxPointZero, GxSize(2, 2)}),
    [](const auto& info) { return info.param.name; });

TEST_F(GxSpriteFrameCacheTest, AliasesFindTheirFrameUntilItsSheetIsRemoved) {
    frames()->addSpriteFramesWithFile("sheets/format3.plist");
    GxSpriteFrame* three = frames()->spriteFrameByName("three");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(frames()->spriteFrameByName("alt1"), three);
    EXPECT_EQ(frames()->spriteFrameByName("alt2"), three);
    EXPECT_EQ(frames()->spriteFrameByName("alt3"), nullptr);

    // With nothing to keep, every sheet goes. The aliases must go with their frame, or they would
    // still lead to one that is no longer registered.
    frames()->removeSpriteFramesExcept({});
    for (const char* name : {"three", "alt1", "alt2", "threeRotated"}) {
        EXPECT_EQ(frames()->spriteFrameByName(name), nullptr) << name;
    }
}

TEST_F(GxSpriteFrameCacheTest, TheFirstRegistrationOfANameWins) {
    frames()->addSpriteFramesWithFile("sheets/format2.plist");
    GxSpriteFrame* shared = frames()->spriteFrameByName("shared");
    ASSERT_NE(shared, nullptr);
    frames()->addSpriteFramesWithFile("sheets/format1.plist");
    EXPECT_EQ(frames()->spriteFrameByName("shared"), shared);
    // Still the rectangle from the first sheet: the second neither replaced the frame nor changed
    // it in place.
    EXPECT_TRUE(shared->getRectInPixels().equals(GxRect(8, 0, 2, 2)));
    EXPECT_NE(frames()->spriteFrameByName("one"), nullptr) << "the second sheet's other frames join";
}

// A recorded sheet is not read again under the same name; another path text to the same file reads
// it again, but every frame registered before stays as it was.
TEST_F(GxSpriteFrameCacheTest, ASheetIsReadOnceUnderEachName) {
    writeSheet("sheets/again.plist", "first", "atlas.png");
    frames()->addSpriteFramesWithFile("sheets/again.plist");
    GxSpriteFrame* first = frames()->spriteFrameByName("first");
    ASSERT_NE(first, nullptr);

    // Replaces the file on disk, so that a second reading would show itself by registering a new
    // frame.
    writeSheet("sheets/again.plist", "second", "atlas.png");
    frames()->addSpriteFramesWithFile("sheets/again.plist");
    EXPECT_EQ(frames()->spriteFrameByName("second"), nullptr) << "not read again";

    // The absolute path leads to the same file but is a different name to the cache, so the sheet
    // is read in its new state. The frame called first is no longer in the file, yet it stays
    // registered.
    frames()->addSpriteFramesWithFile((m_temp.path() + "sheets/again.plist").c_str());
    EXPECT_NE(frames()->spriteFrameByName("second"), nullptr) << "another name reads the file";
    EXPECT_EQ(frames()->spriteFrameByName("first"), first);
}

TEST_F(GxSpriteFrameCacheTest, ASheetWhoseTextureIsMissingIsNotRecordedAndLoadsLater) {
    frames()->addSpriteFramesWithFile("sheets/missing.plist");
    EXPECT_EQ(frames()->spriteFrameByName("missing_a"), nullptr);
    // The image appears only after the failed attempt. The same call can succeed now only because
    // the failure did not mark the sheet as loaded.
    put("sheets/absent.png", GxTextureContent::kPng);
    frames()->addSpriteFramesWithFile("sheets/missing.plist");
    EXPECT_NE(frames()->spriteFrameByName("missing_a"), nullptr);
}

TEST_F(GxSpriteFrameCacheTest, UnreadableAndUnsupportedSheetsRegisterNothing) {
    // Cut off in the middle: the elements opened here are never closed.
    m_temp.write("sheets/garbage.plist", "<plist><dict><key>frames</key>");
    for (const char* sheet : {"sheets/nothing.plist", "sheets/garbage.plist", "sheets/unsupported.plist"}) {
        frames()->addSpriteFramesWithFile(sheet);
    }
    EXPECT_EQ(frames()->spriteFrameByName("seven"), nullptr);
    // A null name is ignored; getting past this call is the whole check.
    frames()->addSpriteFramesWithFile(nullptr);
}

TEST_F(GxSpriteFrameCacheTest, AFrameLackingAKeyOfItsFormatIsSkipped) {
    frames()->addSpriteFramesWithFile("sheets/incomplete.plist");
    // The skip concerns the single frame: its complete neighbour from the same sheet is still
    // registered.
    EXPECT_NE(frames()->spriteFrameByName("whole"), nullptr);
    EXPECT_EQ(frames()->spriteFrameByName("broken"), nullptr);
}

// The sheets of tests/fixtures/fuzz-cases, registered over the atlas.
GxDictionary* fuzzCaseSheet(const char* name) {
    // Read into a dictionary rather than loaded by file name, so a test can choose the texture
    // itself and edit the sheet. The tests assert that the result is not null before using it.
    return GxDictionary::createWithContentsOfFile(
        (std::string(GX_FIXTURES_DIR) + "/fuzz-cases/" + name).c_str());
}

TEST_F(GxSpriteFrameCacheTest, AFormatBeyondTheRangeOfIntIsRefusedNotWrapped) {
    GxTexture2D* atlas = cache()->addImage("sheets/atlas.png");
    GxDictionary* sheet = fuzzCaseSheet("format-4294967297.plist");
    ASSERT_NE(sheet, nullptr);
    frames()->addSpriteFramesWithDictionary(sheet, atlas);
    // 4294967297 is 2^32 + 1, so its lower 32 bits alone would read as 1, a supported format.
    EXPECT_EQ(frames()->spriteFrameByName("f"), nullptr) << "4294967297 must not read as format 1";

    // Edits the dictionary already refused, so the format is the only difference between the two
    // attempts. This shows that the refusal came from the number and not from anything else in the
    // sheet.
    auto* metadata = static_cast<GxDictionary*>(sheet->objectForKey("metadata"));
    metadata->setObject(GxString::create("1"), "format");
    frames()->addSpriteFramesWithDictionary(sheet, atlas);
    EXPECT_NE(frames()->spriteFrameByName("f"), nullptr) << "the same sheet as format 1 loads";
}

TEST_F(GxSpriteFrameCacheTest, AnAliasLongerThan256CharactersFindsItsFrame) {
    GxDictionary* sheet = fuzzCaseSheet("alias-longer-than-256.plist");
    ASSERT_NE(sheet, nullptr);
    frames()->addSpriteFramesWithDictionary(sheet, cache()->addImage("sheets/atlas.png"));
    GxSpriteFrame* frame = frames()->spriteFrameByName("f");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frames()->spriteFrameByName(std::string(300, 'a').c_str()), frame);
    // Would be found if the alias had been cut to 256 characters when it was registered.
    EXPECT_EQ(frames()->spriteFrameByName(std::string(256, 'a').c_str()), nullptr);
}

// Texture names come from data: they must stay below the sheet's folder.
class GxSpriteFrameCacheUnsafeTextureTest : public GxSpriteFrameCacheTest,
                                            public ::testing::WithParamInterface<const char*> {};

TEST_P(GxSpriteFrameCacheUnsafeTextureTest, ATextureNameLeavingTheSheetsFolderIsRefused) {
    std::string texture = GetParam();
    if (texture.empty()) {
        // The temporary folder is known only at run time, so an absolute path cannot stand among
        // the parameters and is put together here.
        texture = m_temp.path() + "secret.png";
    }
    writeSheet("sheets/escape.plist", "escaped", texture);
    ::testing::internal::CaptureStdout();
    frames()->addSpriteFramesWithFile("sheets/escape.plist");
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(frames()->spriteFrameByName("escaped"), nullptr);
    // A missing frame alone would not be enough: the image could have been loaded before the sheet
    // was turned down.
    EXPECT_EQ(cache()->textureForKey("secret.png"), nullptr) << "the file was never loaded";
    EXPECT_NE(log.find("refused"), std::string::npos) << log;
}

// The second name first goes down one folder and then up two, and the third begins with the
// current folder, so looking only for a leading pair of dots would miss both.
INSTANTIATE_TEST_SUITE_P(Names, GxSpriteFrameCacheUnsafeTextureTest,
                         ::testing::Values("../secret.png", "ui/../../secret.png", "./../secret.png",
                                           "" /* the absolute path of secret.png */));

TEST_F(GxSpriteFrameCacheTest, ANameThatIsNoFrameBecomesAFrameOverTheWholeImage) {
    GxSpriteFrame* frame = GxSpriteFrameCache::spriteFrameOrTextureByName("wide.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), cache()->textureForKey("wide.png"));
    EXPECT_TRUE(frame->getRect().equals(GxRect(0, 0, 100, 50)));
    EXPECT_FALSE(frame->isRotated());
    EXPECT_TRUE(frame->getOffset().equals(GxPointZero));
    EXPECT_TRUE(frame->getOriginalSize().equals(GxSize(100, 50)));
    // The plain lookup knows only what sheets have registered. The frame made from the image is
    // kept in another place, where the next call finds the same object again.
    EXPECT_EQ(frames()->spriteFrameByName("wide.png"), nullptr) << "not registered";
    EXPECT_EQ(GxSpriteFrameCache::spriteFrameOrTextureByName("wide.png"), frame) << "kept by name";
    EXPECT_EQ(frame->getAutoreleaseCount(), 1u);
    EXPECT_EQ(frame->retainCount(), 2u) << "the autorelease pool's and the cache's";
    frames()->removePictureFrames();
    EXPECT_EQ(frame->retainCount(), 1u) << "the pool's alone: the texture goes with the frame";
}

TEST_F(GxSpriteFrameCacheTest, ACachedFrameWinsOverAnImageFileOfTheSameName) {
    frames()->addSpriteFramesWithFile("sheets/format2.plist");
    GxSpriteFrame* frame = GxSpriteFrameCache::spriteFrameOrTextureByName("dual.png");
    // The name is both a frame of the sheet and an image file. Registered frames are asked first,
    // so the image is not even read.
    EXPECT_EQ(frame, frames()->spriteFrameByName("dual.png"));
    EXPECT_EQ(cache()->textureForKey("dual.png"), nullptr) << "the file is not loaded";
}

TEST_F(GxSpriteFrameCacheTest, AnUnknownNameGivesAWhiteFrameAndIsLoggedOnce) {
    // The failed names are remembered for the life of the process: a new name for every run.
    static int run = 0;
    const std::string name = "nowhere_" + std::to_string(++run) + ".png";
    ::testing::internal::CaptureStdout();
    GxSpriteFrame* first = GxSpriteFrameCache::spriteFrameOrTextureByName(name.c_str());
    GxSpriteFrame* second = GxSpriteFrameCache::spriteFrameOrTextureByName(name.c_str());
    const std::string log = ::testing::internal::GetCapturedStdout();

    // The whole output is compared, so two failed calls must leave exactly one line and nothing
    // else.
    EXPECT_EQ(log, "Gx: $$ texture load failed : " + name + "\n");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first, second) << "kept by name";
    GxTexture2D* white = cache()->textureForKey(kGxWhiteImageKey);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(first->getTexture(), white);
    EXPECT_EQ(second->getTexture(), white);
    EXPECT_EQ(white->getPixelsWide(), 2u);
    EXPECT_TRUE(first->getRect().equals(GxRect(0, 0, 2, 2)));
    useClipSpace();
    const gxColor4B drawn = drawnColor(white);
    // No component can exceed 255, so the sum reaches 1020 only if all four are at their maximum:
    // opaque white.
    EXPECT_EQ(drawn.r + drawn.g + drawn.b + drawn.a, 4 * 255);
}

TEST_F(GxSpriteFrameCacheTest, APictureFrameIsNullWhereTheWhiteStandInWouldBe) {
    static int run = 0;
    const std::string missing = "absent_" + std::to_string(++run) + ".png";
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(GxSpriteFrameCache::pictureFrameByName(missing.c_str()), nullptr);
    EXPECT_EQ(GxSpriteFrameCache::pictureFrameByName(missing.c_str()), nullptr) << "asked again";
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "a part left out is no failure";
    // The same missing name asked through the other function gives the white frame, so the null
    // answers before did not settle the name for good.
    EXPECT_EQ(GxSpriteFrameCache::spriteFrameOrTextureByName(missing.c_str())->getTexture(),
              cache()->textureForKey(kGxWhiteImageKey))
        << "the stand-in for whoever draws it";

    GxSpriteFrame* wide = GxSpriteFrameCache::pictureFrameByName("wide.png");
    ASSERT_NE(wide, nullptr);
    // Both functions share the frame kept for an existing image, whichever of them asks first.
    EXPECT_EQ(wide, GxSpriteFrameCache::spriteFrameOrTextureByName("wide.png"));
    frames()->addSpriteFramesWithFile("sheets/format2.plist");
    EXPECT_EQ(GxSpriteFrameCache::pictureFrameByName("dual.png"), frames()->spriteFrameByName("dual.png"));

    // After the picture frames are let go, a missing name is found missing again.
    frames()->removePictureFrames();
    EXPECT_EQ(GxSpriteFrameCache::pictureFrameByName(missing.c_str()), nullptr);
}

TEST_F(GxSpriteFrameCacheTest, RemovingAllButSomeSheetsMatchesTheirNamesCaseSensitively) {
    // Each entry of keep is compared with part of a sheet's name: Common keeps
    // sheets/Common_1.plist but common does not. An empty list removes both sheets.
    struct Case {
        std::vector<std::string> keep;
        bool commonKept;
        bool battleKept;
    };
    const Case cases[] = {
        {{"Common"}, true, false}, {{"common"}, false, false}, {{"Battle", "Common"}, true, true},
        {{""}, true, true},        {{}, false, false},
    };
    for (const Case& c : cases) {
        // All cases use one cache. A sheet kept by the case before is still recorded and is
        // skipped here, while a removed one is read again, so each case starts with both.
        frames()->addSpriteFramesWithFile("sheets/Common_1.plist");
        frames()->addSpriteFramesWithFile("sheets/Battle_1.plist");
        ASSERT_NE(frames()->spriteFrameByName("common_a"), nullptr);
        ASSERT_NE(frames()->spriteFrameByName("battle_a"), nullptr) << "a removed sheet loads again";
        frames()->removeSpriteFramesExcept(c.keep);
        EXPECT_EQ(frames()->spriteFrameByName("common_a") != nullptr, c.commonKept);
        EXPECT_EQ(frames()->spriteFrameByName("battle_a") != nullptr, c.battleKept);
    }
}

TEST_F(GxSpriteFrameCacheTest, RemovingASheetsFramesLeavesOthers) {
    frames()->addSpriteFramesWithFile("sheets/format2.plist");
    frames()->addSpriteFramesWithFile("sheets/format1.plist");
    GxDictionary* sheet =
        GxDictionary::createWithContentsOfFile((m_temp.path() + "sheets/format2.plist").c_str());
    ASSERT_NE(sheet, nullptr);
    // The dictionary was read from the file separately, so the removal goes by the frame names in
    // it and not by the identity of a loaded sheet.
    frames()->removeSpriteFramesFromDictionary(sheet);
    frames()->removeSpriteFramesFromDictionary(nullptr);
    // Frames named in the dictionary are gone, though the sheet itself was loaded by file name.
    EXPECT_EQ(frames()->spriteFrameByName("upright"), nullptr);
    EXPECT_EQ(frames()->spriteFrameByName("shared"), nullptr) << "format1's was never registered";
    EXPECT_NE(frames()->spriteFrameByName("one"), nullptr);
}

TEST_F(GxSpriteFrameCacheTest, AFrameOutlivesItsCacheWhileASpriteHoldsIt) {
    frames()->addSpriteFramesWithFile("sheets/format2.plist");
    GxSpriteFrame* frame = frames()->spriteFrameByName("upright");
    frame->retain();
    GxSpriteFrameCache::purgeSharedSpriteFrameCache();
    // The purge gives back the cache's reference, and looking the frame up added none, so only the
    // test's own is left.
    EXPECT_EQ(frame->retainCount(), 1u);
    EXPECT_NE(frame->getTexture(), nullptr);
    frame->release();
    EXPECT_EQ(frames()->spriteFrameByName("upright"), nullptr) << "a new, empty cache";
}

TEST_F(GxSpriteFrameCacheTest, TheDirectorsPurgeTakesTheCacheAlongBeforeTheTextures) {
    frames()->addSpriteFramesWithFile("sheets/format2.plist");
    GxSpriteFrame* frame = frames()->spriteFrameByName("upright");
    frame->retain();
    // A plain pointer, good only as long as the frame holds the texture. It is therefore not used
    // again after the frame's release below.
    GxTexture2D* texture = frame->getTexture();
    purgeDirector();
    // A higher count would mean that the texture cache, or a frame still held by the sprite frame
    // cache, kept the texture alive past the purge.
    EXPECT_EQ(texture->retainCount(), 1u) << "only the frame still holds the texture";
    EXPECT_EQ(frames()->spriteFrameByName("upright"), nullptr);
    frame->release();
    // The lookup above made a new cache after the purge, so this one has to be purged as well, or
    // it would stay behind for the next test.
    GxSpriteFrameCache::purgeSharedSpriteFrameCache();
}

TEST_F(GxSpriteFrameCacheTest, TheAsynchronousLoadDoesNothingOnTheMainThread) {
    frames()->addSpriteFramesWithFileAsync("sheets/format2.plist");
    EXPECT_EQ(frames()->spriteFrameByName("upright"), nullptr);
    // Two frames are run, so that work merely put off to a later frame would show itself as well.
    frame();
    frame();
    EXPECT_EQ(frames()->spriteFrameByName("upright"), nullptr);
}

}  // namespace
}  // namespace gx::test
