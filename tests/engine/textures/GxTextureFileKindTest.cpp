/*
 * Checks that the kind of a texture file is told from its first bytes and not from its name.
 * kindOf() asks about bytes in memory, and the file tests repeat the question through paths on
 * disk. Input that is too short, unfamiliar or unreadable has to come out as unknown, so callers
 * have one value to handle for all of these.
 */
#include "engine/textures/GxTextureFileKind.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/GxCompressedFiles.h"
#include "tests/support/GxFileSandbox.h"
#include "tests/support/GxTextureFiles.h"

namespace gx::test {
namespace {

GxTextureFileKind kindOf(const std::string& bytes) {
    return gxTextureFileKindOfData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

TEST(GxTextureFileKindTest, FirstBytesTellTheKind) {
    const std::string pvr2 = pvrV2File({1, 1}, std::string(4, '\0'));
    // Binary rows give their length explicitly, because a plain literal would end at its first
    // zero byte. The version 2 tag fills bytes 44 to 47 of its header, so a cut at 47 bytes loses
    // its last character.
    const struct {
        std::string bytes;
        GxTextureFileKind kind;
    } cases[] = {
        {std::string("\x89PNG\r\n\x1a\n", 8), kGxTextureFilePNG},
        {std::string("\xff\xd8\xff\xe0", 4), kGxTextureFileJPEG},
        {pvr2, kGxTextureFilePVRv2},
        {pvr2.substr(0, 47), kGxTextureFileUnknown},  // the version 2 tag is cut off
        {pvrV3File({}, ""), kGxTextureFilePVRv3},
        {pkmHeader({}), kGxTextureFilePKM},
        {pkmHeader({4, 4, 4, 4, 0, "PKM 20"}), kGxTextureFileUnknown},
        {std::string("\x1f\x8b\x08\x00", 4), kGxTextureFileGzip},
        {cczOf("x"), kGxTextureFileCCZ},
        {cczFile({"CCZp", 0, 0, 1}, ""), kGxTextureFileCCZ},
        {"PVR", kGxTextureFileUnknown},
        {"", kGxTextureFileUnknown},
        {std::string(60, 'x'), kGxTextureFileUnknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kindOf(c.bytes), c.kind)
            << "bytes of length " << c.bytes.size() << ": " << c.bytes.substr(0, 8);
    }
    // The length claims 100 bytes, so the null pointer has to be noticed before anything is read.
    EXPECT_EQ(gxTextureFileKindOfData(nullptr, 100), kGxTextureFileUnknown);
}

TEST(GxTextureFileKindTest, PVRKindsIncludeTheCompressedContainers) {
    // A container shows only its own signature. Gzip and CCZ files therefore count as PVR, whose
    // loader unpacks them and checks what is inside.
    for (GxTextureFileKind kind :
         {kGxTextureFilePVRv2, kGxTextureFilePVRv3, kGxTextureFileGzip, kGxTextureFileCCZ}) {
        EXPECT_TRUE(gxTextureFileKindIsPVR(kind)) << kind;
    }
    for (GxTextureFileKind kind :
         {kGxTextureFileUnknown, kGxTextureFilePNG, kGxTextureFileJPEG, kGxTextureFilePKM}) {
        EXPECT_FALSE(gxTextureFileKindIsPVR(kind)) << kind;
    }
}

class GxTextureFileKindFileTest : public GxFileSandbox {};

// Names mislead: the content decides.
TEST_F(GxTextureFileKindFileTest, FilesAreToldByContentNotName) {
    // The first three rows put one kind of content under a misleading name or an upper-case
    // suffix; the last has only two bytes, too few for a signature.
    const struct {
        const char* name;
        std::string bytes;
        GxTextureFileKind kind;
    } cases[] = {
        {"texture.PVR.CCZ", cczOf(pvrV3File({}, std::string(4, '\0'))), kGxTextureFileCCZ},
        {"texture.png", pvrV3File({}, std::string(4, '\0')), kGxTextureFilePVRv3},
        {"image.pkm", std::string("\x89PNG\r\n\x1a\n", 8), kGxTextureFilePNG},
        {"short", "PK", kGxTextureFileUnknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gxTextureFileKindOfFile(m_temp.write(c.name, c.bytes).c_str()), c.kind) << c.name;
    }
    // The answer stops at the container: the text inside is no texture, and the kind is still
    // gzip.
    EXPECT_EQ(gxTextureFileKindOfFile(gxWriteGzip(m_temp.path() + "t.bin", "anything").c_str()),
              kGxTextureFileGzip);
    EXPECT_EQ(gxTextureFileKindOfFile((m_temp.path() + "missing.pvr").c_str()), kGxTextureFileUnknown);
    // This path is a directory. Linux can open one for reading and fail only at the first read, so
    // a failed read must give unknown as well.
    EXPECT_EQ(gxTextureFileKindOfFile(m_temp.path().c_str()), kGxTextureFileUnknown);
    EXPECT_EQ(gxTextureFileKindOfFile(nullptr), kGxTextureFileUnknown);
}

}  // namespace
}  // namespace gx::test
