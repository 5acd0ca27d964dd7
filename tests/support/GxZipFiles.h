#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gx::test {

// One entry of an archive built byte by byte, so names and headers may say anything.
struct GxZipEntry {
    GxZipEntry(std::string entryName, std::string entryContent, bool deflated = true,
               std::optional<uint32_t> declared = std::nullopt, uint32_t mode = 0)
        : name(std::move(entryName)),
          content(std::move(entryContent)),
          deflate(deflated),
          declaredSize(declared),
          unixMode(mode) {}

    // Written as given: NULs, backslashes and ".." included.
    std::string name;
    std::string content;
    bool deflate = true;
    // The uncompressed size both headers declare, when it should lie.
    std::optional<uint32_t> declaredSize;
    // When set, the entry is marked as made on Unix with these mode bits (S_IFLNK | 0777 for a link).
    uint32_t unixMode = 0;
};

// content as a raw deflate stream, the body of a deflated ZIP entry.
inline std::string gxRawDeflate(const std::string& content) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, content.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A whole ZIP archive (no ZIP64, no comment) holding the entries in order.
inline std::string gxZipArchive(const std::vector<GxZipEntry>& entries) {
    std::string archive;
    std::string central;
    auto put = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    for (const GxZipEntry& entry : entries) {
        const std::string data = entry.deflate ? gxRawDeflate(entry.content) : entry.content;
        const auto crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.content.data()),
                                                     static_cast<uInt>(entry.content.size())));
        const uint32_t size = entry.declaredSize.value_or(static_cast<uint32_t>(entry.content.size()));
        const auto offset = static_cast<uint32_t>(archive.size());
        const uint16_t method = entry.deflate ? 8 : 0;
        // Version needed, flags, method, time, date (1 January 1980), CRC, sizes, name length.
        auto common = [&](std::string& out) {
            put(out, 20, 2);
            put(out, 0, 2);
            put(out, method, 2);
            put(out, 0, 2);
            put(out, 0x21, 2);
            put(out, crc, 4);
            put(out, static_cast<uint32_t>(data.size()), 4);
            put(out, size, 4);
            put(out, static_cast<uint32_t>(entry.name.size()), 2);
            put(out, 0, 2);
        };
        put(archive, 0x04034b50, 4);
        common(archive);
        archive += entry.name;
        archive += data;

        put(central, 0x02014b50, 4);
        put(central, entry.unixMode ? (3u << 8) | 20u : 20u, 2);
        common(central);
        put(central, 0, 2);  // comment length
        put(central, 0, 2);  // disk
        put(central, 0, 2);  // internal attributes
        put(central, entry.unixMode << 16, 4);
        put(central, offset, 4);
        central += entry.name;
    }
    const auto centralOffset = static_cast<uint32_t>(archive.size());
    archive += central;
    put(archive, 0x06054b50, 4);
    put(archive, 0, 2);
    put(archive, 0, 2);
    put(archive, static_cast<uint32_t>(entries.size()), 2);
    put(archive, static_cast<uint32_t>(entries.size()), 2);
    put(archive, static_cast<uint32_t>(central.size()), 4);
    put(archive, centralOffset, 4);
    put(archive, 0, 2);
    return archive;
}

}  // namespace gx::test
