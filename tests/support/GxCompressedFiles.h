#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace gx::test {

// content as one zlib stream, the body of a ".ccz" file.
inline std::string zlibStream(const std::string& content, int level = Z_BEST_COMPRESSION) {
    uLongf length = compressBound(content.size());
    std::string stream(length, '\0');
    compress2(reinterpret_cast<Bytef*>(stream.data()), &length,
              reinterpret_cast<const Bytef*>(content.data()), content.size(), level);
    stream.resize(length);
    return stream;
}

struct CczHeader {
    const char* signature = "CCZ!";
    uint16_t compression = 0;
    uint16_t version = 2;
    uint32_t length = 0;
};

// A ".ccz" file: the 16-byte big-endian header, then the stream as given.
inline std::string cczFile(const CczHeader& header, const std::string& stream) {
    std::string file(header.signature, 4);
    auto put = [&file](uint32_t value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) {
            file += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    put(header.compression, 2);
    put(header.version, 2);
    put(0, 4);
    put(header.length, 4);
    return file + stream;
}

// A plain ".ccz" file holding content.
inline std::string cczOf(const std::string& content) {
    CczHeader header;
    header.length = static_cast<uint32_t>(content.size());
    return cczFile(header, zlibStream(content));
}

// Writes content gzip-compressed to path, in writes of at most 1 MiB; answers path.
inline std::string gxWriteGzip(const std::string& path, const std::string& content) {
    gzFile file = gzopen(path.c_str(), "wb");
    for (size_t done = 0; done < content.size();) {
        const unsigned part = static_cast<unsigned>(std::min<size_t>(content.size() - done, 1 << 20));
        gzwrite(file, content.data() + done, part);
        done += part;
    }
    gzclose(file);
    return path;
}

}  // namespace gx::test
