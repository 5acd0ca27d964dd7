/*
 * Checks that gzip and CCZ files inflate to the exact bytes they were made from, and that damaged,
 * oversized or mislabelled ones are refused with -1 and a null buffer. Tests build content with
 * noise(), wrap it with the support helpers, apply the key stream where needed, write it to the
 * sandbox and read it back through inflate(), which also frees the buffer. The CCZ key and the
 * size bound are static settings of ZipUtils, so the fixture sets the first before each test and
 * restores the second afterwards.
 */
#include "engine/files/ZipUtils.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/GxXxtea.h"
#include "tests/support/GxAllocationCounter.h"
#include "tests/support/GxCompressedFiles.h"
#include "tests/support/GxFileSandbox.h"

namespace gx::test {
namespace {

// Every keyed file in this binary is made and read with this key; the engine builds its key stream once.
constexpr uint32_t kTestKey[4] = {0x01234567u, 0x89ABCDEFu, 0xFEDCBA98u, 0x76543210u};

struct Inflated {
    // Zero is a valid length for an empty file, so failure needs a negative value.
    int length = -1;
    std::string bytes;
};

template <class Inflate>
Inflated inflate(Inflate function, const std::string& path) {
    // Starts as a non-null marker that is never dereferenced, so the check below proves that a
    // failing call set the pointer to null itself.
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    Inflated result;
    result.length = function(path.c_str(), &out);
    if (result.length < 0) {
        EXPECT_EQ(out, nullptr);
    } else {
        result.bytes.assign(reinterpret_cast<char*>(out), static_cast<size_t>(result.length));
    }
    // The caller owns the buffer and releases it with free, not delete.
    std::free(out);
    return result;
}

// Bytes that do not compress, so stream sizes follow the content's.
std::string noise(size_t length, uint32_t seed = 1) {
    std::string bytes(length, '\0');
    for (char& byte : bytes) {
        // Unsigned arithmetic wraps by definition, so a seed gives the same bytes on each run. The
        // top byte is used because the low bits of such a generator repeat quickly. Seed 1 becomes
        // 1103527590, whose top byte is 0x41.
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// Applies the key stream the way keyed files are stored: every word of the first 512 from byte 12, then
// one in every 64. XOR undoes itself, so this both makes and reads keyed files.
std::string withKeyStream(std::string file, size_t* wordsUsed = nullptr) {
    // The key stream is 1024 zero words encrypted in place as one block.
    std::vector<uint32_t> stream(1024, 0);
    gxXxteaEncrypt(stream.data(), stream.size(), kTestKey);
    // Only whole words count; one to three bytes left at the end stay as they are. The file must
    // hold at least 12 bytes, or the unsigned subtraction wraps. Byte 12 is where the header's
    // length begins, so the length is masked too.
    const size_t words = (file.size() - 12) / 4;
    size_t next = 0;
    // Words 0 to 511 are visited one by one, then 512, 576, 640 and so on. A file of 600 words
    // thus has 514 of them changed, the last being word 576.
    for (size_t word = 0; word < words; word = word < 511 ? word + 1 : (word < 512 ? 512 : word + 64)) {
        uint32_t value;
        // Copied through memcpy because the bytes of a string may not be accessed as a uint32_t
        // directly.
        std::memcpy(&value, file.data() + 12 + word * 4, 4);
        // The stream advances once for each word changed, not for each word passed over, and
        // starts again after 1024.
        value ^= stream[next++ % 1024];
        std::memcpy(file.data() + 12 + word * 4, &value, 4);
    }
    if (wordsUsed) {
        *wordsUsed = next;
    }
    return file;
}

class ZipUtilsTest : public GxFileSandbox {
protected:
    void SetUp() override {
        GxFileSandbox::SetUp();
        // The key is global to ZipUtils; it has to match the one withKeyStream() uses.
        ZipUtils::setCCZKey(kTestKey[0], kTestKey[1], kTestKey[2], kTestKey[3]);
    }
    void TearDown() override {
        // The bound is global as well, and a small one left behind would make later tests refuse
        // their files.
        ZipUtils::setMaxInflatedSize(ZipUtils::kDefaultMaxInflatedSize);
        GxFileSandbox::TearDown();
    }

    std::string writeGzip(const std::string& name, const std::string& content) {
        return gxWriteGzip(m_temp.path() + name, content);
    }
};

TEST_F(ZipUtilsTest, GzipAroundTheChunkSizes) {
    constexpr size_t kChunk = 512 * 1024;
    // Lengths on and just beside multiples of 512 KiB show whether a byte is lost or doubled where
    // one output chunk ends and the next begins.
    for (size_t length : {size_t{0}, size_t{1}, kChunk - 1, kChunk, kChunk + 1, 3 * kChunk, 7 * kChunk + 5}) {
        const std::string content = noise(length, static_cast<uint32_t>(length));
        const Inflated result = inflate(ZipUtils::inflateGZipFile, writeGzip("chunk.gz", content));
        EXPECT_EQ(result.length, static_cast<int>(length));
        // Compared inside EXPECT_TRUE so that a mismatch prints the length and not megabytes of
        // noise.
        EXPECT_TRUE(result.bytes == content) << length;
    }
}

TEST_F(ZipUtilsTest, GzipFailuresGiveMinusOne) {
    const std::string whole = gxReadFile(writeGzip("whole.gz", noise(100000)));
    const std::string truncated = m_temp.write("truncated.gz", whole.substr(0, whole.size() / 2));
    std::string flipped = whole;
    // A gzip file ends with four bytes of CRC and four of length, so the sixth byte from the end
    // lies in the CRC. The data still inflates and only the checksum gives the damage away.
    flipped[flipped.size() - 6] ^= 0x55;  // inside the CRC trailer
    for (const std::string& path :
         {truncated, m_temp.write("flipped.gz", flipped), m_temp.path() + "missing.gz"}) {
        EXPECT_EQ(inflate(ZipUtils::inflateGZipFile, path).length, -1) << path;
    }
    unsigned char* out = nullptr;
    // Called directly because the helper takes a string and cannot pass a null path.
    EXPECT_EQ(ZipUtils::inflateGZipFile(nullptr, &out), -1);
}

TEST_F(ZipUtilsTest, GzipThatInflatesPastTheBoundIsRefused) {
    ZipUtils::setMaxInflatedSize(1 << 20);
    const std::string zeros(1 << 20, '\0');
    // The bound is inclusive: 1048576 bytes pass and one more is refused.
    EXPECT_EQ(inflate(ZipUtils::inflateGZipFile, writeGzip("limit.gz", zeros)).length, 1 << 20);
    EXPECT_EQ(inflate(ZipUtils::inflateGZipFile, writeGzip("over.gz", zeros + "x")).length, -1);
    EXPECT_EQ(inflate(ZipUtils::inflateGZipFile, writeGzip("bomb.gz", std::string(8 << 20, '\0'))).length,
              -1);
}

TEST_F(ZipUtilsTest, CczHeaders) {
    // Half noise and half one repeated letter, so the stream has both parts that shrink and parts
    // that do not.
    const std::string content = noise(3000) + std::string(3000, 'z');
    const std::string stream = zlibStream(content);
    const uint32_t length = static_cast<uint32_t>(content.size());
    struct Case {
        const char* what;
        CczHeader header;
        bool accepted;
    };
    // The length must match the content exactly, in both directions, and the accepted versions
    // depend on the signature: version 2 is read for plain files, while keyed ones are shown with
    // 0 alone.
    const Case cases[] = {
        {"plain version 0", {"CCZ!", 0, 0, length}, true},
        {"plain version 2", {"CCZ!", 0, 2, length}, true},
        {"plain version 3", {"CCZ!", 0, 3, length}, false},
        {"plain compression 1", {"CCZ!", 1, 2, length}, false},
        {"keyed version 0", {"CCZp", 0, 0, length}, true},
        {"keyed version 1", {"CCZp", 0, 1, length}, false},
        {"keyed compression 1", {"CCZp", 1, 0, length}, false},
        {"other signature", {"CCZx", 0, 2, length}, false},
        {"length too large", {"CCZ!", 0, 2, length + 1}, false},
        {"length too small", {"CCZ!", 0, 2, length - 1}, false},
        {"length of gigabytes", {"CCZ!", 0, 2, 0xFFFFFFF0u}, false},
    };
    for (const Case& c : cases) {
        std::string file = cczFile(c.header, stream);
        // Keyed last, over the finished file, because the mask also covers the length in the
        // header.
        if (std::strcmp(c.header.signature, "CCZp") == 0) {
            file = withKeyStream(file);
        }
        const Inflated result = inflate(ZipUtils::inflateCCZFile, m_temp.write("header.ccz", file));
        EXPECT_EQ(result.length >= 0, c.accepted) << c.what;
        // A refused file must give no partial output.
        EXPECT_TRUE(result.bytes == (c.accepted ? content : "")) << c.what;
    }
    // Left unkeyed, the length and the stream are garbage to the reader.
    const std::string raw = cczFile({"CCZp", 0, 0, length}, stream);
    EXPECT_EQ(inflate(ZipUtils::inflateCCZFile, m_temp.write("raw.ccz", raw)).length, -1);
}

TEST_F(ZipUtilsTest, CczFilesTooShortOrBrokenAreRefused) {
    const std::string header = cczFile({"CCZ!", 0, 2, 10}, "");
    const std::string stream = zlibStream("0123456789");
    std::string broken = header + stream;
    // The header takes 16 bytes and the zlib header two more, so this hits the first byte of the
    // deflate data.
    broken[18] ^= 0x7F;
    // The cuts fall at nothing at all, after the signature, one byte short of a header, after the
    // header with no stream, and inside the four-byte checksum that ends the stream.
    for (const std::string& bytes : {std::string(), header.substr(0, 4), header.substr(0, 15), header,
                                     header + stream.substr(0, stream.size() - 3), broken}) {
        EXPECT_EQ(inflate(ZipUtils::inflateCCZFile, m_temp.write("short.ccz", bytes)).length, -1)
            << bytes.size();
    }
    EXPECT_EQ(inflate(ZipUtils::inflateCCZFile, m_temp.path() + "missing.ccz").length, -1);
    // The same header and stream, undamaged, are accepted, so the refusals above come from the
    // damage.
    EXPECT_EQ(inflate(ZipUtils::inflateCCZFile, m_temp.write("fine.ccz", header + stream)).length, 10);
}

// Deflate turns no byte of its stream into more than 1032: 8 MiB of zeros compressed as far as zlib goes
// still read, and a header claiming more than its stream can hold (here 135 MB behind 39 bytes) is
// refused before a buffer is made for it.
TEST_F(ZipUtilsTest, CczLengthsBeyondWhatTheStreamCanHoldAreRefusedBeforeAllocating) {
    const std::string zeros(8 << 20, '\0');
    const std::string dense = cczFile({"CCZ!", 0, 2, static_cast<uint32_t>(zeros.size())}, zlibStream(zeros));
    EXPECT_EQ(inflate(ZipUtils::inflateCCZFile, m_temp.write("dense.ccz", dense)).length,
              static_cast<int>(zeros.size()));

    // Without a working counter the peak below would prove nothing.
    ASSERT_TRUE(GxAllocationCounter::isAvailable());
    const std::string lie =
        gxReadFile(std::string(GX_FIXTURES_DIR) + "/fuzz-cases/ccz-claiming-135MB-in-55-bytes.pvr.ccz");
    // 16 bytes of header leave 39 of stream, which can give at most 39 * 1032 = 40248 bytes.
    ASSERT_EQ(lie.size(), 55u);
    const std::string path = m_temp.write("lie.ccz", lie);
    // The file is written beforehand so that the measurement covers just the read. The 64 KiB
    // leave room for small working buffers but not for the claimed size.
    const size_t peak = gxPeakBytesOf([&] { EXPECT_EQ(inflate(ZipUtils::inflateCCZFile, path).length, -1); });
    EXPECT_LT(peak, size_t{64} * 1024);
}

TEST_F(ZipUtilsTest, KeyedCczOfOneThousandAndOneWords) {
    // A stored (level 0) stream of 3989 bytes is 4000 bytes long, so the file is 16 + 4000 bytes and
    // holds 1001 words from byte 12.
    const std::string content = noise(3989);
    // Level 0 stores the bytes: 2 of zlib header, 5 of block header, 3989 of content and 4 of
    // checksum make 4000.
    const std::string stream = zlibStream(content, 0);
    ASSERT_EQ(stream.size(), 4000u);
    size_t wordsUsed = 0;
    const std::string keyed =
        withKeyStream(cczFile({"CCZp", 0, 0, static_cast<uint32_t>(content.size())}, stream), &wordsUsed);
    // 512 words one by one, then 512, 576 and so on up to 960, which are 8 more.
    EXPECT_EQ(wordsUsed, 520u);

    const Inflated result = inflate(ZipUtils::inflateCCZFile, m_temp.write("keyed.ccz", keyed));
    EXPECT_EQ(result.length, 3989);
    EXPECT_TRUE(result.bytes == content);
}

TEST_F(ZipUtilsTest, KeyedFilesReadFromTwoThreadsAtOnce) {
    const std::string content = noise(20000);
    const std::string path = m_temp.write(
        "keyed.ccz",
        withKeyStream(cczFile({"CCZp", 0, 0, static_cast<uint32_t>(content.size())}, zlibStream(content))));
    bool matched[2] = {false, false};
    std::thread readers[2];
    for (int i = 0; i < 2; ++i) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs. Each thread writes only its own slot, and the slots are read after both joins.
        readers[i] = std::thread([&, i] {
            unsigned char* out = nullptr;
            const int length = ZipUtils::inflateCCZFile(path.c_str(), &out);
            // The length is compared first, so a failed read never reaches memcmp with a null
            // buffer.
            matched[i] = length == static_cast<int>(content.size()) &&
                         std::memcmp(out, content.data(), content.size()) == 0;
            std::free(out);
        });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_TRUE(matched[0]);
    EXPECT_TRUE(matched[1]);
}

TEST(GxXxteaTest, PublishedVectors) {
    struct Case {
        uint32_t key[4];
        std::vector<uint32_t> plain;
        std::vector<uint32_t> cipher;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0}, {0x053704ab, 0x575d8c80}},
    };
    for (const Case& c : cases) {
        // A copy, because the encryption overwrites the words it is given.
        std::vector<uint32_t> words = c.plain;
        gxXxteaEncrypt(words.data(), words.size(), c.key);
        EXPECT_EQ(words, c.cipher);
    }
}

}  // namespace
}  // namespace gx::test
