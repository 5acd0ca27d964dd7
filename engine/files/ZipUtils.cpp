/*
 * Inflates gzip and CCZ files into malloc buffers and refuses results above a shared limit.
 * inflateGZipFile learns the size only by reading, so it grows its buffer; inflateCCZFile takes
 * the size from the header, checks it and inflates in one call. Keyed CCZ files are first
 * deciphered in place by headerAccepted, with a key stream built once from the key given to
 * setCCZKey. The limit is atomic and the key sits behind a mutex because several threads may read
 * files.
 */
#include "engine/files/ZipUtils.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/files/GxFileUtils.h"
#include "engine/files/GxXxtea.h"

namespace gx {

namespace {

constexpr size_t kGzipFirstChunk = 512 * 1024;
// Bytes 0 to 3 hold the signature, 4 and 5 the compression, 6 and 7 the version and 12 to 15 the
// inflated size, numbers in big-endian order.
constexpr size_t kCczHeaderSize = 16;
constexpr size_t kKeyStreamWords = 1024;
constexpr size_t kKeyedLeadingWords = 512;
constexpr size_t kKeyedStride = 64;

std::atomic<size_t> g_maxInflatedSize{ZipUtils::kDefaultMaxInflatedSize};

// The key stream is shared by every keyed read and built once, whichever thread reads first.
struct KeyState {
    std::mutex mutex;
    uint32_t key[4] = {};
    bool keySet = false;
    std::once_flag built;
    uint32_t stream[kKeyStreamWords] = {};
};

KeyState& keyState() {
    static KeyState state;
    return state;
}

const uint32_t* keyStream() {
    KeyState& state = keyState();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // Returning before call_once leaves the flag unspent, so a key set later can still build
        // the stream.
        if (!state.keySet) {
            return nullptr;
        }
    }
    // Threads arriving during the build wait for it. Afterwards the stream no longer changes, so
    // callers read it without the lock.
    std::call_once(state.built, [&state] {
        uint32_t key[4];
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            std::memcpy(key, state.key, sizeof(key));
        }
        gxXxteaEncrypt(state.stream, kKeyStreamWords, key);
    });
    return state.stream;
}

struct FreeDeleter {
    void operator()(unsigned char* buffer) const { std::free(buffer); }
};
using MallocBuffer = std::unique_ptr<unsigned char, FreeDeleter>;

struct GzCloser {
    void operator()(gzFile_s* file) const { gzclose(file); }
};

uint32_t bigEndian(const unsigned char* bytes, size_t count) {
    // The bytes 0x01 0x02 give 0x0102, which is 258. A count above 4 would push the first bytes
    // out of the value.
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

void xorWord(unsigned char* bytes, size_t word, uint32_t mask) {
    uint32_t value;
    // memcpy reads and writes the word without asking for an aligned address.
    std::memcpy(&value, bytes + word * 4, 4);
    value ^= mask;
    std::memcpy(bytes + word * 4, &value, 4);
}

// Undoes the key stream over the words from byte 12 on: all of the first 512, then one in every 64.
bool decipher(unsigned char* file, size_t length) {
    const uint32_t* stream = keyStream();
    if (!stream) {
        return false;
    }
    // Byte 12 starts the size field, so the inflated size is itself enciphered and means nothing
    // until this has run.
    unsigned char* words = file + 12;
    // The caller guarantees at least 16 bytes, so the subtraction cannot wrap. Up to three bytes
    // after the last whole word stay as they are.
    const size_t count = (length - 12) / 4;
    size_t next = 0;
    const size_t leading = std::min(count, kKeyedLeadingWords);
    for (size_t word = 0; word < leading; ++word) {
        xorWord(words, word, stream[next]);
        next = (next + 1) % kKeyStreamWords;
    }
    // With 704 words, this loop undoes words 512, 576 and 640 with stream words 512, 513 and 514:
    // the stream advances by one for each word treated, not by the stride.
    for (size_t word = kKeyedLeadingWords; word < count; word += kKeyedStride) {
        xorWord(words, word, stream[next]);
        next = (next + 1) % kKeyStreamWords;
    }
    return true;
}

bool headerAccepted(unsigned char* file, size_t length) {
    const uint32_t compression = bigEndian(file + 4, 2);
    const uint32_t version = bigEndian(file + 6, 2);
    if (std::memcmp(file, "CCZ!", 4) == 0) {
        return version <= 2 && compression == 0;
    }
    if (std::memcmp(file, "CCZp", 4) == 0) {
        // decipher comes last because it alters the file's bytes, and it must run once only: a
        // second XOR would bring the enciphered words back.
        return version == 0 && compression == 0 && decipher(file, length);
    }
    return false;
}

}  // namespace

int ZipUtils::inflateGZipFile(const char* path, unsigned char** out) {
    *out = nullptr;
    std::unique_ptr<gzFile_s, GzCloser> file(path ? gzopen(path, "rb") : nullptr);
    if (!file) {
        return -1;
    }
    // Reading one byte past the bound shows a stream that goes on too long.
    const size_t limit = getMaxInflatedSize();
    // The limit is at most INT_MAX - 1, so limit + 1 and every total still fit an int.
    size_t chunk = std::min(kGzipFirstChunk, limit + 1);
    MallocBuffer buffer(static_cast<unsigned char*>(std::malloc(chunk)));
    size_t total = 0;
    while (buffer) {
        const int read = gzread(file.get(), buffer.get() + total, static_cast<unsigned>(chunk));
        if (read < 0) {
            return -1;
        }
        total += static_cast<size_t>(read);
        if (total > limit) {
            return -1;
        }
        // gzread returns less than asked only when the stream has no more to give, so a short read
        // ends the loop.
        if (static_cast<size_t>(read) < chunk) {
            break;
        }
        // Chunks double until the bound cuts them. As total is at most limit here, at least one
        // byte is always asked for.
        chunk = std::min(chunk * 2, limit + 1 - total);
        auto* grown = static_cast<unsigned char*>(std::realloc(buffer.get(), total + chunk));
        // A failed realloc leaves the old block alone, and buffer still frees it.
        if (!grown) {
            return -1;
        }
        // realloc has already dealt with the old block, so ownership is let go without freeing it
        // again.
        buffer.release();
        buffer.reset(grown);
    }
    int error = Z_OK;
    gzerror(file.get(), &error);
    // A stream cut short ends the reads quietly but leaves its error behind.
    if (!buffer || error != Z_OK) {
        return -1;
    }
    *out = buffer.release();
    return static_cast<int>(total);
}

int ZipUtils::inflateCCZFile(const char* path, unsigned char** out) {
    *out = nullptr;
    unsigned long length = 0;
    std::unique_ptr<unsigned char[]> file(
        path ? GxFileUtils::sharedFileUtils()->getFileData(path, "rb", &length) : nullptr);
    // The length is tested first, because headerAccepted reads the leading bytes without checking.
    // The size at byte 12 can be read only after it has deciphered a keyed file.
    if (!file || length < kCczHeaderSize || !headerAccepted(file.get(), length)) {
        return -1;
    }
    const uint32_t expected = bigEndian(file.get() + 12, 4);
    if (expected > getMaxInflatedSize() || !mayInflateTo(length - kCczHeaderSize, expected)) {
        return -1;
    }
    // malloc(0) may return null, which would look like a failure; one byte gives an empty file a
    // real buffer and the length 0.
    MallocBuffer buffer(static_cast<unsigned char*>(std::malloc(std::max<size_t>(expected, 1))));
    if (!buffer) {
        return -1;
    }
    // uncompress takes the buffer's capacity here and puts the real length in its place, so a
    // stream longer than claimed fails instead of running over the end.
    uLongf produced = expected;
    const int status =
        uncompress(buffer.get(), &produced, file.get() + kCczHeaderSize, length - kCczHeaderSize);
    // A stream shorter than its header claims would leave the rest of the buffer undefined.
    if (status != Z_OK || produced != expected) {
        return -1;
    }
    *out = buffer.release();
    return static_cast<int>(expected);
}

void ZipUtils::setCCZKey(uint32_t key0, uint32_t key1, uint32_t key2, uint32_t key3) {
    KeyState& state = keyState();
    // The lock keeps the four words and the flag together, so the stream is not built from a
    // half-set key.
    std::lock_guard<std::mutex> lock(state.mutex);
    state.key[0] = key0;
    state.key[1] = key1;
    state.key[2] = key2;
    state.key[3] = key3;
    state.keySet = true;
}

// The cap of INT_MAX - 1 leaves room for the one extra byte that inflateGZipFile reads past the
// limit.
void ZipUtils::setMaxInflatedSize(size_t bytes) {
    // Lengths travel as int.
    g_maxInflatedSize = std::min<size_t>(bytes, INT_MAX - 1);
}

size_t ZipUtils::getMaxInflatedSize() {
    return g_maxInflatedSize;
}

bool ZipUtils::mayInflateTo(uint64_t streamBytes, uint64_t claimedBytes) {
    // The longest match (258 bytes) in the shortest codes (a bit for its length, a bit for its distance).
    constexpr uint64_t kMaxDeflateRatio = 1032;
    // Dividing avoids the overflow that multiplying streamBytes could cause. The division rounds
    // down, so 100 stream bytes may claim up to 104231 bytes, and 104232 is refused.
    return claimedBytes / kMaxDeflateRatio <= streamBytes;
}

}  // namespace gx
