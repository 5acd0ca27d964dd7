#pragma once

#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gx::test {

// A PNG file as it is stored: width x height RGBA pixels, rows top first.
struct GxPngFile {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Reads the PNG at path; false when it cannot be read or decoded.
inline bool gxReadPng(const std::string& path, GxPngFile* out) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out->rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    return true;
}

}  // namespace gx::test
